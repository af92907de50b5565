#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

class QDateTime;

// The chat pane's text, which is also the record of the game, and its copy on disk. Once the
// log is started the file holds a UTF-8 byte-order mark and the text in UTF-8 followed by
// CR LF, after every line, so a crash or a dropped connection leaves a complete log.
class ChatLog : public QObject
{
    Q_OBJECT
public:
    explicit ChatLog(QObject* parent = nullptr);

    // Adds the line and CR LF to the text, and to the file once the log is started.
    void append(const QString& line);
    // The same for a line about one of this player's own actions that only the peer was told
    // in so many words, already marked with the player's name as the peer's log writes it.
    void appendOwn(const QString& line);
    const QString& text() const { return m_text; }

    static QString logFileName(const QString& folder, const QDateTime& localStart);

    // Writes everything appended so far to the game's log file and keeps the file up to date
    // from then on. When the program folder cannot be written, or its disk has no room, the log
    // goes to fallbackFolder (created when missing); usesFallbackFolder() says so. When neither
    // takes it, later lines try again. Returns logpath().
    QString startLog(const QString& programFolder, const QDateTime& localStart,
                     const QString& fallbackFolder);
    QString logpath() const { return m_logpath; }
    bool usesFallbackFolder() const { return m_usesFallbackFolder; }

    // Makes sure the file holds the whole text and closes it; for the table window's close.
    void finalWrite();

signals:
    void appended(const QString& line);
    void ownLineAppended(const QString& line);
    // Emitted only the first time a write fails; the game goes on, and later lines still try
    // to reach the file.
    void logWriteFailed(const QString& path);

private:
    void add(const QString& line);
    static QString claimLogFile(const QString& folder, const QDateTime& localStart);
    bool openLog(const QString& path);
    void retryFirstWrite();
    static void dropClaim(const QString& path);
    void writePending();
    void reportFailure();

    QString m_text;
    QString m_logpath;
    bool m_usesFallbackFolder = false;
    // The log file claimed when no first write succeeded; each later line tries again.
    QString m_waitingPath;
    QFile m_file;
    // Lines not yet in the file: normally only the line being appended, more after a failure.
    QByteArray m_pending;
    // Bytes the file is known to hold, its trailing CR LF included.
    qint64 m_fileSize = 0;
    bool m_failureReported = false;
};
