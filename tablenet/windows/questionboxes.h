#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The table's messages and questions. Each box is shown with open() and deletes itself once
// closed, so frames from the peer go on being answered while it waits for the player; what
// follows the answer runs from the box's own signal.
namespace QuestionBoxes {

// The title of the table's messages and questions.
inline const QString title = QStringLiteral("Valdrake");
// The title of the question that ends a game.
inline const QString endGameTitle = QStringLiteral("Ironvale");

// A message in plain text; `closed` runs once the player has closed it.
QMessageBox* tell(QWidget* parent, const QString& caption, const QString& text,
                  QMessageBox::Icon icon, const std::function<void()>& closed = {});
// A warning titled `title`.
QMessageBox* warn(QWidget* parent, const QString& text, const std::function<void()>& closed = {});
// Yes or No; Escape and the close box answer No, as on any box with these two buttons.
void askYesNo(QWidget* parent, const QString& caption, const QString& question,
              QMessageBox::Icon icon, const std::function<void(bool yes)>& answered);
// A line of text, offered with `proposed`; `answered` has the text after OK and nothing after
// Cancel, Escape or the close box.
void askText(QWidget* parent, const QString& prompt, const QString& proposed,
             const std::function<void(const std::optional<QString>& text)>& answered);

} // namespace QuestionBoxes
