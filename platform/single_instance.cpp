#include "single_instance.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <signal.h>
#endif

namespace {

// The running program's start-up (a web engine among it) may take a few seconds before it listens.
constexpr int answerTimeout = 10000;
const QByteArray comeForward = "come forward\n";

// Names that no two program directories share, and that fit a local socket's address.
QString instanceName(const QString &programDirectory)
{
    QString directory = QFileInfo(programDirectory).canonicalFilePath();
    if (directory.isEmpty())
        directory = QDir::cleanPath(QDir(programDirectory).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(directory.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("voruze-") + QString::fromLatin1(hash.left(24));
}

// The socket's name, with the folder that holds it and the lock: the temporary folder, but never the file
// system's root, where a TMPDIR of "/" or of a missing folder (for which Qt gives "") would put them.
// Empty when there is no such folder.
QString socketName(const QString &name)
{
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || QDir(temporary).isRoot())
        return QString();
#ifdef Q_OS_UNIX
    // the full path, so that lock and socket stand side by side whatever Qt takes the folder to be
    return QDir(temporary).filePath(name);
#else
    return name;
#endif
}

// The lock's program has ended on this machine, yet its lock stands: the folder does not let it be
// taken over.
bool ownerIsGone(const QLockFile &lock)
{
#ifdef Q_OS_UNIX
    qint64 pid = 0;
    QString hostName;
    QString application;
    return lock.getLockInfo(&pid, &hostName, &application) && pid > 0 && hostName == QSysInfo::machineHostName()
        && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(lock);
    return false;
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString &programDirectory, QObject *parent)
    : QObject(parent), m_name(instanceName(programDirectory))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    m_socketName = socketName(m_name);
    if (m_socketName.isEmpty()) {
        qWarning("voruze: the temporary folder (TMPDIR) is missing or is the file system's root; starting "
                 "without the guard against a second copy of the program");
        return true;
    }

    m_lock = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    // a lock is stale only when its program is gone, however long it has been held
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return listen(true);
    if (m_lock->error() == QLockFile::LockFailedError && !ownerIsGone(*m_lock)) {
        if (!askRunningProgram(answerTimeout))
            qWarning("voruze: the program already runs from this directory, but does not answer");
        return false;
    }

    // no lock can be made in the folder (missing, full, read-only; a dead program's lock that cannot be
    // removed from it): a program that runs without one may still listen, and answers at once
    if (askRunningProgram(0))
        return false;
    qWarning("voruze: cannot make the lock file %s (%s); starting without the guard against a second copy "
             "of the program",
             qPrintable(QDir::toNativeSeparators(m_lock->fileName())),
             m_lock->error() == QLockFile::PermissionError ? "the folder is read-only or not writable for this user"
                                                           : "the folder is missing, full or cannot be written");
    m_lock.reset();
    // a later start that cannot make the lock either finds this program through the socket, where the
    // folder can hold one
    listen(false);
    return true;
}

// Listens for later starts; a socket that is still there is removed first only when the lock is ours
// (then it was left by a program that died). True.
bool SingleInstance::listen(bool takeOver)
{
    if (takeOver)
        QLocalServer::removeServer(m_socketName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketName)) {
        if (takeOver)
            qWarning("voruze: a later start cannot reach this program: %s", qPrintable(m_server->errorString()));
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == comeForward)
                    emit activationRequested();
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

// The running program may hold the lock before it listens: asks until it answers or the time is up (at
// least once). True when it heard.
bool SingleInstance::askRunningProgram(int timeout) const
{
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        // once connected, the few bytes go out at once
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(comeForward);
            if (socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1000))))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}
