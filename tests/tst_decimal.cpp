/*
 * Data-driven tests of the Decimal type that cover parsing text, printing with a fixed or full set
 * of decimals, sums and products, and the limits of its 128-bit products. Each table row feeds one
 * run of its test slot through QFETCH. An empty expected string stands for parse or arithmetic
 * giving no value. Values larger than one text can spell are built by multiplying several parsed
 * factors, so the limit tests reach operands near the product limit.
 */
#include <QTest>

#include "decimal.h"

class tst_Decimal : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void sumAndProduct_data();
    void sumAndProduct();
    void productsNearTheLimit_data();
    void productsNearTheLimit();
    void manyLinesStayExact();
    void amountAndWhatFits_data();
    void amountAndWhatFits();
};

void tst_Decimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // with two decimals; empty for no number

    QTest::newRow("integer") << "12" << "12.00";
    QTest::newRow("one decimal") << "12.5" << "12.50";
    QTest::newRow("trailing point") << "12." << "12.00";
    QTest::newRow("leading point") << ".5" << "0.50";
    QTest::newRow("blanks around") << " 7 " << "7.00";
    // Rounding to two decimals goes half away from zero, so 0.125 becomes 0.13, while 0.1249999
    // becomes 0.12 because its remainder is below half.
    QTest::newRow("half rounds up") << "0.125" << "0.13";
    QTest::newRow("below half rounds down") << "0.1249999" << "0.12";
    QTest::newRow("negative half rounds away from zero") << "-0.125" << "-0.13";
    // -0.001 rounds to zero and must print as 0.00, not -0.00.
    QTest::newRow("negative rounding to zero has no sign") << "-0.001" << "0.00";
    QTest::newRow("eighteen digits") << "999999999999999999" << "999999999999999999.00";
    // Nineteen nines are refused outright rather than cut short, while eighteen still parse.
    QTest::newRow("nineteen digits") << "9999999999999999999" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("point alone") << "." << "";
    QTest::newRow("two points") << "1.2.3" << "";
    QTest::newRow("comma decimal") << "1,5" << "";
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("letters") << "abc" << "";
    // Only ASCII digits count, so full-width digits are refused.
    QTest::newRow("full-width digits") << "１２" << "";
}

void tst_Decimal::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const auto value = Decimal::parse(text);
    // A refused parse compares as an empty string, matching the empty expected column.
    QCOMPARE(value ? value->toString(2) : QString(), shown);
}

void tst_Decimal::sumAndProduct_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("product");

    // 0.1 plus 0.2 is exactly 0.30, and their product exactly 0.02, which binary floating point
    // cannot hold.
    QTest::newRow("binary fractions stay exact") << "0.1" << "0.2" << "0.30" << "0.02";
    QTest::newRow("price times quantity") << "899.5" << "3" << "902.50" << "2698.50";
    // 0.05 times 0.5 is 0.025, shown as 0.03 by half-up rounding.
    QTest::newRow("product rounds half-up") << "0.05" << "0.5" << "0.55" << "0.03";
    QTest::newRow("largest products fit")
        << "999999999999999999" << "999999999999999999" << "1999999999999999998.00"
        << "999999999999999998000000000000000001.00";
    QTest::newRow("opposite signs cancel, their product keeps the sign")
        << "-999999999999999999" << "999999999999999999" << "0.00"
        << "-999999999999999998000000000000000001.00";
    // Counted in hundredths, the sum is 99999999999999999901, above 2^64 of about 1.8e19, yet it
    // must stay exact.
    QTest::newRow("a sum beyond 64 bits") << "999999999999999999" << "0.01" << "999999999999999999.01"
                                          << "9999999999999999.99";
}

void tst_Decimal::sumAndProduct()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, product);
    // Parse is dereferenced without a check, because every row in this table must parse.
    const Decimal x = *Decimal::parse(a);
    const Decimal y = *Decimal::parse(b);
    QCOMPARE(x.plus(y)->toString(2), sum);
    QCOMPARE(x.times(y)->toString(2), product);
}

namespace {

// A number, or a product of numbers written "x*y", to reach values beyond what one text can hold.
std::optional<Decimal> valueOf(const QString &text)
{
    // Starting from one lets a single factor give itself. A refused factor or an overflowing
    // product leaves the value empty, and it stays empty for the remaining factors.
    std::optional<Decimal> value = Decimal::parse(u"1");
    for (const QString &factorText : text.split(u'*')) {
        const std::optional<Decimal> factor = Decimal::parse(factorText);
        value = value && factor ? value->times(*factor) : std::nullopt;
    }
    return value;
}

} // namespace

// The products are 128-bit wide: near that limit a product is exact or nothing, never a wrapped figure.
// The expected figures are worked out with arbitrary-precision integers.
void tst_Decimal::productsNearTheLimit_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product"); // with every decimal; empty: refused

    // 922337203685477581 * 20 = 2^64 + 4
    QTest::newRow("middle words carry into the high word") << "9223372036854775.81" << "20" << "184467440737095516.20";
    QTest::newRow("a high word times a low word")
        << "999999999999999999*999999999999999999" << "100" << "99999999999999999800000000000000000100";
    // 576460752303423488 is 2^59, so this product is -2^59 times 2^59 times 2^9, which is -2^127,
    // the lowest signed 128-bit value.
    QTest::newRow("the lowest value there is") << "-576460752303423488*576460752303423488" << "512"
                                               << "-170141183460469231731687303715884105728";
    // The positive 2^127 is one past the largest value and must be refused.
    QTest::newRow("its magnitude above zero") << "576460752303423488*576460752303423488" << "512" << "";
    // 999999999999999999 squared is about 1e36, so times 100 it fits, but times 200 it is about
    // 2e38, above 2^127 of about 1.7e38.
    QTest::newRow("just past the limit") << "999999999999999999*999999999999999999" << "200" << "";
    QTest::newRow("a high word times a low word past 64 bits")
        << "999999999999999999*999999999999999999" << "341" << "";
    // the high word times the other factor falls short of 2^64 by less than the carry out of the low
    // word's product: only their sum passes 2^64
    QTest::newRow("high word and carry together past 64 bits")
        << "997895504166974968*341" << "999999999999999999" << "";
    // 2^64 squared: each high word is 1, each low word 0
    QTest::newRow("two high words") << "4294967296*4294967296" << "4294967296*4294967296" << "";
}

void tst_Decimal::productsNearTheLimit()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    const std::optional<Decimal> x = valueOf(a);
    const std::optional<Decimal> y = valueOf(b);
    QVERIFY(x && y);
    const std::optional<Decimal> result = x->times(*y);
    // toString with no count prints every decimal the value keeps, so 184467440737095516.20 keeps
    // its trailing zero.
    QCOMPARE(result ? result->toString() : QString(), product);
    // the other way round alike
    const std::optional<Decimal> swapped = y->times(*x);
    QCOMPARE(swapped ? swapped->toString() : QString(), product);
}

void tst_Decimal::manyLinesStayExact()
{
    const Decimal line = *Decimal::parse(u"99999.99");
    // A default Decimal is taken as zero here. Adding 99999.99 a thousand times must give exactly
    // 99999990.00, so any drift would show in the last digits.
    std::optional<Decimal> total = Decimal();
    for (int i = 0; i < 1000; ++i)
        total = total->plus(line);
    QCOMPARE(total->toString(2), QStringLiteral("99999990.00"));
}

void tst_Decimal::amountAndWhatFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("amount");    // a plain amount, as typed or kept in the catalogue
    QTest::addColumn<QString>("rounded"); // to two decimals, shown with every decimal it keeps
    QTest::addColumn<bool>("fitsTwo");   // shown with two decimals, it reads back

    QTest::newRow("plain") << "12.5" << true << "12.5" << true;
    QTest::newRow("half rounds up") << "555.555" << true << "555.56" << true;
    QTest::newRow("blanks are not plain") << " 12" << false << "12" << true;
    QTest::newRow("sign is not plain") << "+12" << false << "12" << true;
    QTest::newRow("sixteen whole digits fit") << "9999999999999999.99" << true << "9999999999999999.99" << true;
    // These last two rows keep their value when rounded to two decimals, yet fitsShownWith(2) is
    // false for them, because with two decimals shown they have too many whole digits to read
    // back.
    QTest::newRow("rounding can carry into a digit too many") << "99999999999999999.5" << true << "99999999999999999.5" << false;
    QTest::newRow("seventeen whole digits do not") << "10000000000000000" << true << "10000000000000000" << false;
}

void tst_Decimal::amountAndWhatFits()
{
    QFETCH(QString, text);
    QFETCH(bool, amount);
    QFETCH(QString, rounded);
    QFETCH(bool, fitsTwo);
    // parseAmount is stricter than parse: it refuses blanks and a leading plus, which parse
    // accepts, as the next line relies on.
    QCOMPARE(Decimal::parseAmount(text).has_value(), amount);
    const Decimal value = *Decimal::parse(text);
    QCOMPARE(value.rounded(2).toString(), rounded);
    QCOMPARE(value.fitsShownWith(2), fitsTwo);
}

QTEST_GUILESS_MAIN(tst_Decimal)
#include "tst_decimal.moc"
