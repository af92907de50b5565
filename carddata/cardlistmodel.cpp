#include "carddata/cardlistmodel.h"

CardListModel::CardListModel(QObject* parent) : QAbstractListModel(parent) {}

void CardListModel::setLines(QList<CardLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    if (m_words.isEmpty()) {
        m_shown = everyLine();
    } else {
        m_shown.clear();
        for (int line = 0; line < m_lines.size(); ++line) {
            if (matches(line))
                m_shown.append(line);
        }
    }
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
    if (m_textsRead)
        return;
    m_textsRead = true;
    const QHash<qint16, QString> texts = m_readTexts ? m_readTexts() : QHash<qint16, QString>();
    m_searchable.reserve(texts.size());
    for (auto text = texts.constBegin(); text != texts.constEnd(); ++text)
        m_searchable.insert(text.key(), text.value().toCaseFolded());
}

void CardListModel::setSearch(const QString& text)
{
    const QString search = text.trimmed().toCaseFolded();
    if (search == m_search)
        return;
    // A search that only grows at its end can show no card the one before it hid.
    const bool narrower = !m_search.isEmpty() && search.startsWith(m_search);
    m_search = search;
    m_words = search.split(u' ', Qt::SkipEmptyParts);
    if (!m_words.isEmpty())
        readTexts();
    const QList<int> candidates = narrower ? m_shown : everyLine();
    beginResetModel();
    narrow(candidates);
    endResetModel();
}

bool CardListModel::matches(int line) const
{
    const CardLine& card = m_lines[line];
    const auto found = m_searchable.constFind(card.id);
    const QString searchable = found != m_searchable.constEnd() ? *found : card.name.toCaseFolded();
    for (const QString& word : m_words) {
        if (!searchable.contains(word))
            return false;
    }
    return true;
}

void CardListModel::narrow(const QList<int>& candidates)
{
    if (m_words.isEmpty()) {
        m_shown = candidates;
        return;
    }
    m_shown.clear();
    for (int line : candidates) {
        if (matches(line))
            m_shown.append(line);
    }
}

QList<int> CardListModel::everyLine() const
{
    QList<int> lines(m_lines.size());
    for (int line = 0; line < lines.size(); ++line)
        lines[line] = line;
    return lines;
}

qint16 CardListModel::id(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_lines[m_shown[row]].id : 0;
}

QList<qint16> CardListModel::ids() const
{
    QList<qint16> result;
    result.reserve(m_shown.size());
    for (int line : m_shown)
        result.append(m_lines[line].id);
    return result;
}

int CardListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown.size())
        return {};
    return m_lines[m_shown[index.row()]].name;
}

Qt::ItemFlags CardListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
