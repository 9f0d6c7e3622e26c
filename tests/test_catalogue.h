#pragma once

// A small catalogue in a temporary program directory, written byte for byte as the shop's files are:
// GB18030 text with CRLF line ends.

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "program_paths.h"

class TestCatalogue final
{
public:
    TestCatalogue() { m_paths.FillProgramPaths(m_dir.path()); }

    QString directory() const { return m_dir.path(); }
    ProgramPaths &paths() { return m_paths; }

    // Writes the file with the given base name ("fenlei" or a category name) and ".ini"; "\n" becomes CRLF.
    void write(const QString &baseName, const QString &text) const
    {
        QFile file(QDir(m_dir.path()).filePath(baseName + QStringLiteral(".ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = bytesOf(text);
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // The bytes of a catalogue file that holds the text: GB18030, "\n" as CRLF.
    static QByteArray bytesOf(QString text)
    {
        text.replace(u'\n', QStringLiteral("\r\n"));
        QStringEncoder encoder("GB18030");
        return encoder(text);
    }

    void writeCategories(const QString &text) const { write(QStringLiteral("fenlei"), text); }

private:
    QTemporaryDir m_dir;
    ProgramPaths m_paths;
};
