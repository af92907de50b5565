// Builds the files the programs read from the text in data/: the card database, the sample
// decks, and large made-up card databases for benchmarks. Also converts a card database in the
// Jet (Access) format into our SQLite form, for players who prefer a converted copy.

#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/jetcardreader.h"
#include "carddata/playerfile.h"
#include "tools/cardsource/carddatabasewriter.h"
#include "tools/cardsource/cardsource.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>

namespace {

// Prints the message after the tool's prefix on standard error and gives 1, so each step can end
// main with return fail(...) as its exit status.
int fail(const QString& message)
{
    QTextStream(stderr) << "ironvale-data: " << message << Qt::endl;
    return 1;
}

bool readText(const QString& path, QString* text, QString* error)
{
    // Text mode turns Windows line endings into plain newlines before the parsers see the text,
    // which is then decoded as UTF-8.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// Reads, parses and writes in that order and stops at the first failure, so writeCardDatabase only
// ever sees a fully parsed card list; each message names the file it concerns.
int buildCards(const QString& source, const QString& target)
{
    QString text;
    QString error;
    QList<Card> cards;
    if (!readText(source, &text, &error))
        return fail(error);
    if (!CardSource::parseCards(text, &cards, &error))
        return fail(source + ": " + error);
    if (!writeCardDatabase(target, cards, &error))
        return fail(target + ": " + error);
    return 0;
}

int buildDeck(const QString& source, const QString& databasePath, const QString& target)
{
    QString text;
    QString error;
    CardDatabase database;
    // The card database is opened before the deck text is read, because parseDeck is given it
    // along with the text.
    if (!database.open(databasePath, &error))
        return fail(error);
    if (!readText(source, &text, &error))
        return fail(error);
    Deck deck;
    if (!CardSource::parseDeck(text, database, &deck, &error))
        return fail(source + ": " + error);
    if (!DeckFile::write(target, deck, &error, DeckFile::Tail::Drop))
        return fail(error);
    return 0;
}

int buildSynthetic(const QString& countText, const QString& target)
{
    bool ok = false;
    // toInt rejects anything that is not a whole number, such as "12x"; "0" and "40000" parse but
    // fall outside the accepted range.
    const int count = countText.toInt(&ok);
    if (!ok || count < 1 || count > 32767)
        return fail("the card count must be a number from 1 to 32767");
    QString error;
    if (!writeCardDatabase(target, CardSource::syntheticCards(count), &error))
        return fail(target + ": " + error);
    return 0;
}

bool copyJet(const QString& source, const QString& target, QString* error)
{
    // Each call takes a new connection name, ironvale-import-0 and then ironvale-import-1, so a
    // call never reuses a name that another connection still holds.
    static QAtomicInt counter;
    const QString connection =
        QStringLiteral("ironvale-import-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        // The handle lives only in this block because it must be destroyed before removeDatabase;
        // Qt otherwise reports the connection as still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(target);
        if (!db.open())
            *error = db.lastError().text();
        else
            ok = JetCardReader::copy(source, db, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

int importJet(const QString& source, const QString& target)
{
    // Canonical paths make two spellings of one file, relative or through a link, compare equal.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return fail(target + ": the copy would replace the Jet file it is made from");
    if (JetCardReader::recognise(source) == JetCardReader::Kind::NotJet)
        return fail(source + ": not a Jet database; the programs read it as it is");
    QString error;
    // Opening the file as the programs do checks all they need of it, with their messages.
    {
        // The database is closed at the end of its block, before the copy opens the same file.
        CardDatabase database;
        if (!database.open(source, &error))
            return fail(error);
    }
    // Built beside the target and put in its place only when complete, so a failure leaves a
    // former copy as it was.
    const QString partial = PlayerFile::createBeside(target, &error);
    if (partial.isEmpty())
        return fail(target + ": " + error);
    if (!copyJet(source, partial, &error)) {
        // The partial file is removed, and the target stays as it was.
        QFile::remove(partial);
        return fail(source + ": " + error);
    }
    if (!PlayerFile::replace(partial, target, &error))
        return fail(target + ": " + error);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so args[0] is the command. Each command needs its exact
    // argument count; anything else prints the usage and exits with 2, which differs from the 1 of
    // a failed command.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "cards")
        return buildCards(args[1], args[2]);
    if (args.size() == 4 && args[0] == "deck")
        return buildDeck(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "synthetic")
        return buildSynthetic(args[1], args[2]);
    if (args.size() == 3 && args[0] == "import")
        return importJet(args[1], args[2]);
    QTextStream(stderr)
        << "usage:\n"
        << "  ironvale-data cards CARDS.txt OUT.mdb\n"
        << "  ironvale-data deck DECK.txt CARDS.mdb OUT.ZDK\n"
        << "  ironvale-data synthetic COUNT OUT.mdb\n"
        << "  ironvale-data import JET.mdb OUT.mdb    a Jet card database in our form\n";
    return 2;
}
