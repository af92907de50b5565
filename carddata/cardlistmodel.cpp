#include "carddata/cardlistmodel.h"

#include <optional>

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
}

void CardListModel::setLines(QList<CardLine> lines)
{
    beginResetModel();
    const QString search = m_steps.last().search;
    m_lines = std::move(lines);
    Step every;
    every.shown.resize(m_lines.size());
    for (int line = 0; line < every.shown.size(); ++line)
        every.shown[line] = line;
    m_steps = {every};
    if (!search.isEmpty())
        m_steps.append(narrowed(every, search));
    endResetModel();
}

void CardListModel::setTextReader(TextReader reader)
{
    m_readTexts = std::move(reader);
    m_textsRead = false;
    m_searchable.clear();
}

void CardListModel::readTexts()
{
    if (m_textsRead || !m_readTexts)
        return;
    m_textsRead = true;
    m_searchable = m_readTexts();
    for (QString& text : m_searchable)
        text = folded(text);
}

// An earlier step is taken up again as it was; a longer search grows from the step it extends.
// The view is told only when the rows shown change: most keys of a long search change nothing.
void CardListModel::setSearch(const QString& text)
{
    const QString search = folded(text.trimmed());
    if (search == m_steps.last().search)
        return;
    if (!search.isEmpty())
        readTexts();
    qsizetype kept = m_steps.size();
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
    for (int line : from.shown) {
        if (matches(line, step.words))
            step.shown.append(line);
    }
    return step;
}

bool CardListModel::matches(int line, const QStringList& words) const
{
    const CardLine& card = m_lines[line];
    const auto found = m_searchable.constFind(card.id);
    const QString searchable = found != m_searchable.constEnd() ? *found : folded(card.name);
    for (const QString& word : words) {
        if (!searchable.contains(word))
            return false;
    }
    return true;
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

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown().size())
        return {};
    return m_lines[shown()[index.row()]].name;
}

Qt::ItemFlags CardListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
