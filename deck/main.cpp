#include "carddata/carddatabase.h"
#include "deck/deckbuilderapp.h"
#include "deck/model/decktexts.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("deck"));
    QApplication::setOrganizationName(QStringLiteral("Ironvale"));
    QApplication::setApplicationVersion(QStringLiteral(IRONVALE_VERSION));

    // The card database lives beside the program and is opened by its bare name.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    DeckBuilderApp deckBuilder;
    QString error;
    if (!deckBuilder.open(QString::fromLatin1(CardDatabase::fileName), &error)) {
        QMessageBox box(QMessageBox::Critical, deckBuilderCaption(), error);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    deckBuilder.show();
    return app.exec();
}
