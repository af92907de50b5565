#pragma once

#include "cardui/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Answers questions from a script and records everything that was shown, so a test can state
// what the user saw.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString title;
        QString text;
        Icon icon;
    };

    QList<Shown> shown;
    QList<bool> yesNoAnswers;
    // Cancel once the script runs out: a test never saves or closes by accident.
    QList<Answer> yesNoCancelAnswers;
    QStringList fileAnswers;
    QStringList saveFileAnswers;
    // An empty answer, as when the user cancels, once the script runs out.
    QStringList textAnswers;
    // Runs while a yes/no question is open, as the events a modal question lets through.
    std::function<void()> whileAsking;
    // What each text question offered at first, in order.
    QStringList proposedTexts;
    // The same as whileAsking while a line of text is asked for.
    std::function<void()> whileAskingText;

    void message(const QString& title, const QString& text, Icon icon) override
    {
        shown.append({title, text, icon});
    }
    bool askYesNo(const QString& title, const QString& text, Icon icon) override
    {
        shown.append({title, text, icon});
        if (whileAsking)
            whileAsking();
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    Answer askYesNoCancel(const QString& title, const QString& text, Icon icon) override
    {
        shown.append({title, text, icon});
        return yesNoCancelAnswers.isEmpty() ? Answer::Cancel : yesNoCancelAnswers.takeFirst();
    }
    QString askOpenFileName(const QString& caption, const QString&) override
    {
        shown.append({caption, QString(), Icon::None});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    // Records the proposed name as the text shown.
    QString askSaveFileName(const QString& caption, const QString&,
                            const QString& proposed) override
    {
        shown.append({caption, proposed, Icon::None});
        return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.takeFirst();
    }

    // Records the prompt as the text shown.
    QString askText(const QString& title, const QString& prompt, const QString& offered) override
    {
        shown.append({title, prompt, Icon::Question});
        proposedTexts.append(offered);
        if (whileAskingText)
            whileAskingText();
        return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Shown& item : shown)
            result.append(item.text);
        return result;
    }
};
