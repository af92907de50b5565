#pragma once

#include <QDialog>

// The About box of both programs: product name, version and what the program is for, closed
// by its Ok button.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    AboutBox(const QString& product, const QString& purpose, QWidget* parent = nullptr);
};
