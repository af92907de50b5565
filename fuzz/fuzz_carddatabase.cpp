// A damaged card database: opened, its cards read all at once and on demand. It is refused
// with a reason or read; either way nothing breaks.
//
// Files the reader recognises as Jet (Access) databases go to mdbtools' reader, another
// library's code; this target keeps to SQLite files.

#include "carddata/carddatabase.h"
#include "carddata/jetcardreader.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>

namespace {

void readAll(const QString& path, CardDatabase::Reading reading)
{
    CardDatabase cards;
    QString error;
    if (!cards.open(path, &error, reading)) {
        if (error.isEmpty() || cards.isOpen())
            FuzzSupport::fail("a refused card database is closed and says why");
        return;
    }
    for (qint16 id = 0; id < 8; ++id)
        cards.card(id);
    for (const Card& card : cards.cards())
        cards.card(card.id);
    cards.queryLines(QStringLiteral("select * from ironvale2 order by [maintype],[card name]"));
    cards.namesAndTexts();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("ironvale.mdb"), data, size);
    if (JetCardReader::recognise(path) != JetCardReader::Kind::NotJet)
        return 0;
    readAll(path, CardDatabase::Reading::AllCards);
    readAll(path, CardDatabase::Reading::OnDemand);
    return 0;
}
