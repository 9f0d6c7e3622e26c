#include <memory>
#include <optional>

#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "full_disk.h"
#include "single_instance.h"
#include "unwritable_directory.h"

namespace {

// A program that has ended, as a lock file can name it.
qint64 deadProcessId()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForStarted())
        return 0;
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    return pid;
}

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void laterStartFindsRunningProgram();
    void startsWhereNoLockCanBeMade_data();
    void startsWhereNoLockCanBeMade();

private:
    bool leaveDeadProgramsLock() const;
    QString programDirectory() const { return m_dir->filePath(QStringLiteral("装机单")); }
    QString temporaryFolder() const { return m_dir->filePath(QStringLiteral("tmp")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<QByteArray> m_oldTmpdir;
};

void tst_SingleInstance::init()
{
    m_oldTmpdir = qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkdir(programDirectory()));
    QVERIFY(QDir().mkdir(temporaryFolder()));
    // every test its own temporary folder: parallel runs and a running program never meet
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder()));
}

// The lock of the directory's program as a program that was killed leaves it.
bool tst_SingleInstance::leaveDeadProgramsLock() const
{
    QString lockName;
    {
        SingleInstance running(programDirectory());
        if (!running.claim())
            return false;
        const QStringList locks = QDir(temporaryFolder()).entryList({ QStringLiteral("*.lock") }, QDir::Files);
        if (locks.size() != 1)
            return false;
        lockName = locks.first();
    }
    const qint64 pid = deadProcessId();
    QFile lock(QDir(temporaryFolder()).filePath(lockName));
    return pid > 0 && lock.open(QIODevice::WriteOnly)
        && lock.write(QStringLiteral("%1\nvoruze\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8()) > 0;
}

void tst_SingleInstance::cleanup()
{
    if (m_oldTmpdir)
        qputenv("TMPDIR", *m_oldTmpdir);
    else
        qunsetenv("TMPDIR");
    m_dir.reset();
}

// A later start of the same directory asks the running program to come forward and does not run; one
// of another directory runs; once the running program has ended, the next start runs.
void tst_SingleInstance::laterStartFindsRunningProgram()
{
    const QString otherDirectory = m_dir->filePath(QStringLiteral("另一个"));
    QVERIFY(QDir().mkdir(otherDirectory));
    {
        SingleInstance running(programDirectory());
        QSignalSpy asked(&running, &SingleInstance::activationRequested);
        QVERIFY(running.claim());

        SingleInstance later(programDirectory());
        QVERIFY(!later.claim());
        QTRY_COMPARE(asked.size(), 1);

        SingleInstance elsewhere(otherDirectory);
        QVERIFY(elsewhere.claim());
        QCOMPARE(asked.size(), 1);
    }
    SingleInstance next(programDirectory());
    QVERIFY(next.claim());
}

// Where the temporary folder cannot hold the lock, the program runs, says so, and leaves nothing at the
// file system's root.
void tst_SingleInstance::startsWhereNoLockCanBeMade_data()
{
    QTest::addColumn<QString>("obstacle");

    QTest::newRow("missing folder") << "missing";
    QTest::newRow("root as the folder") << "root";
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("read-only folder with a dead program's lock") << "dead lock";
#ifdef Q_OS_UNIX
    QTest::newRow("full disk") << "full";
#endif
}

void tst_SingleInstance::startsWhereNoLockCanBeMade()
{
    QFETCH(QString, obstacle);
    // nothing of the guard lands at the root, nor in the working directory (where a lock named after a
    // folder that is "" would stand)
    const auto guardFiles = [] {
        const auto in = [](const QString &directory) {
            return QDir(directory).entryList({ QStringLiteral("voruze-*") }, QDir::AllEntries | QDir::System | QDir::Hidden);
        };
        return in(QDir::rootPath()) + in(QDir::currentPath());
    };
    const QStringList guardFilesBefore = guardFiles();
    std::unique_ptr<UnwritableDirectory> unwritable;
#ifdef Q_OS_UNIX
    std::unique_ptr<FullDisk> full;
#endif
    if (obstacle == u"missing") {
        qputenv("TMPDIR", QFile::encodeName(m_dir->filePath(QStringLiteral("nowhere"))));
    } else if (obstacle == u"root") {
        qputenv("TMPDIR", "/");
    } else if (obstacle == u"read-only" || obstacle == u"dead lock") {
        if (obstacle == u"dead lock")
            QVERIFY(leaveDeadProgramsLock());
        unwritable = std::make_unique<UnwritableDirectory>(temporaryFolder());
        if (!unwritable->isUnwritable())
            QSKIP("the folder cannot be made read-only here");
    } else {
#ifdef Q_OS_UNIX
        full = std::make_unique<FullDisk>(0);
        if (!full->isFull())
            QSKIP("no file-size limit here");
#endif
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("starting without the guard")));

    SingleInstance instance(programDirectory());
    QVERIFY(instance.claim());

    QCOMPARE(guardFiles(), guardFilesBefore);
}

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_single_instance.moc"
