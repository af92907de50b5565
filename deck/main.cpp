#include "carddata/carddatabase.h"
#include "carddata/cardfileplaces.h"
#include "carddata/commandline.h"
#include "cardui/cardlistview.h"
#include "cardui/firstfilledpaintreport.h"
#include "deck/deckbuilderapp.h"
#include "deck/model/decktexts.h"
#include "deck/windows/mainwindow.h"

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
std::optional<int> parseArguments(const CommandLine& commandLine, QString* deckPath)
{
    QCommandLineParser parser;
    commandLine.describe(
        parser,
        "The Ironvale deck builder: browse the cards, build decks under the construction rules "
        "and save them as deck files (*.ZDK).\n\n"
        "The card database \"ironvale.mdb\" is read from beside the program, else from the "
        "user's data folder (~/.local/share/Ironvale), else the installed sample cards; it is "
        "never written.");
    parser.addPositionalArgument("deck", "A deck file (*.ZDK) to open.", "[deck]");

    if (!parser.parse(commandLine.arguments()))
        return commandLine.usageError(parser.errorText());
    if (const std::optional<int> answered = commandLine.answerHelpOrVersion(parser))
        return answered;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return commandLine.usageError("name at most one deck file.");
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
    const CommandLine commandLine(argc, argv, QStringLiteral("deck"), IRONVALE_VERSION);
    QString deckPath;
    if (const std::optional<int> status = parseArguments(commandLine, &deckPath))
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
        QTextStream(stderr) << commandLine.programName() << ": " << error << "\n";
        QMessageBox box(QMessageBox::Critical, deckBuilderCaption(), error);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    qCInfo(cardFileLog, "Cards read from %s", qUtf8Printable(cardFile));
    // The start benchmark times the program up to the browser's first filled paint.
    if (qEnvironmentVariableIsSet(FirstFilledPaintReport::variable))
        new FirstFilledPaintReport(deckBuilder.window()->browser());
    deckBuilder.show(deckPath);
    return app.exec();
}
