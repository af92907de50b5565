/*
 * Turns the Prompter questions into modal Qt dialogs parented to m_parent, so each call blocks
 * until the user answers. Every message and question goes through one helper that sets the icon
 * and buttons, shows the text as plain text and runs the box, and each method then turns the
 * button pressed into its own answer.
 */
#include "carddata/messageboxprompter.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Prompter::Icon::None, or any value outside the listed cases, gives a box without an icon.
QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

int runBox(QWidget* parent, const QString& title, const QString& text, Prompter::Icon icon,
           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    // Plain text, so characters that look like markup in a card name or file path are shown as
    // written.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void MessageBoxPrompter::message(const QString& title, const QString& text, Icon icon)
{
    runBox(m_parent, title, text, icon, QMessageBox::Ok);
}

bool MessageBoxPrompter::askYesNo(const QString& title, const QString& text, Icon icon)
{
    // Any result but Yes counts as no.
    return runBox(m_parent, title, text, icon, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::askYesNoCancel(const QString& title, const QString& text,
                                                    Icon icon)
{
    switch (runBox(m_parent, title, text, icon,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, such as closing the box without choosing, is taken as Cancel.
    default:
        return Answer::Cancel;
    }
}

QString MessageBoxPrompter::askOpenFileName(const QString& caption, const QString& filter)
{
    // Starts in the current directory, opened read-only.
    return QFileDialog::getOpenFileName(m_parent, caption, QDir::currentPath(), filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QString MessageBoxPrompter::askSaveFileName(const QString& caption, const QString& filter,
                                            const QString& proposed)
{
    const QString start = proposed.isEmpty() ? QDir::currentPath() : proposed;
    // The dialog does not ask before picking an existing file.
    return QFileDialog::getSaveFileName(m_parent, caption, start, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString MessageBoxPrompter::askText(const QString& title, const QString& prompt,
                                    const QString& proposed)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, proposed, &ok);
    // A cancelled dialog and a confirmed empty entry both give an empty string.
    return ok ? text : QString();
}
