#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "program_paths.h"

// A program directory of its own for one test, with a small catalogue written the way the shop's
// Windows machines write it: GB18030 (GBK) text with CR LF line ends.
class CatalogueFixture final
{
public:
    CatalogueFixture();
    ~CatalogueFixture();
    Q_DISABLE_COPY_MOVE(CatalogueFixture)

    const ProgramPaths &paths() const { return m_paths; }
    QString filePath(const QString &fileName) const { return m_paths.programDirectory + fileName; }

    // Writes the lines, each ended by CR LF, as the file's whole GB18030 text.
    void writeFile(const QString &fileName, const QStringList &lines) const;
    // The file's bytes; empty for a missing file.
    QByteArray bytes(const QString &fileName) const;
    // The file's lines, decoded strictly as GB18030: a byte sequence that is not GB18030 fails the test.
    QStringList lines(const QString &fileName) const;
    // Every file name in the program directory, sorted.
    QStringList fileNames() const;

    // Makes the directory and its files unwritable, for root too where the file system allows it.
    // False when that cannot be done here.
    bool makeUnwritable();

private:
    void makeWritable();

    QTemporaryDir m_dir;
    ProgramPaths m_paths;
    bool m_unwritable = false;
};

// The GB18030 bytes of the lines, each ended by CR LF.
QByteArray gb18030Lines(const QStringList &lines);
