#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal dialog once it is up, from inside the dialog's own event loop.
inline void onNextDialog(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// The message box open over `window` without holding up its caller, if any.
inline QMessageBox* openMessageBox(const QWidget* window)
{
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// Presses a button of the message box open over `window`, as the pointer does. False when no
// box is open or it has no such button.
inline bool pressInMessageBox(const QWidget* window, QMessageBox::StandardButton button)
{
    QMessageBox* box = openMessageBox(window);
    QAbstractButton* pressed = box ? box->button(button) : nullptr;
    if (!pressed)
        return false;
    QTest::mouseClick(pressed, Qt::LeftButton);
    return true;
}

// While it lives, closes any modal dialog that opens and remembers that one did: a test that
// expects no dialog then fails instead of waiting on one.
class UnexpectedDialogGuard
{
public:
    UnexpectedDialogGuard()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                m_opened = true;
                dialog->close();
            }
        });
        m_timer.start();
    }

    bool dialogOpened() const { return m_opened; }

private:
    QTimer m_timer;
    bool m_opened = false;
};
