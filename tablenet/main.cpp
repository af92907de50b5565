/*
 * Reads the command line before any window exists, and either ends with a status or notes a game
 * to start. It then builds the application, moves into the program's folder and opens the card
 * database. If that fails, it shows the error and ends with status 1. Otherwise it hands the cards
 * and a random source to the TablenetApp flow. The flow either starts the named game at once or
 * opens its start menu, and its finished signal ends the event loop.
 */
#include "carddata/carddatabase.h"
#include "carddata/cardfileplaces.h"
#include "carddata/commandline.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/questionboxes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

namespace {

// A game started from the command line, as if its dialog had been filled in.
struct GameStart
{
    TablenetApp::Mode mode;
    QString name;
    QString deckPath;
    Deck deck;
    QString address;
    // Stays the default unless --port gives a number from 1 to 65535.
    quint16 port = PeerLink::gamePort;
};

// Reads the command line. Returns an exit status when the program should end at once.
std::optional<int> parseArguments(const CommandLine& commandLine, std::optional<GameStart>* start)
{
    QCommandLineParser parser;
    commandLine.describe(
        parser,
        "The Ironvale online table. Without options it opens its start menu.\n\n"
        "The card database \"ironvale.mdb\" is read from beside the program, else from the "
        "user's data folder (~/.local/share/Ironvale), else the installed sample cards; it is "
        "never written. Game logs are written beside the program when its folder may be "
        "written, else in ~/.local/share/Ironvale/tablenet.");
    const QCommandLineOption solo("solo", "Play alone (sample draw).");
    const QCommandLineOption host("host", "Host a game.");
    const QCommandLineOption join("join", "Join the game hosted at ADDRESS.", "ADDRESS");
    const QCommandLineOption port(
        "port",
        QStringLiteral("The TCP port to host on or join to (default %1). On Linux only an "
                       "administrator may host on a port below 1024; others host on a port "
                       "above 1023 and the joiner names the same port.")
            .arg(PeerLink::gamePort),
        "N");
    const QCommandLineOption name("name", "Your name (at most 10 characters).", "NAME");
    const QCommandLineOption deck("deck", "The deck file (*.ZDK) to play.", "FILE");
    parser.addOptions({solo, host, join, port, name, deck});

    // Each early return carries the status main exits with; a nullopt means go on.
    if (!parser.parse(commandLine.arguments()))
        return commandLine.usageError(parser.errorText());
    if (const std::optional<int> answered = commandLine.answerHelpOrVersion(parser))
        return answered;
    if (!parser.positionalArguments().isEmpty())
        return commandLine.usageError("unexpected argument " + parser.positionalArguments().first());

    // Rejected even beside --solo, since a port has no meaning without a connection.
    if (parser.isSet(port) && !parser.isSet(host) && !parser.isSet(join))
        return commandLine.usageError("--port goes with --host or --join.");
    // Counts how many of the three modes were given; none means the start menu, and more than one
    // is an error.
    const int modes = int(parser.isSet(solo)) + int(parser.isSet(host)) + int(parser.isSet(join));
    if (modes == 0) {
        if (parser.isSet(name) || parser.isSet(deck))
            return commandLine.usageError("--name and --deck go with --solo, --host or --join.");
        // Returns with `start` left empty, so main opens the start menu.
        return std::nullopt;
    }
    if (modes > 1)
        return commandLine.usageError("choose one of --solo, --host and --join.");
    // Both are required once a mode is given.
    if (!parser.isSet(name) || !parser.isSet(deck))
        return commandLine.usageError("a game needs --name and --deck.");

    GameStart game;
    // Exactly one mode is set by this point, so the last branch can only be --join.
    game.mode = parser.isSet(solo)   ? TablenetApp::Mode::Solo
                : parser.isSet(host) ? TablenetApp::Mode::Host
                                     : TablenetApp::Mode::Join;
    // Empty unless --join was given; only a joiner needs it.
    game.address = parser.value(join).trimmed();
    game.name = parser.value(name).trimmed();
    // Checked after trimming: "  Ann  " becomes "Ann" and passes, an 11-character name fails, and
    // any "+" or "$" fails.
    if (game.name.isEmpty() || game.name.size() > 10 || game.name.contains(u'+') ||
        game.name.contains(u'$'))
        return commandLine.usageError("the name must have 1 to 10 characters, without \"+\" or \"$\".");
    if (game.mode == TablenetApp::Mode::Join && game.address.isEmpty())
        return commandLine.usageError("--join needs the host's address.");
    if (parser.isSet(port)) {
        bool isNumber = false;
        // For example "8080" gives 8080, while "0", "70000" and "abc" are all refused.
        const uint number = parser.value(port).toUInt(&isNumber);
        if (!isNumber || number == 0 || number > 65535)
            return commandLine.usageError("the port must be a number from 1 to 65535.");
        game.port = quint16(number);
    }
    // Relative to where the command was given, before the program moves to its own folder.
    game.deckPath = QFileInfo(parser.value(deck)).absoluteFilePath();
    QString error;
    // A deck that cannot be read ends the program here, before any window is built.
    if (!DeckFile::read(game.deckPath, &game.deck, &error))
        return commandLine.usageError(error);
    *start = game;
    // Returns nullopt with `start` filled, so main starts the game directly.
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before the window system is reached, so --help and mistakes are answered on a
    // terminal without a display.
    const CommandLine commandLine(argc, argv, QStringLiteral("tablenet"), IRONVALE_VERSION);
    // Stays empty when no mode was given on the command line.
    std::optional<GameStart> start;
    if (const std::optional<int> status = parseArguments(commandLine, &start))
        return *status;

    // Built only after parsing succeeded, so a usage error never needs the window system.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tablenet"));
    QApplication::setOrganizationName(QStringLiteral("Ironvale"));
    QApplication::setApplicationVersion(QStringLiteral(IRONVALE_VERSION));
    // The windows follow one another; the program ends when the flow says so, not when one
    // window closes before the next is up.
    QApplication::setQuitOnLastWindowClosed(false);

    QApplication::setDesktopFileName(QStringLiteral("org.ironvale.Table"));

    // Deck defaults and game logs live beside the program, as they always have; the card
    // database is looked for there first.
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Relative paths used later now resolve against the program's folder; the deck path was
    // already made absolute.
    QDir::setCurrent(programFolder);

    const CardFilePlaces places = CardFilePlaces::ofThisProgram();
    const QString cardFile = places.cardFile();
    CardDatabase cards;
    // Set when no card file was found; the `||` below then skips opening altogether.
    QString error = cardFile.isEmpty() ? places.notFoundMessage() : QString();
    if (!error.isEmpty() || !cards.open(cardFile, &error, CardDatabase::Reading::OnDemand)) {
        QTextStream(stderr) << commandLine.programName() << ": " << error << "\n";
        // The program ends, with a failure, once the player has read why.
        QuestionBoxes::tell(nullptr, QuestionBoxes::title, error, QMessageBox::Critical,
                            [] { QCoreApplication::exit(1); });
        // The event loop runs only so the message box can be seen; its callback's exit(1) makes
        // exec return 1.
        return app.exec();
    }
    qCInfo(cardFileLog, "Cards read from %s", qUtf8Printable(cardFile));

    // Both this and `cards` are passed to the flow by reference, and they live until main returns.
    ClockRandom random;
    TablenetApp flow(cards, random);
    // The program's folder first, and the user's writable application data folder as the
    // alternative.
    flow.setLogFolders(programFolder,
                       QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Queued, so the quit happens only after the code that emitted finished has returned.
    QObject::connect(&flow, &TablenetApp::finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (start) {
        // A deck naming cards this database lacks ends with a usage error before the game starts.
        const QString problem = flow.unknownCardsProblem(start->deck, start->deckPath);
        if (!problem.isEmpty())
            return commandLine.usageError(problem);
        // Set before startGame so that hosting or joining uses the port given.
        flow.setPort(start->port);
        flow.startGame(start->mode, start->name, start->deckPath, start->address);
    } else {
        flow.start();
    }
    return app.exec();
}
