/*
 * Builds message, yes-no and text boxes that do not block. Each box is created on the heap, set to
 * delete itself when closed and opened with open(). Its answer goes to a callback connected to its
 * finished signal. tell and warn return the box so the caller can still reach it while it is open.
 */
#include "tablenet/windows/questionboxes.h"

#include <QInputDialog>

namespace {

QMessageBox* plainBox(QWidget* parent, const QString& caption, const QString& text,
                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, caption, text, buttons, parent);
    // Card and player names come from the peer and the card table: never markup.
    box->setTextFormat(Qt::PlainText);
    // Frees the box once it is closed, since the callers open it and return without waiting.
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

namespace QuestionBoxes {

QMessageBox* tell(QWidget* parent, const QString& caption, const QString& text,
                  QMessageBox::Icon icon, const std::function<void()>& closed)
{
    QMessageBox* box = plainBox(parent, caption, text, icon, QMessageBox::Ok);
    // Without a callback, the box is only shown.
    if (closed)
        QObject::connect(box, &QMessageBox::finished, box, [closed](int) { closed(); });
    box->open();
    return box;
}

QMessageBox* warn(QWidget* parent, const QString& text, const std::function<void()>& closed)
{
    return tell(parent, title, text, QMessageBox::Warning, closed);
}

void askYesNo(QWidget* parent, const QString& caption, const QString& question,
              QMessageBox::Icon icon, const std::function<void(bool yes)>& answered)
{
    QMessageBox* box =
        plainBox(parent, caption, question, icon, QMessageBox::Yes | QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, box,
                     [answered](int result) { answered(result == QMessageBox::Yes); });
    box->open();
}

void askText(QWidget* parent, const QString& prompt, const QString& proposed,
             const std::function<void(const std::optional<QString>& text)>& answered)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextValue(proposed);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The text is read inside the finished handler; any result other than Accepted gives nullopt.
    QObject::connect(dialog, &QInputDialog::finished, dialog, [dialog, answered](int result) {
        answered(result == QDialog::Accepted ? std::optional<QString>(dialog->textValue())
                                             : std::nullopt);
    });
    dialog->open();
}

} // namespace QuestionBoxes
