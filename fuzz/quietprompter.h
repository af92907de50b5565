#pragma once

#include "cardui/prompter.h"

// What a fuzz target runs has nobody to ask: every question gets the answer of a user who
// closes the box, and messages go unread.
class QuietPrompter : public Prompter
{
public:
    void message(const QString&, const QString&, Icon) override {}
    bool askYesNo(const QString&, const QString&, Icon) override { return false; }
    Answer askYesNoCancel(const QString&, const QString&, Icon) override { return Answer::Cancel; }
    QString askOpenFileName(const QString&, const QString&) override { return {}; }
    QString askSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString askText(const QString&, const QString&, const QString&) override { return {}; }
};
