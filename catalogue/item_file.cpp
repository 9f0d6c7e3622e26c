#include "item_file.h"

#include "ini_access.h"
#include "program_paths.h"

namespace {

const QString priceKey = QStringLiteral("价格");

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
    if (categoryName == u"." || categoryName == u".."
        || categoryName.compare(QStringLiteral("fenlei"), Qt::CaseInsensitive) == 0
        || isWindowsDeviceName(categoryName))
        return false;
    for (const QChar c : categoryName) {
        if (c.unicode() < 0x20 || QStringView(u"/\\<>:\"|?*").contains(c))
            return false;
    }
    return true;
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

bool ItemFile::RemoveItem(const QString &itemName) const
{
    return !m_filePath.isEmpty() && !itemName.isEmpty() && RemoveIniSection(m_filePath, itemName);
}
