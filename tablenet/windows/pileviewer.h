#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// What the pile viewers share: the list of names, top first, with the viewer's buttons beside
// it and "&Close" at the foot. A viewer that lets cards be reordered adds the arrows.
class PileViewer : public QDialog
{
    Q_OBJECT

public:
    PileViewer(const QString& name, const QString& caption, QWidget* parent = nullptr);

    QListWidget* list() const { return m_names; }

signals:
    // The pointer entered the line of `row`, so the table can show that card.
    void linePointedAt(int row);

protected:
    QPushButton* addButton(const QString& text, const QString& name);
    // The up and down arrows, which move the selected entry.
    void addArrows();
    // Shows the names; `selected` is the row to select, or -1 for none.
    void showNames(const QStringList& names, int selected = -1);
    QStringList shownNames() const;
    // The selected row, or -1 when no entry is selected.
    int selectedRow() const;

    virtual void moveUp() {}
    virtual void moveDown() {}

private:
    QListWidget* m_names = nullptr;
    QVBoxLayout* m_buttonColumn = nullptr;
    QPushButton* m_close = nullptr;
};
