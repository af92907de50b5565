/*
 * Any question asked during a benchmark stops the run through qFatal, naming the question's text,
 * so a prompt shows up as a failure rather than a run waiting on a user.
 */
#pragma once

#include "cardui/prompter.h"

#include <QtGlobal>

// What a benchmark runs asks the user nothing; a question would be a fault of the code measured.
class SilentPrompter : public Prompter
{
public:
    void message(const QString&, const QString& text, Icon) override { unexpected(text); }
    bool askYesNo(const QString&, const QString& text, Icon) override
    {
        unexpected(text);
        return false;
    }
    Answer askYesNoCancel(const QString&, const QString& text, Icon) override
    {
        unexpected(text);
        return Answer::Cancel;
    }
    // The file dialogs report their caption, the only text they are given.
    QString askOpenFileName(const QString& caption, const QString&) override
    {
        unexpected(caption);
        return {};
    }
    QString askSaveFileName(const QString& caption, const QString&, const QString&) override
    {
        unexpected(caption);
        return {};
    }
    QString askText(const QString&, const QString& prompt, const QString&) override
    {
        unexpected(prompt);
        return {};
    }

private:
    // Every override calls this first; its return value only satisfies the override's signature.
    static void unexpected(const QString& text) { qFatal("asked: %s", qPrintable(text)); }
};
