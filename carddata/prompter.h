#pragma once

#include <QString>

// Every question and message the programs put to the user goes through this, so the logic
// behind a window can be driven by a test that answers from a script.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompter() = default;

    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    virtual bool askYesNo(const QString& title, const QString& text, Icon icon) = 0;
    // Empty when the user cancels the file dialog.
    virtual QString askOpenFileName(const QString& caption, const QString& filter) = 0;
};
