#include "carddatabase.h"
#include "messageboxprompter.h"
#include "randomsource.h"
#include "tablenetapp.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tablenet"));
    QApplication::setOrganizationName(QStringLiteral("Ironvale"));
    QApplication::setApplicationVersion(QStringLiteral(IRONVALE_VERSION));
    // The windows follow one another; the program ends when the flow says so, not when one
    // window closes before the next is up.
    QApplication::setQuitOnLastWindowClosed(false);

    // The card database, deck defaults and game logs all live beside the program.
    const QString programFolder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programFolder);

    CardDatabase cards;
    QString error;
    if (!cards.open(QString::fromLatin1(CardDatabase::fileName), &error)) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Valdrake"), error);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }

    MessageBoxPrompter prompter;
    ClockRandom random;
    TablenetApp flow(cards, prompter, random);
    flow.setLogFolders(programFolder,
                       QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QObject::connect(&flow, &TablenetApp::finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    flow.start();
    return app.exec();
}
