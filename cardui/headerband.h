#pragma once

#include <QWidget>

// The dark steel band across the top of the programs' small windows: a title and a line beneath it.
class HeaderBand : public QWidget
{
    Q_OBJECT
public:
    HeaderBand(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
