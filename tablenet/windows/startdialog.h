#pragma once

#include <QDialog>

class ImageButton;
class QFormLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// What the host and join dialogs share: the name box, the deck box and "Select Deck", the three
// buttons, the refusal messages and cancelling.
//
// Cancel, Escape and the window frame all emit cancelled() and leave the dialog open: the
// caller decides what follows, since a running join attempt only stops.
class StartDialog : public QDialog
{
    Q_OBJECT
public:
    enum Button { Action = 0, SelectDeck = 1, Cancel = 2 };

    // Title of every message these dialogs show.
    static QString apptitle();

    ImageButton* button(int index) const { return m_buttons[index]; }
    QString deckPath() const { return m_deckPath; }
    // The port to host on or join to; 0 while the port box holds no port.
    quint16 port() const;
    void setPort(quint16 port);

    // Fill the dialog in as a player would, for starts from the command line: the name, a deck
    // file taken without the file dialog (false when it cannot be read), and the action button.
    void setName(const QString& name);
    bool useDeck(const QString& path);
    void pressAction();

public slots:
    void reject() override;

signals:
    void cancelled();

protected:
    StartDialog(const QString& caption, const QString& hint, const QString& actionText,
                QWidget* parent);

    // Puts a labelled box under the name box, next in the Tab order too.
    void addFieldAfterName(const QString& label, QLineEdit* box);
    // Puts a line of status above the buttons. It starts hidden and keeps its space when hidden,
    // so the dialog does not jump.
    void addStatusLine(QLabel* label);
    void refuse(const QString& text);
    // Playing alone needs no port.
    void hidePort();
    // Resuming a game goes on with the deck it began with.
    void hideDeck();
    // Whether the port box holds a port; says so when it does not.
    bool portGiven();
    // The dialog opens with the player's last choices, and keeps them once the player starts a
    // game with them. A game started from the command line leaves them as they were.
    void recall();
    virtual void remember() const;
    static int boxWidth(const QWidget* box, int characters);

    void closeEvent(QCloseEvent* event) override;

    QLineEdit* m_nameBox;
    QLineEdit* m_deckBox;
    QLineEdit* m_portBox;
    ImageButton* m_buttons[3];
    bool m_remembersChoices = true;

private slots:
    void selectDeck();

private:
    QFormLayout* m_fields;
    QVBoxLayout* m_body;
    QString m_deckPath;
};
