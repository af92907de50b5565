#pragma once

#include <QWidget>

class ImageButton;

// The start menu (StartMenu): host, join, play alone or quit. It only reports the choice; the
// caller opens what comes next.
class StartMenu : public QWidget
{
    Q_OBJECT
public:
    enum Button { Host = 0, Join = 1, Quit = 2, Solo = 3 };

    explicit StartMenu(QWidget* parent = nullptr);

    ImageButton* button(int index) const { return m_buttons[index]; }

signals:
    void hostRequested();
    void joinRequested();
    void quitRequested();
    void soloRequested();

protected:
    // Closing by the window frame quits: without the menu no window would be left.
    void closeEvent(QCloseEvent* event) override;

private:
    ImageButton* m_buttons[4];
};
