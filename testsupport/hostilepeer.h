#pragma once

#include "carddata/ansitext.h"
#include "tablenet/link/protocol.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A peer that speaks to a table over real loopback TCP without any of the program's own code:
// a plain socket with a thread that writes whatever it is given, as fast as the table takes it,
// and one that reads only while told to. It can stop reading to see whether the table keeps
// answering a peer that never listens.
class HostilePeer
{
public:
    HostilePeer() = default;
    ~HostilePeer() { close(); }
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    // `receiveBuffer`, when given, shrinks what the system holds for this side before it stops
    // taking the table's bytes, so a peer that never reads shows itself soon.
    bool connectTo(quint16 port, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            return false;
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return false;
        m_writer = std::thread([this] { writeLoop(); });
        m_reader = std::thread([this] { readLoop(); });
        return true;
    }

    // Written after everything given before, in one piece as far as the system allows.
    void send(const QByteArray& bytes) { enqueue({bytes, std::chrono::microseconds(0)}); }
    void send(const QString& frames) { send(AnsiText::encode(frames)); }
    // Written a byte at a time with a pause after each, so the table gets every byte alone.
    void sendSplit(const QByteArray& bytes, std::chrono::microseconds pause)
    {
        enqueue({bytes, pause});
    }

    // Bytes written so far; whether everything given has been written.
    qint64 bytesSent() const { return m_sent; }
    bool allSent() const
    {
        std::lock_guard lock(m_mutex);
        return m_queue.empty() && !m_writing;
    }
    // The table closed the connection while this side was writing or reading.
    bool cutOff() const { return m_cutOff; }

    // Says no more once everything given is written: the table sees the connection end.
    void endWriting()
    {
        while (!allSent())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::shutdown(m_fd, SHUT_WR);
    }

    void setReading(bool reading) { m_reading = reading; }
    QByteArray received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // How often a frame of this code has arrived from the table.
    int receivedFrames(Protocol::MessageCode code) const { return m_framesByCode[int(code)]; }

    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_all();
        if (m_writer.joinable())
            m_writer.join();
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    struct Chunk
    {
        QByteArray bytes;
        std::chrono::microseconds pause;
    };

    void enqueue(Chunk chunk)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(chunk));
        }
        m_wake.notify_all();
    }

    void writeLoop()
    {
        for (;;) {
            Chunk chunk;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
                if (m_closing)
                    return;
                chunk = std::move(m_queue.front());
                m_queue.pop_front();
                m_writing = true;
            }
            const bool split = chunk.pause.count() > 0;
            qsizetype at = 0;
            while (at < chunk.bytes.size() && !m_closing && !m_cutOff) {
                const size_t length = split ? 1 : size_t(chunk.bytes.size() - at);
                if (!waitWritable())
                    continue;
                const ssize_t written =
                    ::send(m_fd, chunk.bytes.constData() + at, length, MSG_NOSIGNAL);
                if (written < 0) {
                    if (errno != EAGAIN && errno != EINTR)
                        m_cutOff = true;
                    continue;
                }
                at += written;
                m_sent += written;
                if (split)
                    std::this_thread::sleep_for(chunk.pause);
            }
            std::lock_guard lock(m_mutex);
            m_writing = false;
        }
    }

    // Waits a little for room to write, so closing is noticed while the table takes nothing.
    bool waitWritable() const
    {
        pollfd out{m_fd, POLLOUT, 0};
        return ::poll(&out, 1, 20) > 0 && (out.revents & POLLOUT);
    }

    void readLoop()
    {
        char buffer[65536];
        while (!m_closing) {
            if (!m_reading) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd in{m_fd, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0)
                continue;
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                    m_cutOff = true;
                    return;
                }
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_received.append(buffer, got);
            countFrames(buffer, got);
        }
    }

    // Counted as they come, so the table's side never waits for a count.
    void countFrames(const char* bytes, ssize_t size)
    {
        for (ssize_t i = 0; i < size; ++i) {
            if (bytes[i] != '+') {
                if (m_head.size() < 4)
                    m_head += bytes[i];
                continue;
            }
            bool number = false;
            const int code = m_head.left(3).toInt(&number);
            if (number && m_head.size() == 4 && m_head[3] == ':' && code >= 0 && code < 1000)
                ++m_framesByCode[size_t(code)];
            m_head.clear();
        }
    }

    int m_fd = -1;
    std::thread m_writer;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Chunk> m_queue;
    bool m_writing = false;
    std::atomic<bool> m_closing = false;
    std::atomic<bool> m_cutOff = false;
    std::atomic<bool> m_reading = true;
    std::atomic<qint64> m_sent = 0;
    QByteArray m_received;
    QByteArray m_head;
    std::array<std::atomic<int>, 1000> m_framesByCode{};
};
