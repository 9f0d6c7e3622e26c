#include "category_file.h"

#include <QFileInfo>

#include "ini_access.h"
#include "item_file.h"
#include "program_paths.h"
#include "reason_texts.h"
#include "value_text.h"

namespace {
const QString basicKey = QStringLiteral("必选");

// Why a read takes the file as empty, told from what the file system says of it without reading a byte:
// the start-up asks this of every item file of a catalogue that may hold thousands. Empty for a readable
// file and for a missing one.
QString problemOf(const QString &path)
{
    const QFileInfo file(path); // through links to their file, as a read goes
    if (!file.exists())
        return file.isSymLink() ? ReasonText::LinkLeadsNowhere() : QString();
    if (!file.isFile())
        return ReasonText::NotARegularFile();
    if (file.size() > MaxIniFileSize)
        return ReasonText::FileTooLarge(MaxIniFileSize);
    if (!file.isReadable())
        return ReasonText::NoReadPermission();
    return QString();
}

} // namespace

QStringList CategoryFile::ListCategories() const
{
    QStringList names = ListIniSections(m_paths.categoryFilePath);
    names.removeAll(QString());
    return names;
}

CategoryKind CategoryFile::ReadCategoryKind(const QString &categoryName) const
{
    if (categoryName.isEmpty())
        return CategoryKind::Optional;
    const QString value = ReadIniKey(m_paths.categoryFilePath, categoryName, basicKey, QString());
    return value == ValueToText(true) ? CategoryKind::Basic : CategoryKind::Optional;
}

QList<CategoryFile::Category> CategoryFile::ListCategoriesWithKinds() const
{
    QList<Category> categories;
    const QString basic = ValueToText(true);
    for (const auto &[name, value] : ReadIniKeyOfSections(m_paths.categoryFilePath, basicKey)) {
        if (!name.isEmpty())
            categories.append({ name, value == basic ? CategoryKind::Basic : CategoryKind::Optional });
    }
    return categories;
}

bool CategoryFile::WriteCategoryKind(const QString &categoryName, CategoryKind kind, QString *reason) const
{
    return !categoryName.isEmpty()
        && WriteIniKey(m_paths.categoryFilePath, categoryName, basicKey, ValueToText(kind == CategoryKind::Basic),
                       reason);
}

bool CategoryFile::RemoveCategory(const QString &categoryName, QString *reason) const
{
    return !categoryName.isEmpty() && RemoveIniSection(m_paths.categoryFilePath, categoryName, reason);
}

QString CategoryFile::TextFault(const QString &text, const QString &field) const
{
    return IniTextFault(m_paths.categoryFilePath, text, field);
}

QStringList CategoryFile::UnreadableFiles() const
{
    QStringList paths { m_paths.categoryFilePath };
    for (const QString &name : ListCategories()) {
        if (ItemFile::IsUsableCategoryName(name))
            paths.append(m_paths.ItemFilePath(name));
    }
    QStringList lines;
    for (const QString &path : std::as_const(paths)) {
        if (const QString problem = problemOf(path); !problem.isEmpty())
            lines.append(QFileInfo(path).fileName() + QStringLiteral("：") + problem);
    }
    return lines;
}
