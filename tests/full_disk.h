#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <csignal>

#include <sys/resource.h>

// While it lives, a file of this process cannot grow beyond a small size: a write past it fails the way
// it does on a full disk, for root too (a file-size limit, with the signal that would end the process
// ignored).
class FullDisk final
{
public:
    explicit FullDisk(rlim_t bytes = 1024)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = std::min(bytes, m_old.rlim_cur);
        m_full = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FullDisk()
    {
        if (m_full)
            setrlimit(RLIMIT_FSIZE, &m_old);
        if (m_oldHandler != SIG_ERR)
            std::signal(SIGXFSZ, m_oldHandler);
    }
    Q_DISABLE_COPY_MOVE(FullDisk)

    // False when the limit could not be set.
    bool isFull() const { return m_full; }

private:
    struct rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_ERR;
    bool m_full = false;
};
#endif
