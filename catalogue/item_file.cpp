#include "item_file.h"

#include <QFile>

#include "file_access.h"
#include "ini_access.h"
#include "program_paths.h"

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
        return QStringLiteral("名称不能是“.”或“..”。");
    if (categoryName.compare(QStringLiteral("fenlei"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("“fenlei”是分类文件自己的名称。");
    if (isWindowsDeviceName(categoryName))
        return QStringLiteral("名称是系统设备的名称（如 CON、PRN、COM1）。");
    for (const QChar c : categoryName) {
        if (c.unicode() < 0x20)
            return QStringLiteral("名称不能含有控制字符。");
        if (QStringView(u"/\\<>:\"|?*").contains(c))
            return QStringLiteral("名称不能含有字符“%1”。").arg(c);
    }
    if (!categoryName.isEmpty() && categoryName.trimmed().isEmpty())
        return QStringLiteral("名称不能只有空格。");
    if (QFile::encodeName(categoryName + itemFileSuffix).size() > maxFileNameBytes)
        return QStringLiteral("名称太长：最多 %1 个字母或 %2 个汉字。").arg(maxNameBytes).arg(maxNameBytes / 3);
    return {};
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
