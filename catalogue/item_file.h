#pragma once

#include <QString>
#include <QStringList>

class ProgramPaths;

// The item file of one category: the program directory, the category name and ".ini", one section per
// item with its unit price under "价格", stored as typed. Holds only the category name: every call goes
// to the file on disk.
//
// A category name that cannot form a safe file name (see IsUsableCategoryName) addresses no file: its
// item file reads as empty, and writes and removals do nothing and return false. A section with the
// empty name is ignored everywhere: never listed, its price reads as empty, and writing or removing it
// does nothing and returns false.
class ItemFile final
{
public:
    ItemFile(const ProgramPaths &paths, const QString &categoryName);

    // True when the name, placed before ".ini" in the program directory, names a file of its own there:
    // no path separator, not "." or "..", no character that a Windows file name cannot hold, not a
    // Windows device name (alone or before a "."), not "fenlei" in any letter case (that would be the
    // category file), not blanks only (Windows drops trailing blanks, and the row would look empty),
    // and short enough that the file name, and the name of the temporary file that a write
    // replaces it through, fit the file system's 255 bytes.
    // The empty name is usable: it addresses ".ini", which nothing creates.
    static bool IsUsableCategoryName(const QString &categoryName);
    // Why the name is not usable, in the clerk's words; empty when it is.
    static QString CategoryNameFault(const QString &categoryName);

    // Why the sheet could not count with the price, in the clerk's words; empty when it can: a price
    // is a plain number (ASCII digits with at most one decimal point) that the sheet's money holds once
    // placed with its two decimals.
    static QString PriceFault(const QString &price);

    // Why the item file could not keep the text (a character it cannot store), in the clerk's words
    // naming the text as `field`; empty when it can, and for a category name that is not usable.
    QString TextFault(const QString &text, const QString &field) const;

    // The item file's path; empty when the category name is not usable.
    QString filePath() const { return m_filePath; }

    // The non-empty section names in file order; empty for a missing file.
    QStringList ListItems() const;
    // The price text exactly as stored; empty when the file, the section or the key is missing.
    QString ReadItemPrice(const QString &itemName) const;
    // Writes "价格" exactly as passed, creating section and file when missing. False when nothing was
    // written, with the reason where one is known (text GBK cannot hold names its character).
    bool WriteItemPrice(const QString &itemName, const QString &price, QString *reason = nullptr) const;
    // Removes the item's section. False when the write failed, with the reason where one is known.
    bool RemoveItem(const QString &itemName, QString *reason = nullptr) const;

private:
    QString m_filePath; // empty when the category name is not usable
};
