#pragma once

#include <QWidget>

// A push button drawn as a raised metal plate with its caption engraved. Pressing shows it pushed
// in; the release performs the action wherever the pointer is by then, so a press that slides
// off the plate still counts. Space and Enter work the same way from the keyboard.
class ImageButton : public QWidget
{
    Q_OBJECT
public:
    explicit ImageButton(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    bool isDown() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setDown(bool down);
    void release();

    QString m_text;
    bool m_down = false;
};
