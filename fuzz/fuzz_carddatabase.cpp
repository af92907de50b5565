// A damaged card database: opened, its cards read all at once and on demand. It is refused
// with a reason or read; either way nothing breaks.
//
// Files the reader recognises as Jet (Access) databases are fuzz_jetdatabase's; this target
// keeps to SQLite files.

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
    if (JetCardReader::recognise(path) != JetCardReader::Kind::NotJet)
        return 0;
    CardReading::readAll(path, CardDatabase::Reading::AllCards);
    CardReading::readAll(path, CardDatabase::Reading::OnDemand);
    return 0;
}
