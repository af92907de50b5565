#pragma once

#include "tablenet/table/boardlayout.h"
#include "tablenet/table/tablegeometry.h"
#include "tablenet/table/tableslot.h"

#include <QCache>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QMimeData;
class TableCards;

// The table `b1`: the background, both stockpile pictures with their name labels, and every
// card on the table, drawn from the game's slots. It changes nothing itself: what the pointer
// does on it comes out as signals, with positions in twips.
class TableSurface : public QWidget
{
    Q_OBJECT

public:
    TableSurface(const TableCards& table, const BoardLayout& layout, QWidget* parent = nullptr);

    // The name labels over the lower (host's) and upper (joiner's) stockpile pictures.
    void setStockpileNames(const QString& lower, const QString& upper);
    QString lowerName() const { return m_lowerName; }
    QString upperName() const { return m_upperName; }

    // The drags the table takes, by MIME format; none until set.
    void setDropFormats(const QStringList& formats);

    QSize sizeHint() const override;

signals:
    // A mouse button went down on a stockpile picture or its name label.
    void stockpilePressed(bool lower, const QPoint& globalPos);
    // A mouse button went down on a card, on its face or on the rim the face leaves.
    void cardPressed(int slot, TableGeometry::CardArea area, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, const QPoint& twips);
    void cardDoubleClicked(int slot, const QPoint& twips);
    // The card menu is asked for on a card's face.
    void contextMenuRequested(int slot, const QPoint& globalPos);
    // A press on the bare table opened a rubber band at `twips`; its release closed it.
    void bandStarted(const QPoint& twips);
    void bandFinished(const QRect& band);
    // A drag was dropped on the table (a card lying there included) or on a stockpile.
    void droppedAt(const QMimeData* data, const QPoint& twips);
    void stockpileDropped(bool lower, const QMimeData* data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const QPixmap& background();
    // What a card's picture and name look like, without building its label.
    struct FaceKey
    {
        CardPicture picture;
        bool hidden;
        QString name;
        friend bool operator==(const FaceKey&, const FaceKey&) = default;
        friend size_t qHash(const FaceKey& key, size_t seed)
        {
            return qHashMulti(seed, int(key.picture), key.hidden, key.name);
        }
    };

    QPixmap face(const TableSlot& slot);
    void paintStockpile(QPainter& painter, const QRect& picture, const QRect& label,
                        const QString& name);
    void paintCard(QPainter& painter, const TableSlot& slot);
    bool takesDrop(const QMimeData* data) const;
    void updateBand(const QRect& band);

    const TableCards& m_table;
    const BoardLayout& m_layout;
    QString m_lowerName;
    QString m_upperName;
    QStringList m_dropFormats;

    // Built once: the fonts, the felt, and each look a card's picture and name can have.
    QFont m_nameFont;
    QFont m_markFont;
    QFont m_stockpileFont;
    QPixmap m_background;
    QCache<FaceKey, QPixmap> m_faces;
    qreal m_facesRatio = 1.0;

    bool m_banding = false;
    QPoint m_bandStart;
    QRect m_band;
};
