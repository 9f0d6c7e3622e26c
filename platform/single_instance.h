#pragma once

#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One program per program directory: two would write the same catalogue files, each over the other's
// changes. The first start of a directory holds a lock file and listens on a local socket, both named
// after the directory; a later start finds the lock taken, asks the running program through the socket
// to come forward, and ends. A lock or socket left behind by a program that died is taken over.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(const QString &programDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is now the directory's running program, which then hears of every later start.
    // False when another program runs from the directory: it has been asked to come forward (or, when it
    // did not answer in time, could not be).
    bool claim();

signals:
    // A later start of the program asks this one to come forward.
    void activationRequested();

private:
    void askRunningProgram() const;

    QString m_name;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
