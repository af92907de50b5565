/*
 * Keeps the program's arguments and the name it was started by, and serves a QCommandLineParser
 * around its parse: describe adds the help and version options before it, answerHelpOrVersion
 * answers them after it, and usageError reports whatever else the caller rejects. Every message
 * names the program by the file name of its first argument.
 */
#include "carddata/commandline.h"

#include <QFileInfo>
#include <QTextStream>

CommandLine::CommandLine(int argc, char* argv[], const QString& defaultName,
                         const QString& version)
    : m_version(version)
{
    for (int i = 0; i < argc; ++i)
        m_arguments.append(QString::fromLocal8Bit(argv[i]));
    // With no arguments at all defaultName is used instead; only the file name part is kept, so
    // "/usr/bin/ironvale-deck" gives "ironvale-deck".
    m_programName = QFileInfo(m_arguments.value(0, defaultName)).fileName();
}

void CommandLine::describe(QCommandLineParser& parser, const QString& description) const
{
    parser.setApplicationDescription(description);
    parser.addOptions({m_helpOption, m_versionOption});
}

std::optional<int> CommandLine::answerHelpOrVersion(const QCommandLineParser& parser) const
{
    if (parser.isSet(m_helpOption)) {
        // Any "<executable_name>" in Qt's help text is replaced by the program name.
        QTextStream(stdout) << parser.helpText().replace("<executable_name>", m_programName);
        return 0;
    }
    if (parser.isSet(m_versionOption)) {
        QTextStream(stdout) << m_programName << " " << m_version << "\n";
        return 0;
    }
    return std::nullopt;
}

int CommandLine::usageError(const QString& message) const
{
    QTextStream(stderr) << m_programName << ": " << message << "\n"
                        << "Try '" << m_programName << " --help'.\n";
    // Usage errors exit with 2, while answered help or version exits with 0.
    return 2;
}
