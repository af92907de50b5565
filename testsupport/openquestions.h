#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// The questions and messages the table's windows show without waiting for them (open()): found
// among the open windows, typed into and answered by pressing their buttons, as a hand would.
namespace OpenQuestion {

// Whether `widget` is `owner` or stands over it, parent by parent across windows.
inline bool within(const QWidget* widget, const QWidget* owner)
{
    for (; owner && widget; widget = widget->parentWidget()) {
        if (widget == owner)
            return true;
    }
    return false;
}

// The open dialog of type T over `owner` (any owner when none is named), or none.
template <typename T> T* find(const QWidget* owner = nullptr)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<T*>(window);
        if (dialog && dialog->isVisible() && (!owner || within(dialog, owner)))
            return dialog;
    }
    return nullptr;
}

// Presses a button of a message box. False when it has no such button.
inline bool press(QMessageBox* box, QMessageBox::StandardButton button)
{
    QAbstractButton* pressed = box ? box->button(button) : nullptr;
    if (!pressed)
        return false;
    QTest::mouseClick(pressed, Qt::LeftButton);
    return true;
}

inline QPushButton* dialogButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* button = buttons->button(which))
            return button;
    }
    return nullptr;
}

// Types `text` over the offered line and presses OK.
inline void answer(QInputDialog* dialog, const QString& text)
{
    auto* line = dialog->findChild<QLineEdit*>();
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
    QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
}

inline void cancel(QDialog* dialog)
{
    QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Goes to the file's folder, types its name into the file dialog's name box and presses Open.
inline void choose(QFileDialog* dialog, const QString& path)
{
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->clear();
    QTest::keyClicks(name, file.fileName());
    // The completion list that typing opened goes first, or it takes the press for itself.
    if (QCompleter* completer = name->completer(); completer && completer->popup()->isVisible())
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Open), Qt::LeftButton);
}

} // namespace OpenQuestion

// Answers, from a script, the questions and messages shown over the windows it is given, each
// once it is open, with the controls a hand would use; and records everything that was shown so
// a test can state what the player saw. A text question records its prompt, with the question
// icon; a file dialog its caption as the title and no text.
class OpenQuestions : public QObject
{
public:
    struct Shown
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    QList<Shown> shown;
    // No once the script runs out.
    QList<bool> yesNoAnswers;
    // Cancel once the script runs out.
    QStringList textAnswers;
    QStringList fileAnswers;
    // The folder each file dialog opened in, in order.
    QStringList fileDialogFolders;
    // What each text question offered at first, in order.
    QStringList proposedTexts;
    // Run while a yes/no question, or a text question, is open, before it is answered.
    std::function<void()> whileAsking;
    std::function<void()> whileAskingText;
    // Off: questions are recorded but stay open, for the test to answer them itself.
    bool answering = true;

    // The questions over `owners` (and their dialogs); every question when none is given.
    explicit OpenQuestions(std::function<QList<const QWidget*>()> owners = {})
        : m_owners(std::move(owners))
    {
        qApp->installEventFilter(this);
    }
    ~OpenQuestions() override { qApp->removeEventFilter(this); }

    QStringList texts() const
    {
        QStringList result;
        for (const Shown& item : shown)
            result.append(item.text);
        return result;
    }

    // Lets events run until every question shown meanwhile is answered and closed; false when
    // one is still open after `milliseconds`.
    [[nodiscard]] bool settle(int milliseconds = 5000)
    {
        const QDeadlineTimer deadline(milliseconds);
        int quietRounds = 0;
        while (quietRounds < 3) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
            quietRounds = m_pending == 0 && !anyOpen() ? quietRounds + 1 : 0;
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !isQuestion(dialog) || !owned(dialog) || m_seen.contains(dialog))
            return false;
        m_seen.append(dialog);
        // The file dialog's own word that a typed file does not exist is not the program's.
        if (!insideFileDialog(dialog))
            record(dialog);
        if (answering) {
            ++m_pending;
            QTimer::singleShot(0, this, [this, box = QPointer<QDialog>(dialog)] {
                --m_pending;
                if (box && box->isVisible())
                    answerBox(box);
            });
        }
        return false;
    }

private:
    static bool isQuestion(const QDialog* dialog)
    {
        return qobject_cast<const QMessageBox*>(dialog) ||
               qobject_cast<const QInputDialog*>(dialog) ||
               qobject_cast<const QFileDialog*>(dialog);
    }

    static bool insideFileDialog(const QWidget* dialog)
    {
        for (const QWidget* parent = dialog->parentWidget(); parent;
             parent = parent->parentWidget()) {
            if (qobject_cast<const QFileDialog*>(parent))
                return true;
        }
        return false;
    }

    bool owned(const QWidget* dialog) const
    {
        if (!m_owners)
            return true;
        for (const QWidget* owner : m_owners()) {
            if (OpenQuestion::within(dialog, owner))
                return true;
        }
        return false;
    }

    bool anyOpen() const
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog && dialog->isVisible() && isQuestion(dialog) && owned(dialog))
                return true;
        }
        return false;
    }

    void record(QDialog* dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            shown.append({box->windowTitle(), box->text(), box->icon()});
        } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            shown.append({input->windowTitle(), input->labelText(), QMessageBox::Question});
            proposedTexts.append(input->textValue());
        } else {
            shown.append({dialog->windowTitle(), QString(), QMessageBox::NoIcon});
        }
    }

    void answerBox(QDialog* dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (!box->button(QMessageBox::Yes)) {
                OpenQuestion::press(box, QMessageBox::Ok);
                return;
            }
            if (whileAsking)
                whileAsking();
            const bool yes = !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
            OpenQuestion::press(box, yes ? QMessageBox::Yes : QMessageBox::No);
        } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            if (whileAskingText)
                whileAskingText();
            if (textAnswers.isEmpty())
                OpenQuestion::cancel(input);
            else
                OpenQuestion::answer(input, textAnswers.takeFirst());
        } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            fileDialogFolders << files->directory().absolutePath();
            const QString path = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
            if (!path.isEmpty())
                OpenQuestion::choose(files, path);
            // A file the dialog does not take leaves it open, and the player gives up.
            if (files->isVisible())
                OpenQuestion::cancel(files);
        }
    }

    std::function<QList<const QWidget*>()> m_owners;
    QList<QPointer<QDialog>> m_seen;
    int m_pending = 0;
};
