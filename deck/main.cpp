#include "carddata/carddatabase.h"
#include "carddata/cardfileplaces.h"
#include "deck/deckbuilderapp.h"
#include "deck/model/decktexts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include <optional>

namespace {

// Reads the command line: the deck file to open at start, if one is named (a desktop opens a
// deck file this way). Returns an exit status when the program should end at once.
std::optional<int> parseArguments(const QStringList& arguments, QString* deckPath)
{
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("deck"))).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The Ironvale deck builder: browse the cards, build decks under the construction rules "
        "and save them as deck files (*.ZDK).\n\n"
        "The card database \"ironvale.mdb\" is read from beside the program, else from the "
        "user's data folder (~/.local/share/Ironvale), else the installed sample cards; it is "
        "never written.");
    const QCommandLineOption help({"h", "help"}, "Show these options.");
    const QCommandLineOption version({"v", "version"}, "Show the version.");
    parser.addOptions({help, version});
    parser.addPositionalArgument("deck", "A deck file (*.ZDK) to open.", "[deck]");

    const auto usageError = [&](const QString& message) {
        QTextStream(stderr) << program << ": " << message << "\n"
                            << "Try '" << program << " --help'.\n";
        return 2;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText().replace("<executable_name>", program);
        return 0;
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << program << " " << IRONVALE_VERSION << "\n";
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError("name at most one deck file.");
    // Relative to where the command was given, before the program moves to its own folder.
    if (!files.isEmpty())
        *deckPath = QFileInfo(files.first()).absoluteFilePath();
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before the window system is reached, so --help and mistakes are answered on a
    // terminal without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString deckPath;
    if (const std::optional<int> status = parseArguments(arguments, &deckPath))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("deck"));
    QApplication::setOrganizationName(QStringLiteral("Ironvale"));
    QApplication::setApplicationVersion(QStringLiteral(IRONVALE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.ironvale.DeckBuilder"));

    // Files named without a folder resolve beside the program, as they always have.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    const CardFilePlaces places = CardFilePlaces::ofThisProgram();
    const QString cardFile = places.cardFile();
    DeckBuilderApp deckBuilder;
    QString error = cardFile.isEmpty() ? places.notFoundMessage() : QString();
    if (!error.isEmpty() || !deckBuilder.open(cardFile, &error)) {
        QTextStream(stderr) << QFileInfo(arguments.first()).fileName() << ": " << error << "\n";
        QMessageBox box(QMessageBox::Critical, deckBuilderCaption(), error);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    qCInfo(cardFileLog, "Cards read from %s", qUtf8Printable(cardFile));
    deckBuilder.show();
    if (!deckPath.isEmpty())
        deckBuilder.openDeck(deckPath);
    return app.exec();
}
