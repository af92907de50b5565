// Writes a Jet card database for tests, benchmarks and fuzz seeds: the sample card set with the
// edge cards added, or a made-up set of N cards, as Jet 4 (Access 2000) or, asked for, Jet 3
// (Access 97). Nothing on a build machine makes Jet files otherwise.

#include "tools/cardsource/cardsource.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

int fail(const QString& message)
{
    QTextStream(stderr) << "jet-fixture: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    JetWriter::Format format;
    if (args.size() == 4 && args[3] == "jet3") {
        format.version = JetWriter::Version::Jet3;
        args.removeLast();
    }
    QList<Card> cards;
    QString error;
    if (args.size() == 3 && args[0] == "sample") {
        QFile source(args[1]);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(args[1] + ": " + source.errorString());
        if (!CardSource::parseCards(QString::fromUtf8(source.readAll()), &cards, &error))
            return fail(args[1] + ": " + error);
        cards += CardSource::edgeCards();
    } else if (args.size() == 3 && args[0] == "synthetic") {
        bool ok = false;
        const int count = args[1].toInt(&ok);
        if (!ok || count < 1 || count > 32767)
            return fail("the card count must be a number from 1 to 32767");
        cards = CardSource::syntheticCards(count);
    } else {
        QTextStream(stderr)
            << "usage:\n"
            << "  jet-fixture sample CARDS.txt OUT.mdb [jet3]   the cards and the edge cards\n"
            << "  jet-fixture synthetic COUNT OUT.mdb [jet3]\n";
        return 2;
    }
    if (!JetCardFile::write(args[2], cards, &error, format))
        return fail(args[2] + ": " + error);
    return 0;
}
