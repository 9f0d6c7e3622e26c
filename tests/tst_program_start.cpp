// The built program, started in its own process in a program directory laid out for it, as the clerk
// starts it. What it shows is read by a small library loaded into it (program_watch.cpp), so the program
// itself carries nothing for the test.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <link.h>
#include <sys/stat.h>
#endif

#include "file_access.h"
#include "file_bytes.h"
#include "reason_texts.h"

using namespace FileBytes;

namespace {

constexpr int startTimeout = 120000; // a loaded machine, a sanitizer build, a web engine starting

// Leaves what a catalogue write killed between writing its temporary file and putting it in place
// leaves beside the file, old enough to be taken for such; its path.
QString plantLeftoverOfKilledWrite(const QDir &directory, const QString &iniFileName)
{
    // made by the writer's own routine, as a write killed before its rename leaves it
    WriteTemporaryFile leftover = CreateWriteTemporaryFile(directory.filePath(iniFileName));
    if (!leftover.file || leftover.file->write("[CPU]\r\n") != 7
        || !leftover.file->setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime))
        return QString();
    return leftover.path;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool copyDirectory(const QDir &from, const QDir &to)
{
    if (!QDir().mkpath(to.path()))
        return false;
    for (const QString &name : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(name), to.filePath(name)))
            return false;
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime that this test (built as the program is) has loaded.
QString sanitizerRuntime()
{
    QString found;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const QString path = QFile::decodeName(info->dlpi_name);
            if (QFileInfo(path).fileName().startsWith(QStringLiteral("libasan.so")))
                *static_cast<QString *>(data) = path;
            return 0;
        },
        &found);
    return found;
}
#endif

} // namespace

class tst_ProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void startUp();
};

// At start the program removes a killed write's leftover, loads Qt's own texts in Chinese, and, once
// its window is on the screen, names every catalogue file it takes as empty with its reason.
void tst_ProgramStart::startUp()
{
#ifndef Q_OS_UNIX
    QSKIP("the program is watched through LD_PRELOAD");
#else
    QTemporaryDir programDirectory;
    QVERIFY(programDirectory.isValid());
    const QDir directory(programDirectory.path());
    const QString program = directory.filePath(QStringLiteral("voruze"));
    QVERIFY(QFile::copy(QStringLiteral(VORUZE_EXECUTABLE), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(copyDirectory(QDir(QStringLiteral(VORUZE_BANNER_PAGES_DIR)), QDir(directory.filePath(QStringLiteral("ruangg")))));

    // GBK, as the shop's catalogue is: CPU reads, 内存 has no item file yet, 显卡 is a pipe, 主板 a
    // link to a file that is gone
    QVERIFY(writeFile(directory.filePath(QStringLiteral("fenlei.ini")),
                      gb(u"[CPU]\r\n必选=真\r\n[主板]\r\n必选=真\r\n[显卡]\r\n必选=真\r\n[内存]\r\n必选=假\r\n")));
    QVERIFY(writeFile(directory.filePath(QStringLiteral("CPU.ini")), gb(u"[i5]\r\n价格=1\r\n")));
    QCOMPARE(::mkfifo(QFile::encodeName(directory.filePath(QStringLiteral("显卡.ini"))).constData(), 0600), 0);
    QVERIFY(QFile::link(directory.filePath(QStringLiteral("旧主板.ini")), directory.filePath(QStringLiteral("主板.ini"))));
    const QString leftover = plantLeftoverOfKilledWrite(directory, QStringLiteral("CPU.ini"));
    QVERIFY(!leftover.isEmpty());

    QTemporaryDir watchDirectory;
    QVERIFY(watchDirectory.isValid());
    const QString watchFile = watchDirectory.filePath(QStringLiteral("watch.jsonl"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VORUZE_PROGRAM_WATCH));
    environment.insert(QStringLiteral("VORUZE_WATCH_FILE"), watchFile);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#if defined(__SANITIZE_ADDRESS__)
    // a sanitizer build's runtime must come first among the program's libraries, before the watch
    environment.insert(QStringLiteral("LD_PRELOAD"), sanitizerRuntime() + u':' + QStringLiteral(VORUZE_PROGRAM_WATCH));
#endif
    QProcess voruze;
    voruze.setProcessEnvironment(environment);
    voruze.setProcessChannelMode(QProcess::ForwardedChannels);
    voruze.start(program, {});
    QVERIFY(voruze.waitForStarted());
    const auto endProgram = qScopeGuard([&voruze] {
        voruze.kill();
        voruze.waitForFinished();
    });

    QByteArray shown;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(watchFile);
            return file.open(QIODevice::ReadOnly) && (shown = file.readAll()).endsWith('\n');
        }() || voruze.state() == QProcess::NotRunning,
        startTimeout);
    QCOMPARE(voruze.state(), QProcess::Running);

    const QJsonObject box = QJsonDocument::fromJson(shown.left(shown.indexOf('\n'))).object();
    const QStringList lines = box.value(QStringLiteral("text")).toString().split(u'\n');
    QCOMPARE(lines.mid(1), (QStringList { QStringLiteral("主板.ini：") + ReasonText::LinkLeadsNowhere(),
                                          QStringLiteral("显卡.ini：") + ReasonText::NotARegularFile() }));
    QVERIFY2(box.value(QStringLiteral("windowExposed")).toBool(), "the message came before the window was on the screen");
    // Qt's own button text, in Chinese only through Qt's translations
    QCOMPARE(box.value(QStringLiteral("buttons")).toArray(), QJsonArray { QStringLiteral("确定") });

    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("CPU.ini"))));
#endif
}

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_program_start.moc"
