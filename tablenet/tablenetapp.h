#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class AboutBox;
class CardDatabase;
class FrmHost;
class FrmJoin;
class Game;
class Prompter;
class RandomSource;
class StartMenu;
class frmBoard;

// Runs the windows of one program run one after another: About box, start menu, the host or
// join dialog, then the table, which stays until the program ends.
class TablenetApp : public QObject
{
    Q_OBJECT

public:
    TablenetApp(const CardDatabase& cards, Prompter& prompter, RandomSource& random,
                QObject* parent = nullptr);
    ~TablenetApp() override;

    // Where game logs go: the program folder, else the user's data folder.
    void setLogFolders(const QString& programFolder, const QString& fallbackFolder);

    void start();

    AboutBox* aboutBox() const;
    StartMenu* startMenu() const;
    FrmHost* hostDialog() const;
    FrmJoin* joinDialog() const;
    frmBoard* board() const;
    Game* game() const { return m_game.get(); }

signals:
    // The program ends.
    void finished();

private:
    void showAbout(QWidget* parent);
    void showStartMenu();
    void openHostDialog(bool solo);
    void openJoinDialog();
    void backToStartMenu();
    void beginSolo(const QString& name, const QString& deckPath);
    void refuseOnlinePlay();

    const CardDatabase& m_cards;
    Prompter& m_prompter;
    RandomSource& m_random;
    QString m_logFolder;
    QString m_fallbackLogFolder;

    QPointer<AboutBox> m_about;
    QPointer<StartMenu> m_menu;
    QPointer<FrmHost> m_host;
    QPointer<FrmJoin> m_join;
    std::unique_ptr<Game> m_game;
    QPointer<frmBoard> m_board;
};
