/*
 * Each call appends its title, text and icon to `shown` in call order. Questions take their
 * answers from the front of `yesNoAnswers` or `fileAnswers`, so a test fills these lists before
 * the code under test asks.
 */
#pragma once

#include "prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    QStringList fileAnswers;

    void message(const QString& title, const QString& text, Icon icon) override
    {
        shown.append({title, text, icon});
    }
    bool askYesNo(const QString& title, const QString& text, Icon icon) override
    {
        shown.append({title, text, icon});
        // Once the scripted answers run out, every further question gets No.
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    QString askOpenFileName(const QString& caption, const QString&) override
    {
        // A file question is recorded with its caption as the title and no text; the start
        // argument is ignored.
        shown.append({caption, QString(), Icon::None});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    // Returns the texts in the order shown, with an empty string for each file question.
    QStringList texts() const
    {
        QStringList result;
        for (const Shown& item : shown)
            result.append(item.text);
        return result;
    }
};
