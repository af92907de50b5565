#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// What both programs do with their command line before any window opens: they answer --help,
// --version and mistakes on the terminal, under the name they were started by
// ("ironvale-deck" once installed, "deck" in the build folder).
class CommandLine
{
public:
    CommandLine(int argc, char* argv[], const QString& defaultName, const QString& version);

    const QStringList& arguments() const { return m_arguments; }
    const QString& programName() const { return m_programName; }

    // Adds --help and --version to the parser, beside the description of the program.
    void describe(QCommandLineParser& parser, const QString& description) const;
    // After a parse: the exit status once --help or --version has been answered.
    std::optional<int> answerHelpOrVersion(const QCommandLineParser& parser) const;
    // Tells the terminal what was wrong and where help is; the exit status of a usage error.
    int usageError(const QString& message) const;

private:
    QStringList m_arguments;
    QString m_programName;
    QString m_version;
    QCommandLineOption m_helpOption{{"h", "help"}, "Show these options."};
    QCommandLineOption m_versionOption{{"v", "version"}, "Show the version."};
};
