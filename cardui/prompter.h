#pragma once

#include <QString>

// Every question and message the programs put to the user goes through this, so the logic
// behind a window can be driven by a test that answers from a script.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;

    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    virtual bool askYesNo(const QString& title, const QString& text, Icon icon) = 0;
    // Closing the box without choosing counts as Cancel.
    virtual Answer askYesNoCancel(const QString& title, const QString& text, Icon icon) = 0;
    // Empty when the user cancels the file dialog.
    virtual QString askOpenFileName(const QString& caption, const QString& filter) = 0;
    // Empty when the user cancels. `proposed` is the name offered at first, if any. The dialog
    // neither adds an extension nor asks about an existing file: the caller decides that.
    virtual QString askSaveFileName(const QString& caption, const QString& filter,
                                    const QString& proposed) = 0;
    // A line of text, offered with `proposed` filled in. Empty when the user cancels (or
    // empties the line): callers treat both as "do nothing".
    virtual QString askText(const QString& title, const QString& prompt,
                            const QString& proposed) = 0;
};
