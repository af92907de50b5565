#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// Whole-process timings of programs that report the moment their first filled paint reached the
// screen: they print "painted <nanoseconds on the steady clock>" and end.

// An X server of its own for the programs timed: real windows, drawn as on a desktop, that
// disturb nobody's screen. The benchmark stops when none can be started.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        // Xvfb picks a free display itself and writes its number to the descriptor named.
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        if (!m_server.waitForStarted())
            qFatal("Xvfb cannot be started (%s): the start is timed in real windows on a "
                   "screen of its own. Install the package xvfb.",
                   qPrintable(m_server.errorString()));
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n'))
            qFatal("Xvfb did not say which display it took");
        m_display = u':' + QString::fromLatin1(number.trimmed());
    }
    ~VirtualScreen()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    QString display() const { return m_display; }

    // This process's environment, with the programs started in it drawing on this screen.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

private:
    QProcess m_server;
    QString m_display;
};

// Seconds from the program's start to its report; the benchmark stops when the program fails or
// does not report.
inline double secondsToFirstPaint(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed: %s\n%s", qPrintable(program), qPrintable(process.errorString()),
               process.readAllStandardError().constData());
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype at = output.lastIndexOf("painted ");
    bool read = false;
    const long long painted = at < 0 ? 0 : output.mid(at + 8).trimmed().toLongLong(&read);
    if (!read)
        qFatal("%s did not report its first paint", qPrintable(program));
    const long long started =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return double(painted - started) * 1e-9;
}
