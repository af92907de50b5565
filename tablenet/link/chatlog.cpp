#include "tablenet/link/chatlog.h"

#include "carddata/playerfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

ChatLog::ChatLog(QObject* parent) : QObject(parent) {}

void ChatLog::append(const QString& line)
{
    add(line);
    emit appended(line);
}

void ChatLog::appendOwn(const QString& line)
{
    add(line);
    emit ownLineAppended(line);
}

void ChatLog::add(const QString& line)
{
    m_text += line;
    m_text += u"\r\n";
    if (m_file.isOpen()) {
        m_pending += line.toUtf8();
        m_pending += "\r\n";
        writePending();
    } else {
        retryFirstWrite();
    }
}

QString ChatLog::logFileName(const QString& folder, const QDateTime& localStart)
{
    // Counted on the calendar, as the wall clock reads, so no time zone or daylight saving
    // enters. The count passes 32 bits in 1968.
    const qint64 days = QDate(1900, 1, 1).daysTo(localStart.date());
    const qint64 seconds = days * 86400 + localStart.time().msecsSinceStartOfDay() / 1000;
    // A root folder already ends in a separator.
    const QString separator = folder.endsWith(u'/') ? QString() : QStringLiteral("/");
    return folder + separator + "game" + QString::number(seconds) + ".log";
}

QString ChatLog::startLog(const QString& programFolder, const QDateTime& localStart,
                          const QString& fallbackFolder)
{
    m_file.close();
    m_pending.clear();
    m_usesFallbackFolder = false;
    m_waitingPath.clear();
    m_logpath = logFileName(programFolder, localStart);
    const QString path = claimLogFile(programFolder, localStart);
    if (!path.isEmpty() && openLog(path)) {
        m_logpath = path;
        return m_logpath;
    }
    // The program folder cannot be written, or its disk is full: the fallback folder may lie on
    // another disk.
    const QString fallbackPath =
        QDir().mkpath(fallbackFolder) ? claimLogFile(fallbackFolder, localStart) : QString();
    if (!fallbackPath.isEmpty() && openLog(fallbackPath)) {
        dropClaim(path);
        m_logpath = fallbackPath;
        m_usesFallbackFolder = true;
        return m_logpath;
    }
    // Claimed but not written, as on a disk already full when the game starts: the first file
    // claimed waits, empty, for a later line to write the whole text once there is room.
    if (!path.isEmpty()) {
        dropClaim(fallbackPath);
        m_logpath = m_waitingPath = path;
    } else if (!fallbackPath.isEmpty()) {
        m_logpath = m_waitingPath = fallbackPath;
        m_usesFallbackFolder = true;
    }
    reportFailure();
    return m_logpath;
}

QString ChatLog::claimLogFile(const QString& folder, const QDateTime& localStart)
{
    // Two games started in the same second from one folder, such as a host and a joiner on one
    // machine, would write one file: the later game takes the next second that is free.
    for (int later = 0; later < 60; ++later) {
        const QString path = logFileName(folder, localStart.addSecs(later));
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!claim.exists())
            return QString();
    }
    return QString();
}

void ChatLog::finalWrite()
{
    if (!m_file.isOpen()) {
        retryFirstWrite();
        return;
    }
    if (!m_pending.isEmpty())
        writePending();
    m_file.close();
}

// The first write replaces whatever the path held in one step, only once it is complete, so the
// file is never seen empty or cut. From then on it stays open and grows at its end.
bool ChatLog::openLog(const QString& path)
{
    // The byte-order mark lets editors that would guess a local code page read the text as
    // UTF-8.
    const QByteArray content = "\xEF\xBB\xBF" + m_text.toUtf8() + "\r\n";
    QString error;
    if (!PlayerFile::write(path, content, &error))
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    m_fileSize = content.size();
    m_pending.clear();
    return true;
}

void ChatLog::retryFirstWrite()
{
    if (!m_waitingPath.isEmpty() && openLog(m_waitingPath))
        m_waitingPath.clear();
}

// An empty file claimed for the log and then not used.
void ChatLog::dropClaim(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).size() == 0)
        QFile::remove(path);
}

// One write, starting on the trailing CR LF and ending with a new one: the file never gets
// shorter, the bytes before it stay in place, and a line costs the same late in a long game as
// early. A write that fails keeps its lines pending, so the next one puts them in place.
void ChatLog::writePending()
{
    const QByteArray chunk = m_pending + "\r\n";
    if (m_file.seek(m_fileSize - 2) && m_file.write(chunk) == chunk.size()) {
        m_fileSize += m_pending.size();
        m_pending.clear();
    } else {
        reportFailure();
    }
}

void ChatLog::reportFailure()
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    emit logWriteFailed(m_logpath);
}
