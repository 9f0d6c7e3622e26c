#pragma once

#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One program per program directory: two would write the same catalogue files, each over the other's
// changes. The first start of a directory holds a lock file and listens on a local socket, both named
// after the directory, in the temporary folder; a later start finds the lock taken, asks the running
// program through the socket to come forward, and ends. A lock or socket left behind by a program that
// died is taken over. Where the temporary folder cannot hold the lock (missing, full, read-only, or the
// file system's root), the program starts without the guard: a program that cannot be started at all is
// worse than two that might be.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(const QString &programDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this program is to run: it is now the directory's running program, which then hears of
    // every later start, or the guard could not be set up and no running program could be reached (said
    // on stderr). False when another program runs from the directory: it has been asked to come forward
    // (or, when it did not answer in time, could not be).
    bool claim();

signals:
    // A later start of the program asks this one to come forward.
    void activationRequested();

private:
    bool askRunningProgram(int timeout) const;
    bool listen(bool takeOver);

    QString m_name;
    QString m_socketName; // empty where there is no folder for the lock and the socket
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
