#include "tablenet/windows/chatpane.h"

#include "tablenet/link/chatlog.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

ChatPane::ChatPane(QWidget* parent)
    : QObject(parent), m_chatView(new QPlainTextEdit(parent)),
      m_chatCaption(new QLabel(QStringLiteral("Type Message:"), parent)),
      m_chatEntry(new QLineEdit(parent)), m_chatGrip(new QWidget(parent))
{
    m_chatGrip->setObjectName(QStringLiteral("chatGrip"));
    m_chatGrip->setCursor(Qt::SplitVCursor);
    m_chatGrip->setToolTip(QStringLiteral("Drag up to make the chat taller"));
    m_chatGrip->installEventFilter(this);

    m_chatView->setReadOnly(true);
    m_chatView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_chatView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_chatView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Nothing is ever taken back from the pane; an undo history would only grow with the game.
    m_chatView->setUndoRedoEnabled(false);
    m_chatView->setMaximumBlockCount(maxLines);
    // A pane showing its last line keeps showing it when it is resized: shrunk back after the
    // window was enlarged, it would otherwise keep the old scroll position, which leaves the
    // newest lines below the view.
    QScrollBar* bar = m_chatView->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { m_followsEnd = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_followsEnd)
            bar->setValue(maximum);
    });

    m_chatCaption->setTextFormat(Qt::PlainText);

    // "+" ends a frame on the wire, so it must never reach a message; the validator stops it
    // when typed and when pasted.
    m_chatEntry->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^+]*")), m_chatEntry));
    m_chatEntry->installEventFilter(this);
    connect(m_chatEntry, &QLineEdit::returnPressed, this, [this] {
        const QString typed = m_chatEntry->text();
        m_chatEntry->clear();
        emit messageEntered(typed);
    });
}

// The grip reports how far it is pulled; the window decides what that makes of the layout.
// While the player types, keys are the message line's: the table's shortcuts (Ctrl+D draws a
// card) must not act on a key meant for the text. Alt still opens the menu bar's menus.
bool ChatPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chatGrip) {
        const auto globalY = [event] {
            return int(static_cast<QMouseEvent*>(event)->globalPosition().y());
        };
        if (event->type() == QEvent::MouseButtonPress) {
            m_gripPressedAt = globalY();
            emit gripPressed();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            emit gripPulled(m_gripPressedAt - globalY());
            return true;
        }
    }
    if (watched == m_chatEntry && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::AltModifier)) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ChatPane::setChatLog(ChatLog* log)
{
    disconnect(m_logConnection);
    disconnect(m_ownLineConnection);
    m_chatView->setPlainText(
        QString(log->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dropOldestBeyondBound();
    scrollToEnd();
    m_logConnection = connect(log, &ChatLog::appended, this,
                              [this](const QString& line) { showLine(line, false); });
    m_ownLineConnection = connect(log, &ChatLog::ownLineAppended, this,
                                  [this](const QString& line) { showLine(line, true); });
}

QColor ChatPane::ownLineColour()
{
    return QColor(102, 102, 102);
}

// Appending at the end keeps a line's cost independent of the length of the game; setting the
// whole text again would not.
void ChatPane::showLine(const QString& line, bool own)
{
    QTextCursor end(m_chatView->document());
    end.movePosition(QTextCursor::End);
    QTextCharFormat format;
    if (own)
        format.setForeground(ownLineColour());
    // Each line is given its format, so none takes on the colour of the line before.
    end.insertText(line + u'\n', format);
    dropOldestBeyondBound();
    scrollToEnd();
}

// The pane drops its oldest lines by itself beyond maxLines; long lines are bounded here.
void ChatPane::dropOldestBeyondBound()
{
    QTextDocument* document = m_chatView->document();
    const int excess = document->characterCount() - maxCharacters;
    if (excess <= 0)
        return;
    // The empty block after the last line always qualifies, so the walk ends.
    QTextBlock keepFrom = document->begin();
    while (keepFrom.position() < excess)
        keepFrom = keepFrom.next();
    QTextCursor oldest(document);
    oldest.setPosition(keepFrom.position(), QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
}

// Moving the caret alone can leave the view a line short of the bottom.
void ChatPane::scrollToEnd()
{
    m_chatView->moveCursor(QTextCursor::End);
    QScrollBar* bar = m_chatView->verticalScrollBar();
    bar->setValue(bar->maximum());
}
