#include "item_file.h"

#include <QFile>

#include "decimal.h"
#include "file_access.h"
#include "ini_access.h"
#include "program_paths.h"
#include "reason_texts.h"
#include "sheet_terms.h"

namespace {

const QString priceKey = QStringLiteral("价格");
const QString itemFileSuffix = QStringLiteral(".ini");
// The common file systems take file names of up to 255 bytes (in the file system's encoding). A write
// replaces the file through a temporary file beside it, whose name is the file's with a few more bytes:
// a longer name would be written once and then never again.
constexpr int maxFileNameBytes = 255 - WriteTemporaryNameExtraBytes;
constexpr int maxNameBytes = maxFileNameBytes - 4; // less ".ini"

// Windows opens a device for these names whatever follows the first "." ("CON.ini" and "con.x.ini"
// alike), and ignores blanks before that ".".
bool isWindowsDeviceName(const QString &name)
{
    static const QStringList devices = {
        QStringLiteral("CON"),    QStringLiteral("PRN"),     QStringLiteral("AUX"),  QStringLiteral("NUL"),
        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"), QStringLiteral("COM¹"), QStringLiteral("COM²"),
        QStringLiteral("COM³"),   QStringLiteral("LPT¹"),    QStringLiteral("LPT²"), QStringLiteral("LPT³"),
    };
    QStringView base = QStringView(name).left(name.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    if (devices.contains(base, Qt::CaseInsensitive))
        return true;
    // COM0-COM9 and LPT0-LPT9
    return base.size() == 4 && base[3] >= u'0' && base[3] <= u'9'
        && (base.startsWith(u"COM", Qt::CaseInsensitive) || base.startsWith(u"LPT", Qt::CaseInsensitive));
}

} // namespace

ItemFile::ItemFile(const ProgramPaths &paths, const QString &categoryName)
{
    if (IsUsableCategoryName(categoryName))
        m_filePath = paths.ItemFilePath(categoryName);
}

bool ItemFile::IsUsableCategoryName(const QString &categoryName)
{
    return CategoryNameFault(categoryName).isEmpty();
}

QString ItemFile::CategoryNameFault(const QString &categoryName)
{
    if (categoryName == u"." || categoryName == u"..")
        return ReasonText::NameIsDotOrDotDot();
    if (categoryName.compare(QStringLiteral("fenlei"), Qt::CaseInsensitive) == 0)
        return ReasonText::NameIsTheCategoryFile();
    if (isWindowsDeviceName(categoryName))
        return ReasonText::NameIsADeviceName();
    for (const QChar c : categoryName) {
        if (c.unicode() < 0x20)
            return ReasonText::NameHoldsAControlCharacter();
        if (QStringView(u"/\\<>:\"|?*").contains(c))
            return ReasonText::NameHoldsCharacter(c);
    }
    if (!categoryName.isEmpty() && categoryName.trimmed().isEmpty())
        return ReasonText::NameIsBlanksOnly();
    if (QFile::encodeName(categoryName + itemFileSuffix).size() > maxFileNameBytes)
        return ReasonText::NameTooLong(maxNameBytes, maxNameBytes / 3);
    return {};
}

QString ItemFile::PriceFault(const QString &price)
{
    qsizetype wholeDigits = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    for (const QChar c : price) {
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            // leading zeros make no number larger
            if (!seenPoint && (wholeDigits > 0 || c != u'0'))
                ++wholeDigits;
            seenDigit = true;
        } else {
            return ReasonText::PriceNotAPlainNumber();
        }
    }
    if (!seenDigit)
        return ReasonText::PriceNotAPlainNumber();
    // the sheet places the price with its money decimals, and a line total of quantity 1 is the price
    constexpr int maxWholeDigits = Decimal::MaxDigits - MoneyDecimals;
    if (wholeDigits > maxWholeDigits)
        return ReasonText::PriceTooLarge(maxWholeDigits);
    const std::optional<Decimal> amount = Decimal::parseAmount(price);
    if (!amount)
        return ReasonText::PriceHasTooManyDigits(Decimal::MaxDigits);
    if (!amount->rounded(MoneyDecimals).fitsShownWith(MoneyDecimals))
        return ReasonText::PriceTooLarge(maxWholeDigits);
    return {};
}

QString ItemFile::TextFault(const QString &text, const QString &field) const
{
    return m_filePath.isEmpty() ? QString() : IniTextFault(m_filePath, text, field);
}

QStringList ItemFile::ListItems() const
{
    if (m_filePath.isEmpty())
        return {};
    QStringList names = ListIniSections(m_filePath);
    names.removeAll(QString());
    return names;
}

QString ItemFile::ReadItemPrice(const QString &itemName) const
{
    if (m_filePath.isEmpty() || itemName.isEmpty())
        return {};
    return ReadIniKey(m_filePath, itemName, priceKey, QString());
}

bool ItemFile::WriteItemPrice(const QString &itemName, const QString &price, QString *reason) const
{
    return !m_filePath.isEmpty() && !itemName.isEmpty() && WriteIniKey(m_filePath, itemName, priceKey, price, reason);
}

bool ItemFile::RemoveItem(const QString &itemName, QString *reason) const
{
    return !m_filePath.isEmpty() && !itemName.isEmpty() && RemoveIniSection(m_filePath, itemName, reason);
}
