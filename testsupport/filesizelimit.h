#pragma once

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

// Caps the size of any file this process writes, as a full disk would, while it lives. A write
// beyond the cap fails with the system's "File too large" instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // What the system says of a write beyond the cap.
    static QString refusal() { return qt_error_string(EFBIG); }

private:
    rlimit m_saved;
    void (*m_savedHandler)(int);
};
