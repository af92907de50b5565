#pragma once

#include <QMetaObject>
#include <QObject>

class ChatLog;
class QColor;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

// The chat view, its caption and the message line, created as children of the
// table window, which places each of them itself. The window owns the widgets and this object.
//
// The pane shows the latest part of the chat, as much as a player scrolls back through; the
// game's log file keeps all of it. So the pane costs the same late in a long game, or under a
// flood of long lines, as early on.
class ChatPane : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxLines = 5000;
    static constexpr int maxCharacters = 500 * 1000;

    explicit ChatPane(QWidget* parent);

    QPlainTextEdit* chatView() const { return m_chatView; }
    QLabel* chatCaption() const { return m_chatCaption; }
    QLineEdit* chatEntry() const { return m_chatEntry; }
    // The handle above the chat view that the player drags up to make the chat taller.
    QWidget* chatGrip() const { return m_chatGrip; }

    // Shows the log's text and then each line as it is appended.
    void setChatLog(ChatLog* log);
    // The colour of the player's own lines that only the peer was told, quieter than the rest
    // and still easy to read on the pane.
    static QColor ownLineColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Enter in the message line, with the text as typed; the line is already empty.
    void messageEntered(const QString& typedText);
    // The grip was pressed, and then pulled up by `pixels` since the press (down is negative).
    void gripPressed();
    void gripPulled(int pixels);

private:
    void showLine(const QString& line, bool own);
    void dropOldestBeyondBound();
    void scrollToEnd();

    QPlainTextEdit* m_chatView;
    QLabel* m_chatCaption;
    QLineEdit* m_chatEntry;
    QWidget* m_chatGrip;
    int m_gripPressedAt = 0;
    QMetaObject::Connection m_logConnection;
    QMetaObject::Connection m_ownLineConnection;
    bool m_followsEnd = true;
};
