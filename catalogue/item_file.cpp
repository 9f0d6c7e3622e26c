#include "item_file.h"

#include "ini_access.h"
#include "program_paths.h"

namespace {

const QString priceKey = QStringLiteral("价格");

bool isWindowsDeviceName(const QString &name)
{
    static const QStringList devices = { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                         QStringLiteral("NUL") };
    if (devices.contains(name, Qt::CaseInsensitive))
        return true;
    // COM1-COM9 and LPT1-LPT9
    return name.size() == 4 && name.at(3) >= u'1' && name.at(3) <= u'9'
        && (name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)
            || name.startsWith(QStringLiteral("LPT"), Qt::CaseInsensitive));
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
    if (m_filePath.isEmpty())
        return {};
    return ReadIniKey(m_filePath, itemName, priceKey, QString());
}

bool ItemFile::WriteItemPrice(const QString &itemName, const QString &price) const
{
    return !m_filePath.isEmpty() && WriteIniKey(m_filePath, itemName, priceKey, price);
}

bool ItemFile::RemoveItem(const QString &itemName) const
{
    return !m_filePath.isEmpty() && RemoveIniSection(m_filePath, itemName);
}
