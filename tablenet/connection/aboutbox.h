#pragma once

#include <QDialog>

// The About box: product name and version, closed by its Ok button.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};
