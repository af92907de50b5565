/*
 * Keeps the widget that its dialogs are parented to in a QPointer. If that widget is destroyed
 * elsewhere, the pointer reads as null rather than dangling, and later dialogs open with no
 * parent. setParent changes the parent used by every later question.
 */
#pragma once

#include "cardui/prompter.h"

#include <QPointer>
#include <QWidget>

// Asks with QMessageBox and QFileDialog. Texts from files and peers are shown as plain text.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    // The change takes effect from the next question; a dialog that is already open keeps its
    // parent.
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& title, const QString& text, Icon icon) override;
    bool askYesNo(const QString& title, const QString& text, Icon icon) override;
    Answer askYesNoCancel(const QString& title, const QString& text, Icon icon) override;
    QString askOpenFileName(const QString& caption, const QString& filter) override;
    QString askSaveFileName(const QString& caption, const QString& filter,
                            const QString& proposed) override;
    QString askText(const QString& title, const QString& prompt, const QString& proposed) override;

private:
    QPointer<QWidget> m_parent;
};
