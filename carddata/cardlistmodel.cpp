#include "carddata/cardlistmodel.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Card names and texts are nearly all plain ASCII, which folds by itself far quicker than
// through the Unicode tables; the rest folds the long way. Both agree with a folded search.
QString folded(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    const QChar* from = text.constData();
    QChar* to = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i].unicode();
        if (c >= 0x80)
            return text.toCaseFolded();
        to[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return result;
}

} // namespace

CardListModel::CardListModel(QObject* parent) : QAbstractListModel(parent)
{
    m_steps.append(Step());
    // No wait between parts: each comes after whatever else the event loop has to do.
    m_readAhead.setInterval(0);
    connect(&m_readAhead, &QTimer::timeout, this, &CardListModel::readPartAhead);
}

void CardListModel::setLines(QList<CardLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    rebuildSteps();
    endResetModel();
}

void CardListModel::rebuildSteps()
{
    const QString search = m_steps.last().search;
    Step every;
    every.shown = sortedLines();
    m_steps = {every};
    if (!search.isEmpty())
        m_steps.append(narrowed(every, search));
}

void CardListModel::setColumnReader(ColumnReader reader)
{
    m_readColumns = std::move(reader);
    m_allColumnsRead = false;
    m_columns.clear();
}

const CardListModel::Columns* CardListModel::columnsOf(int row) const
{
    if (!m_readColumns)
        return nullptr;
    const qint16 card = id(row);
    if (!m_columns.contains(card)) {
        // One read for the rows a view shows at once, not one for each row.
        constexpr int screenful = 64;
        QList<qint16> wanted;
        for (int next = row; next < std::min(row + screenful, rowCount()); ++next) {
            if (!m_columns.contains(id(next)))
                wanted.append(id(next));
        }
        for (qint16 each : std::as_const(wanted))
            m_columns.insert(each, Columns());
        for (Card& read : m_readColumns(wanted))
            m_columns.insert(read.id, Columns{true, std::move(read.mainType), read.cost,
                                              std::move(read.expansion)});
    }
    return &*m_columns.constFind(card);
}

void CardListModel::readAllColumns()
{
    if (m_allColumnsRead || !m_readColumns)
        return;
    m_allColumnsRead = true;
    QList<Card> cards = m_readColumns({});
    m_columns.reserve(cards.size());
    for (Card& card : cards)
        m_columns.insert(
            card.id, Columns{true, std::move(card.mainType), card.cost, std::move(card.expansion)});
}

void CardListModel::sort(int column, Qt::SortOrder order)
{
    if (column >= ColumnCount)
        column = -1;
    if (column > NameColumn)
        readAllColumns();
    emit layoutAboutToBeChanged();
    m_sortColumn = column;
    m_sortOrder = order;
    // Rows in view are kept in hand through the change: the current and the selected cards
    // stay so.
    const QModelIndexList before = persistentIndexList();
    QList<qint16> beforeIds;
    beforeIds.reserve(before.size());
    for (const QModelIndex& index : before)
        beforeIds.append(id(index.row()));
    rebuildSteps();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = this->row(beforeIds[i]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// Names compare without regard to case; a card the keys do not hold sorts after the others,
// and the other way round before them. Each line's key is made once, not at each comparison.
QList<int> CardListModel::sortedLines() const
{
    QList<int> order(m_lines.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_sortColumn < 0)
        return order;
    struct Key
    {
        bool known = false;
        int cost = 0;
        QString text;
        QString name;
    };
    std::vector<Key> keys(m_lines.size());
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        Key& key = keys[line];
        key.name = folded(m_lines[line].name);
        if (m_sortColumn == NameColumn)
            continue;
        const auto found = m_columns.constFind(m_lines[line].id);
        key.known = found != m_columns.constEnd() && found->known;
        if (!key.known)
            continue;
        if (m_sortColumn == CostColumn)
            key.cost = found->cost;
        else if (m_sortColumn == TypeColumn)
            key.text = folded(found->mainType);
        else if (m_sortColumn == ExpansionColumn)
            key.text = folded(found->expansion);
    }
    const bool byName = m_sortColumn == NameColumn;
    const auto less = [&keys, byName](int a, int b) {
        const Key& first = keys[a];
        const Key& second = keys[b];
        if (!byName) {
            if (first.known != second.known)
                return first.known;
            if (first.cost != second.cost)
                return first.cost < second.cost;
            if (const int text = QString::compare(first.text, second.text); text != 0)
                return text < 0;
        }
        return first.name < second.name;
    };
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&less](int a, int b) { return less(b, a); });
    return order;
}

void CardListModel::setTextReader(TextReader reader)
{
    m_readAhead.stop();
    m_readTexts = std::move(reader);
    m_textsRead = false;
    m_searchable.clear();
    searchAgain();
}

void CardListModel::readTextsAhead()
{
    if (!m_textsRead && m_readTexts)
        m_readAhead.start();
}

bool CardListModel::readPart()
{
    const QHash<qint16, QString> part = m_readTexts();
    if (part.isEmpty())
        return false;
    if (m_searchable.empty())
        m_searchable.resize(std::numeric_limits<quint16>::max() + 1);
    for (auto text = part.constBegin(); text != part.constEnd(); ++text)
        m_searchable[quint16(text.key())] = folded(text.value());
    return true;
}

void CardListModel::readPartAhead()
{
    if (readPart())
        return;
    m_readAhead.stop();
    m_textsRead = true;
    searchAgain();
    emit textsRead();
}

// The steps kept were narrowed over fewer texts: only the first, every line, still holds.
void CardListModel::searchAgain()
{
    const QString search = m_steps.last().search;
    if (search.isEmpty())
        return;
    Step again = narrowed(m_steps.first(), search);
    const bool changed = again.shown != shown();
    if (changed)
        beginResetModel();
    m_steps = {m_steps.first(), std::move(again)};
    if (changed)
        endResetModel();
}

// An earlier step is taken up again as it was; a longer search grows from the step it extends.
// The view is told only when the rows shown change: most keys of a long search change nothing.
void CardListModel::setSearch(const QString& text)
{
    const QString search = folded(text.trimmed());
    if (search == m_steps.last().search)
        return;
    // A search before any text is in waits for one part, no more; the steps it would grow
    // from were narrowed over no text at all. The end of the texts is left for the reading
    // ahead to find, and to say.
    bool stale = false;
    if (!search.isEmpty() && !m_textsRead && m_readTexts && m_searchable.empty()) {
        stale = readPart();
        readTextsAhead();
    }
    qsizetype kept = stale ? 1 : m_steps.size();
    while (!search.startsWith(m_steps[kept - 1].search))
        --kept;
    std::optional<Step> added;
    if (search != m_steps[kept - 1].search)
        added = narrowed(m_steps[kept - 1], search);
    const bool changed = (added ? added->shown : m_steps[kept - 1].shown) != shown();
    if (changed)
        beginResetModel();
    m_steps.resize(kept);
    if (added)
        m_steps.append(std::move(*added));
    if (changed)
        endResetModel();
}

CardListModel::Step CardListModel::narrowed(const Step& from, const QString& search) const
{
    Step step{search, search.split(u' ', Qt::SkipEmptyParts), {}};
    QStringList unchecked;
    for (const QString& word : std::as_const(step.words)) {
        if (!from.words.contains(word))
            unchecked.append(word);
    }
    for (int line : from.shown) {
        if (matches(line, unchecked))
            step.shown.append(line);
    }
    return step;
}

bool CardListModel::matches(int line, const QStringList& words) const
{
    const CardLine& card = m_lines[line];
    const QString* text = m_searchable.empty() ? nullptr : &m_searchable[quint16(card.id)];
    if (!text || text->isNull()) {
        // A card whose text is not read yet, or that has none, by its name. Case-insensitive
        // comparing folds as `folded` does, without a folded copy of each name.
        return std::all_of(words.cbegin(), words.cend(), [&card](const QString& word) {
            return card.name.contains(word, Qt::CaseInsensitive);
        });
    }
    return std::all_of(words.cbegin(), words.cend(),
                       [text](const QString& word) { return text->contains(word); });
}

qint16 CardListModel::id(int row) const
{
    return row >= 0 && row < shown().size() ? m_lines[shown()[row]].id : 0;
}

int CardListModel::row(qint16 id) const
{
    const QList<int>& rows = shown();
    for (int row = 0; row < rows.size(); ++row) {
        if (m_lines[rows[row]].id == id)
            return row;
    }
    return -1;
}

QList<qint16> CardListModel::ids() const
{
    QList<qint16> result;
    result.reserve(shown().size());
    for (int line : shown())
        result.append(m_lines[line].id);
    return result;
}

int CardListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown().size());
}

int CardListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown().size())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == CostColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const CardLine& line = m_lines[shown()[index.row()]];
    if (index.column() == NameColumn)
        return line.name;
    const Columns* card = columnsOf(index.row());
    if (!card || !card->known)
        return {};
    switch (index.column()) {
    case TypeColumn:
        return card->mainType;
    case CostColumn:
        // A card without a cost shows none.
        return card->cost < 0 ? QVariant() : QVariant(card->cost);
    case ExpansionColumn:
        return card->expansion;
    default:
        return {};
    }
}

QVariant CardListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractListModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("Name");
    case TypeColumn:
        return QStringLiteral("Type");
    case CostColumn:
        return QStringLiteral("Cost");
    case ExpansionColumn:
        return QStringLiteral("Expansion");
    default:
        return {};
    }
}

Qt::ItemFlags CardListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
