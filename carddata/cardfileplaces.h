#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Says which card file the programs opened, for a player or a test that asks
// (QT_LOGGING_RULES="ironvale.cardfile.info=true"); silent otherwise.
Q_DECLARE_LOGGING_CATEGORY(cardFileLog)

// Where the programs look for the card database "ironvale.mdb", in order: beside the program,
// where players of the older program keep it; in the user's own data folder; and the sample
// that comes with the installed programs. The first file there is the one opened, whatever it
// holds: a damaged file beside the program is the player's, and is reported, not passed over.
class CardFilePlaces
{
public:
    CardFilePlaces(const QString& programFolder, const QString& userFolder,
                   const QString& sampleFolder);

    // The places of the running program: its own folder, the data folder that both programs
    // share in the user's home, and the installed sample, found from the program's folder as
    // the build laid out the two, so that an installed tree may be moved whole.
    static CardFilePlaces ofThisProgram();

    // The three folders, in the order they are looked in.
    QStringList folders() const { return m_folders; }
    // The card file of the first folder that has one; empty when none has.
    QString cardFile() const;
    // For the player when no folder has a card file: every place looked in, in order.
    QString notFoundMessage() const;

private:
    QStringList m_folders;
};
