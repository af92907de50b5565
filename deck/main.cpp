#include "carddata/carddatabase.h"
#include "carddata/messageboxprompter.h"
#include "deck/decktexts.h"
#include "deck/mdimain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

void refuseToStart(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, deckBuilderCaption(), text);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("deck"));
    QApplication::setOrganizationName(QStringLiteral("Ironvale"));
    QApplication::setApplicationVersion(QStringLiteral(IRONVALE_VERSION));

    // The card database lives beside the program and is opened by its bare name.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    // Cards are read as they are needed: the browser reads only the names it lists, so the
    // start does not wait for every card to be read whole.
    CardDatabase cards;
    QString error;
    if (!cards.open(QString::fromLatin1(CardDatabase::fileName), &error,
                    CardDatabase::Reading::OnDemand)) {
        refuseToStart(error);
        return 1;
    }

    MessageBoxPrompter prompter;
    MDIMain window(cards, prompter);
    prompter.setParent(&window);
    if (window.browserIds().isEmpty()) {
        const QFileInfo file(cards.path());
        refuseToStart(QStringLiteral("The card database \"%1\" in the folder \"%2\" holds no "
                                     "cards. The deck builder cannot work without them.")
                          .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
        return 1;
    }
    window.showMaximized();
    window.showAbout();
    return app.exec();
}
