#pragma once

#include "tablenet/game/boardlayout.h"
#include "tablenet/game/tablegeometry.h"
#include "tablenet/game/tableslot.h"

#include <QCache>
#include <QFont>
#include <QPixmap>
#include <QTimer>
#include <QVarLengthArray>
#include <QWidget>

#include <QMimeData>

#include <functional>
#include <optional>

class CardDatabase;
class TableCards;

// The table: the background, both stockpile pictures with their name labels, and every
// card on the table, drawn from the game's slots. It changes nothing itself: what the pointer
// does on it comes out as signals, with positions in twips. On a window enlarged beyond its
// design size the whole table is drawn larger by one scale; twips stay the table's own.
class TableSurface : public QWidget
{
    Q_OBJECT

public:
    TableSurface(const TableCards& table, const BoardLayout& layout, QWidget* parent = nullptr);

    // Where the faces read each card's main type, cost and whole name; without it a card shows
    // the name its slot holds.
    void setCards(const CardDatabase* cards);

    // The name labels over the lower (host's) and upper (joiner's) stockpile pictures.
    void setStockpileNames(const QString& lower, const QString& upper);
    QString lowerName() const { return m_lowerName; }
    QString upperName() const { return m_upperName; }

    // Whether a drag carrying `data` may be dropped on the table (no stockpile given) or on a
    // stockpile (true for the lower one); none is taken until this is set.
    using DropCheck = std::function<bool(const QMimeData* data, std::optional<bool> stockpile)>;
    void setDropCheck(DropCheck check);

    // Screen pixels per design pixel; 1 at the design size.
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }
    // Where a point of the table in twips lies on the screen, and back.
    QPoint toScreen(const QPoint& twips) const;
    QPoint toTwips(const QPointF& screen) const;
    // Repaints the part of the table a change touched, given in twips.
    void updateTable(const QRect& twips);
    // Repaints what a card's move changed: where it showed before and where it shows now, not
    // the parts the cards above it hide.
    void updateMovedCard(int slot, const QRect& from);

    // The picture a card shows on the table, as it follows the pointer in a drag.
    QPixmap cardPicture(const TableSlot& slot);

    // Rings the card for a moment, so that the player notices a card the opponent has just
    // moved or placed. Only the last one is ringed.
    void markMoved(int slot);
    // The ringed card, or 0 once the ring has faded.
    int markedSlot() const { return m_markedSlot; }
    // How long the ring shows.
    static constexpr int markMilliseconds = 3000;
    // Drags a card, the pointer holding it `grab` twips inside its top left corner; returns
    // when it is dropped or given up.
    void dragCard(const TableSlot& slot, const QPoint& grab, QMimeData* data);

    QSize sizeHint() const override;

signals:
    // A mouse button went down on a stockpile picture or its name label.
    void stockpilePressed(bool lower, const QPoint& globalPos);
    // A mouse button went down on a card, on its face or on the rim the face leaves.
    void cardPressed(int slot, TableGeometry::CardArea area, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, const QPoint& twips);
    // A double-click with the left button on a card's face.
    void cardDoubleClicked(int slot, const QPoint& twips);
    // The pointer moved with the left button alone held after a press on a card's face.
    void cardDragWanted(int slot, const QPoint& twips, Qt::KeyboardModifiers modifiers);
    // The pointer moves over a card's face with no button held.
    void cardHovered(int slot);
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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const QPixmap& background();
    // Everything a card's picture shows: cards alike in all of it look alike.
    struct FaceKey
    {
        qint16 id;
        QString name;
        CardPicture picture;
        bool hidden;
        int owner;
        bool tapped;
        bool depleted;
        bool guarding;
        int construction;
        int damage;
        int general;
        bool hidegeneral;
        friend bool operator==(const FaceKey&, const FaceKey&) = default;
        friend size_t qHash(const FaceKey& key, size_t seed)
        {
            return qHashMulti(seed, key.id, key.name, int(key.picture), key.hidden, key.owner,
                              key.tapped, key.depleted, key.guarding, key.construction, key.damage,
                              key.general, key.hidegeneral);
        }
    };

    // A card as a repaint draws it: its picture at `at` on screen, either whole or only the
    // parts of it that no card above covers, and its frame and ring whole.
    struct ShownCard
    {
        const TableSlot* slot;
        QPixmap picture;
        QPoint at;
        bool whole;
        QVarLengthArray<QRect, 4> parts;
    };
    // What one rectangle being repainted shows: the felt where no card covers it, and the
    // cards that show there, bottom first.
    struct PaintPlan
    {
        QRect dirty;
        QList<QRect> felt;
        QList<ShownCard> cards;
    };

    // A frame `thickness` pixels wide just inside `outer`, on screen.
    static void fillFrame(QPainter& painter, const QRect& outer, int thickness,
                          const QColor& colour);
    void paintMovedMark(QPainter& painter, const TableSlot& slot);
    QPixmap face(const TableSlot& slot);
    void paintStockpile(QPainter& painter, const QRect& picture, const QRect& label,
                        const QString& name, const QColor& owner);
    PaintPlan planPaint(const QRect& dirty);
    void paintCards(QPainter& painter, const PaintPlan& plan);
    void paintCard(QPainter& painter, const ShownCard& card);
    // The stockpile a drag at `twips` would be dropped on, when it is not the table.
    std::optional<bool> dropStockpile(const QPoint& twips) const;
    // Whether the drag event's data is taken where it is; lights up a stockpile that takes it.
    bool takesDragAt(QDropEvent* event);
    void setDropHighlight(std::optional<bool> stockpile);
    // The screen rectangle a rectangle of the table in twips covers.
    QRect onScreen(const QRect& twips) const;
    // The part of a card's drawing at `place` (twips) that no card above it hides, on screen.
    QRegion shownPart(int slot, const QRect& place) const;

    const TableCards& m_table;
    const BoardLayout& m_layout;
    const CardDatabase* m_cards = nullptr;
    QString m_lowerName;
    QString m_upperName;
    DropCheck m_dropCheck;
    std::optional<bool> m_dropHighlight;
    qreal m_scale = 1.0;

    // Built once: the font, the felt, and each look a card can have at the table's scale.
    QFont m_stockpileFont;
    QPixmap m_background;
    QCache<FaceKey, QPixmap> m_faces;
    qreal m_facesRatio = 1.0;

    int m_markedSlot = 0;
    // Counts down while the ring fades.
    QTimer m_markFading;
    int m_markStepsLeft = 0;

    bool m_banding = false;
    QPoint m_bandStart;
    QRect m_band;
    // The card a left press on its face may begin to drag; 0 once it did, or after a release.
    int m_pressedSlot = 0;
};
