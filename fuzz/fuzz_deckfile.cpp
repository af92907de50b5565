// A deck file as a user may hand it over: read strictly, and a deck that reads is written and
// read back unchanged.

#include "carddata/deckfile.h"
#include "fuzz/fuzzsupport.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// Both decks are compared through these bytes, the encoded header and then each entry in order, so
// the round trip below counts as unchanged only when the encodings match.
QByteArray bytesOf(const Deck& deck)
{
    QByteArray bytes = DeckFile::encodeHeader(deck.header);
    for (const DeckEntry& entry : deck.entries)
        bytes += DeckFile::encodeEntry(entry);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("input.ZDK"), data, size);

    QString error;
    DeckHeader header;
    // The header is read alone first; its result matters only once the whole deck reads, when it
    // must exist and encode the same as the deck's own header.
    const bool headerRead = DeckFile::readHeader(path, &header, &error);
    Deck deck;
    if (!DeckFile::read(path, &deck, &error)) {
        if (error.isEmpty())
            FuzzSupport::fail("a refused deck says why");
        return 0;
    }
    if (!headerRead || DeckFile::encodeHeader(header) != DeckFile::encodeHeader(deck.header))
        FuzzSupport::fail("a deck that reads has the header read alone");

    const QString copyPath = FuzzSupport::filePath(QStringLiteral("copy.ZDK"));
    // Each run writes into a fresh file, so the read-back never sees a copy left by an earlier
    // input.
    QFile::remove(copyPath);
    // The write is handed a copy, leaving `deck` as it was read for the final comparison.
    Deck copy = deck;
    if (!DeckFile::write(copyPath, copy, &error))
        FuzzSupport::fail("a deck that reads is written", error);
    Deck again;
    if (!DeckFile::read(copyPath, &again, &error))
        FuzzSupport::fail("a written deck reads", error);
    if (bytesOf(again) != bytesOf(deck))
        FuzzSupport::fail("a deck written and read back is the same deck", deck.header.deckName);
    return 0;
}
