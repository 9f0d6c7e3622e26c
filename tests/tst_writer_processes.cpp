#include <memory>
#include <random>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "file_access.h"
#include "file_bytes.h"
#include "ini_access.h"
#include "sheet_file.h"

using namespace FileBytes;

namespace {

QString sectionName(int writer, int index)
{
    return QStringLiteral("分类%1-%2").arg(writer).arg(index);
}

// The catalogue after `count` sections were added one by one.
QByteArray catalogueAfter(int count)
{
    static QList<QByteArray> states { QByteArray() };
    while (states.size() <= count)
        states.append(states.last() + gb(u'[' + sectionName(0, int(states.size()) - 1) + QStringLiteral("]\r\n必选=真\r\n")));
    return states[count];
}

SheetContent sheetNumber(int number)
{
    SheetContent sheet;
    // sheets of different sizes, so that a cut-off file could not pass for a whole one
    sheet.rows = { { QString::number(number), QString(number % 500, u'张') } };
    sheet.columns = { {}, {} };
    return sheet;
}

#ifdef Q_OS_UNIX
// Runs work in a child process of its own; the child ends with work's result as exit code.
template<typename Work>
pid_t startChild(Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    return pid;
}

// Runs writeOne(0), writeOne(1), ... in a child process until it is killed, some milliseconds after its
// first write, while it is in the middle of later ones.
template<typename Write>
void killWhileWriting(Write writeOne, std::mt19937 &random)
{
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        writeOne(0);
        const char byte = 1;
        [[maybe_unused]] const auto told = ::write(ready[1], &byte, 1);
        for (int i = 1;; ++i)
            writeOne(i);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), 1);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

int exitCode(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// What killed writes left beside the files they wrote: every file but those and their locks.
QStringList leftovers(const QString &directory)
{
    QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString &name) {
        return name.endsWith(u".ini") || name.endsWith(u".pz") || name.endsWith(u".lock") || name.endsWith(u".rmlock");
    });
    return names;
}

} // namespace

// Whole programs writing the same files: each in a process of its own, as the clerk's programs are.
class tst_WriterProcesses : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void twoWritersLoseNothing();
    void killedCatalogueWritesLeaveOldOrNew();
    void killedSheetWritesLeaveOldOrNew();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_WriterProcesses::init()
{
    // In memory where the system has it: a write syncs its file to disk before it replaces the old one,
    // which takes milliseconds on a disk, and a few hundred kills must take seconds. Replacing by rename
    // is as atomic there.
    const QString memory = QStringLiteral("/dev/shm");
    m_dir = QFileInfo(memory).isWritable()
        ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/tst_writer_processes-XXXXXX"))
        : std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Two programs adding categories to one category file at full speed: every write succeeds and every
// category is there afterwards.
void tst_WriterProcesses::twoWritersLoseNothing()
{
#ifdef Q_OS_UNIX
    const QString file = path(QStringLiteral("fenlei.ini"));
    constexpr int perWriter = 100;
    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer) {
        writers[writer] = startChild([&file, writer] {
            int failed = 0;
            for (int i = 0; i < perWriter; ++i)
                failed += !WriteIniKey(file, sectionName(writer, i), QStringLiteral("必选"), QStringLiteral("真"));
            return failed;
        });
    }
    QCOMPARE(exitCode(writers[0]), 0);
    QCOMPARE(exitCode(writers[1]), 0);

    const QStringList sections = ListIniSections(file);
    QCOMPARE(sections.size(), 2 * perWriter);
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < perWriter; ++i)
            QVERIFY(sections.contains(sectionName(writer, i)));
    }
#else
    QSKIP("needs fork()");
#endif
}

// A writer killed at any moment: the category file is always what it was before a write or after it,
// never a half-written one; the next write goes on from there. Whatever temporary file the killed write
// left bears the writer's mark, so that the clean-up at start can tell it from the shop's files.
void tst_WriterProcesses::killedCatalogueWritesLeaveOldOrNew()
{
#ifdef Q_OS_UNIX
    const QString file = path(QStringLiteral("fenlei.ini"));
    std::mt19937 random(20261214);
    constexpr int kills = 200;
    int sections = 0;
    int killedWithLeftover = 0;
    for (int kill = 0; kill < kills; ++kill) {
        killWhileWriting(
            [&file, sections](int i) {
                WriteIniKey(file, sectionName(0, sections + i), QStringLiteral("必选"), QStringLiteral("真"));
            },
            random);
        if (QTest::currentTestFailed())
            return;

        const QByteArray bytes = readBytes(file);
        sections = int(ListIniSections(file).size());
        QVERIFY2(bytes == catalogueAfter(sections), qPrintable(QStringLiteral("after kill %1").arg(kill)));
        killedWithLeftover += !leftovers(m_dir->path()).isEmpty();
        for (const QString &name : leftovers(m_dir->path())) {
            QCOMPARE(UnfinishedWriteTarget(path(name)), file);
            QFile::remove(path(name));
        }
    }
    qInfo("%d kills, %d sections written, %d kills left a temporary file", kills, sections, killedWithLeftover);
    QVERIFY(sections > 0);
#else
    QSKIP("needs fork() and SIGKILL");
#endif
}

void tst_WriterProcesses::killedSheetWritesLeaveOldOrNew()
{
#ifdef Q_OS_UNIX
    const QString file = path(QStringLiteral("报价.pz"));
    QString error;
    QVERIFY(SheetFile::write(file, sheetNumber(0), error));
    std::mt19937 random(20261215);
    constexpr int kills = 200;
    int number = 0;
    std::set<int> seen;
    for (int kill = 0; kill < kills; ++kill) {
        killWhileWriting(
            [&file, number](int i) {
                QString reason;
                SheetFile::write(file, sheetNumber(number + 1 + i), reason);
            },
            random);
        if (QTest::currentTestFailed())
            return;

        const std::optional<SheetContent> sheet = SheetFile::read(file, error);
        QVERIFY2(sheet, qPrintable(QStringLiteral("after kill %1: %2").arg(kill).arg(error)));
        number = sheet->rows[0][0].toInt();
        QCOMPARE(*sheet, sheetNumber(number));
        seen.insert(number);
        for (const QString &name : leftovers(m_dir->path())) {
            QCOMPARE(UnfinishedWriteTarget(path(name)), file);
            QFile::remove(path(name));
        }
    }
    qInfo("%d kills, %d different sheets found whole", kills, int(seen.size()));
#else
    QSKIP("needs fork() and SIGKILL");
#endif
}

QTEST_GUILESS_MAIN(tst_WriterProcesses)
#include "tst_writer_processes.moc"
