#pragma once

#include <QString>
#include <QStringList>

// Makes a directory and the files in it unwritable for as long as it lives, for root too where the file
// system allows it (root writes through every permission bit; only the immutable flag stops it).
class UnwritableDirectory final
{
public:
    explicit UnwritableDirectory(const QString &directory);
    ~UnwritableDirectory();
    Q_DISABLE_COPY_MOVE(UnwritableDirectory)

    // False when that cannot be done here.
    bool isUnwritable() const { return m_unwritable; }

private:
    QStringList m_paths; // the files, then the directory
    bool m_unwritable = true;
};
