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
    QTest::newRow("half rounds up") << "0.125" << "0.13";
    QTest::newRow("below half rounds down") << "0.1249999" << "0.12";
    QTest::newRow("negative half rounds away from zero") << "-0.125" << "-0.13";
    QTest::newRow("negative rounding to zero has no sign") << "-0.001" << "0.00";
    QTest::newRow("eighteen digits") << "999999999999999999" << "999999999999999999.00";
    QTest::newRow("nineteen digits") << "9999999999999999999" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("point alone") << "." << "";
    QTest::newRow("two points") << "1.2.3" << "";
    QTest::newRow("comma decimal") << "1,5" << "";
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("full-width digits") << "１２" << "";
}

void tst_Decimal::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const auto value = Decimal::parse(text);
    QCOMPARE(value ? value->toString(2) : QString(), shown);
}

void tst_Decimal::sumAndProduct_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("product");

    QTest::newRow("binary fractions stay exact") << "0.1" << "0.2" << "0.30" << "0.02";
    QTest::newRow("price times quantity") << "899.5" << "3" << "902.50" << "2698.50";
    QTest::newRow("product rounds half-up") << "0.05" << "0.5" << "0.55" << "0.03";
    QTest::newRow("largest products fit")
        << "999999999999999999" << "999999999999999999" << "1999999999999999998.00"
        << "999999999999999998000000000000000001.00";
    QTest::newRow("opposite signs cancel, their product keeps the sign")
        << "-999999999999999999" << "999999999999999999" << "0.00"
        << "-999999999999999998000000000000000001.00";
    QTest::newRow("a sum beyond 64 bits") << "999999999999999999" << "0.01" << "999999999999999999.01"
                                          << "9999999999999999.99";
}

void tst_Decimal::sumAndProduct()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, product);
    const Decimal x = *Decimal::parse(a);
    const Decimal y = *Decimal::parse(b);
    QCOMPARE(x.plus(y)->toString(2), sum);
    QCOMPARE(x.times(y)->toString(2), product);
}

void tst_Decimal::manyLinesStayExact()
{
    const Decimal line = *Decimal::parse(u"99999.99");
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
    QTest::newRow("rounding can carry into a digit too many") << "99999999999999999.5" << true << "99999999999999999.5" << false;
    QTest::newRow("seventeen whole digits do not") << "10000000000000000" << true << "10000000000000000" << false;
}

void tst_Decimal::amountAndWhatFits()
{
    QFETCH(QString, text);
    QFETCH(bool, amount);
    QFETCH(QString, rounded);
    QFETCH(bool, fitsTwo);
    QCOMPARE(Decimal::parseAmount(text).has_value(), amount);
    const Decimal value = *Decimal::parse(text);
    QCOMPARE(value.rounded(2).toString(), rounded);
    QCOMPARE(value.fitsShownWith(2), fitsTwo);
}

QTEST_GUILESS_MAIN(tst_Decimal)
#include "tst_decimal.moc"
