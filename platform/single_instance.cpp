#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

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

} // namespace

SingleInstance::SingleInstance(const QString &programDirectory, QObject *parent)
    : QObject(parent),
      m_name(instanceName(programDirectory)),
      m_lock(QDir::temp().filePath(m_name + QStringLiteral(".lock")))
{
    // a lock is stale only when its program is gone, however long it has been held
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        askRunningProgram();
        return false;
    }

    // the lock is ours: a socket that is still there was left by a program that died
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        qWarning("voruze: a later start cannot reach this program: %s", qPrintable(m_server->errorString()));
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

// The running program may hold the lock before it listens: asks until it answers or the time is up.
void SingleInstance::askRunningProgram() const
{
    const QDeadlineTimer deadline(answerTimeout);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(comeForward);
            if (socket.waitForBytesWritten(int(deadline.remainingTime())))
                return;
        }
        QThread::msleep(50);
    }
    qWarning("voruze: the program already runs from this directory, but does not answer");
}
