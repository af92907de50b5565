// A damaged Jet (Access) card database, opened as the programs open "ironvale.mdb": copied out
// of the Jet file through libmdb, then its cards read all at once and on demand. It is refused
// with a reason or read; never a crash, and never a walk without end (scripts/fuzz.sh gives
// this target a short time-out, so that a hang counts as a failure).
//
// Seeded with small Jet 3 and Jet 4 card databases from jet-fixture.

#include "carddata/jetcardreader.h"
#include "fuzz/cardreading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("ironvale.mdb"), data, size);
    // Other files go to SQLite, fuzz_carddatabase's part.
    const JetCardReader::Kind kind = JetCardReader::recognise(path);
    if (kind != JetCardReader::Kind::Jet3 && kind != JetCardReader::Kind::Jet4)
        return 0;
    CardReading::readAll(path, CardDatabase::Reading::AllCards);
    CardReading::readAll(path, CardDatabase::Reading::OnDemand);
    return 0;
}
