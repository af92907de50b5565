// Starting the deck builder on a large card database, against the browser's query alone.

#include "benchfigure.h"
#include "carddatabase.h"
#include "cardlist.h"
#include "mdimain.h"
#include "silentprompter.h"
#include "syntheticdatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cardCount = 30000;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = writeSyntheticDatabase(dir, cardCount);
    QString error;
    CardDatabase opened;
    if (!opened.open(path, &error))
        qFatal("%s", qPrintable(error));
    const double query = bestSeconds(5, [&] {
        if (opened.queryCards(QString::fromLatin1(MDIMain::browserQuery)).size() != cardCount)
            qFatal("the browser's query lost cards");
    });

    // From nothing to a main window on screen with every card in the browser: the database
    // opened, the window built and filled, shown and painted once.
    SilentPrompter prompter;
    const double start = bestSeconds(5, [&] {
        CardDatabase cards;
        if (!cards.open(path, &error))
            qFatal("%s", qPrintable(error));
        MDIMain window(cards, prompter);
        window.resize(1280, 1000);
        window.show();
        QApplication::processEvents();
        if (window.browser()->count() != cardCount)
            qFatal("the browser holds %d cards", window.browser()->count());
    });

    std::printf(
        "Start to a filled browser, %d cards: %.1f ms; the browser's query alone: %.1f ms\n",
        cardCount, start * 1e3, query * 1e3);
    return reportRatio("start to a filled browser / the browser's query", start / query, 2.0) ? 0
                                                                                              : 1;
}
