/*
 * Keeps the three folders that a card database is looked for in, in a fixed order, and finds the
 * first one that holds it. ofThisProgram derives the folders from the running program's folder and
 * the user's generic data location. cardFile walks them in order and returns the first existing
 * path. notFoundMessage names all three for the player when cardFile comes back empty.
 */
#include "carddata/cardfileplaces.h"

#include "carddata/carddatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(cardFileLog, "ironvale.cardfile", QtWarningMsg)

CardFilePlaces::CardFilePlaces(const QString& programFolder, const QString& userFolder,
                               const QString& sampleFolder)
    : m_folders{QDir::cleanPath(programFolder), QDir::cleanPath(userFolder),
                QDir::cleanPath(sampleFolder)}
{
}

CardFilePlaces CardFilePlaces::ofThisProgram()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // Both programs read the same card file, so it lies in the folder they share rather than
    // in either program's own.
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
        QCoreApplication::organizationName();
    // The sample folder is joined onto the program folder, so the installed tree keeps working
    // when it is moved as a whole.
    return CardFilePlaces(programFolder.path(), userFolder,
                          programFolder.filePath(QStringLiteral(IRONVALE_SAMPLE_FOLDER)));
}

QString CardFilePlaces::cardFile() const
{
    for (const QString& folder : m_folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(CardDatabase::fileName));
        // Only existence is checked, so a file in an earlier folder wins even if it cannot be
        // opened.
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString CardFilePlaces::notFoundMessage() const
{
    // All three folders are shown with the platform's separators, in the order cardFile tries
    // them.
    return QStringLiteral("No card database \"%1\" was found. It is looked for beside the "
                          "program in the folder \"%2\", then in your own data folder \"%3\", "
                          "then where the sample cards are installed, \"%4\".")
        .arg(QString::fromLatin1(CardDatabase::fileName), QDir::toNativeSeparators(m_folders[0]),
             QDir::toNativeSeparators(m_folders[1]), QDir::toNativeSeparators(m_folders[2]));
}
