// Builds the files the programs read from the text in data/: the card database, the sample
// decks, and large made-up card databases for benchmarks.

#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "tools/carddatabasewriter.h"
#include "tools/cardsource.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

int fail(const QString& message)
{
    QTextStream(stderr) << "ironvale-data: " << message << Qt::endl;
    return 1;
}

bool readText(const QString& path, QString* text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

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
    if (!database.open(databasePath, &error))
        return fail(error);
    if (!readText(source, &text, &error))
        return fail(error);
    Deck deck;
    if (!CardSource::parseDeck(text, database, &deck, &error))
        return fail(source + ": " + error);
    QFile::remove(target);
    if (!DeckFile::write(target, deck, &error))
        return fail(error);
    return 0;
}

int buildSynthetic(const QString& countText, const QString& target)
{
    bool ok = false;
    const int count = countText.toInt(&ok);
    if (!ok || count < 1 || count > 32767)
        return fail("the card count must be a number from 1 to 32767");
    QString error;
    if (!writeCardDatabase(target, CardSource::syntheticCards(count), &error))
        return fail(target + ": " + error);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "cards")
        return buildCards(args[1], args[2]);
    if (args.size() == 4 && args[0] == "deck")
        return buildDeck(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "synthetic")
        return buildSynthetic(args[1], args[2]);
    QTextStream(stderr) << "usage:\n"
                        << "  ironvale-data cards CARDS.txt OUT.mdb\n"
                        << "  ironvale-data deck DECK.txt CARDS.mdb OUT.ZDK\n"
                        << "  ironvale-data synthetic COUNT OUT.mdb\n";
    return 2;
}
