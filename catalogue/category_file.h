#pragma once

#include <QString>
#include <QStringList>

class ProgramPaths;

// Basic categories are always part of a PC; optional ones are added at the customer's wish.
enum class CategoryKind { Basic, Optional };

// The category file "fenlei.ini": one section per category with the key "必选", "真" marking a basic
// category. Holds no state: every call goes to the file on disk.
//
// A section with the empty name is ignored everywhere: it is never listed, its kind reads as Optional,
// and writing or removing it does nothing and returns false (a catalogue window with nothing selected
// passes the empty name on).
class CategoryFile final
{
public:
    struct Category
    {
        QString name;
        CategoryKind kind;
    };

    explicit CategoryFile(const ProgramPaths &paths) : m_paths(paths) { }

    // The non-empty section names in file order; empty for a missing file.
    QStringList ListCategories() const;
    // Basic exactly when "必选" holds "真", byte for byte; Optional otherwise, a missing file included.
    CategoryKind ReadCategoryKind(const QString &categoryName) const;
    // ListCategories with what ReadCategoryKind gives for each, from one read of the file.
    QList<Category> ListCategoriesWithKinds() const;
    // Writes "必选" ("真" or "假"), creating section and file when missing. False when the write failed,
    // with the reason where one is known (a name GBK cannot hold names its character).
    bool WriteCategoryKind(const QString &categoryName, CategoryKind kind, QString *reason = nullptr) const;
    // Removes the category's section; its item file stays. False when the write failed, with the reason
    // where one is known.
    bool RemoveCategory(const QString &categoryName, QString *reason = nullptr) const;
    // Why the category file could not keep the text (a character it cannot store), in the clerk's
    // words naming the text as `field`; empty when it can.
    QString TextFault(const QString &text, const QString &field) const;

    // The catalogue files that are read as empty although something stands there (not a regular file,
    // beyond the size limit, unreadable): the category file and the item files of its categories, one
    // "file name: reason" line each. Told from what the file system says of each file (its type, size
    // and permissions), without reading the item files.
    QStringList UnreadableFiles() const;

private:
    const ProgramPaths &m_paths;
};
