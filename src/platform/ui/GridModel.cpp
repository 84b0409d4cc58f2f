/*
 * Presents the rows of a qz::db::Query as a table for a grid view, described by a list of
 * GridColumn. m_rows maps each shown row to a query row; a negative entry stands for a group
 * heading (-1 for the first heading, -2 for the second). rebuild() fills m_rows from the filter,
 * the in-model sort and the grouping, and works out footer sums and money extremes in the same
 * pass. The key index (m_rowByKey, m_rowByQueryRow) is built on demand by ensureKeyIndex() and
 * dropped whenever m_rows is reordered. Ticks are kept by key text together with the row version
 * at tick time, so they outlast reloads while a key field is set.
 */
#include "platform/ui/GridModel.h"

#include "platform/db/DbError.h"
#include "platform/db/Formats.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

namespace qz::ui {

namespace {

// Fields that are not set here keep their GridColumn defaults.
GridColumn makeColumn(const QString &field, const QString &title, ColumnType type, int width) {
    GridColumn c;
    c.field = field;
    c.title = title;
    c.type = type;
    c.width = width;
    return c;
}

// A column with a display function sorts by its shown text, even when it holds money or integers.
bool isNumeric(const GridColumn &c) {
    return !c.display && (c.type == ColumnType::Money || c.type == ColumnType::Integer || c.type == ColumnType::Tick);
}

qint64 numericValue(const qz::db::Field &f, ColumnType t) {
    // Money cells are read through asMoney(); Integer and Tick cells are read through asInt().
    return t == ColumnType::Money ? f.asMoney() : f.asInt();
}

// The ticked keys by shown row (nullptr where a row is not ticked): found through the
// index, so that walking every row of a long list reads no key again and sorts nothing.
std::vector<const QString *> tickedByRow(const QHash<QString, qz::db::RowVersion> &ticked, const QHash<QString, int> &rowByKey,
                                        int rows) {
    // A negative row count gives an empty table.
    std::vector<const QString *> byRow(size_t(std::max(rows, 0)), nullptr);
    for (auto it = ticked.cbegin(); it != ticked.cend(); ++it) {
        const int row = rowByKey.value(it.key(), -1);
        // Keys whose row is not shown, or lies outside the table, are skipped. The pointers point
        // into the keys of ticked, so they hold only while that hash is unchanged.
        if (row >= 0 && row < rows) byRow[size_t(row)] = &it.key();
    }
    return byRow;
}

} // namespace

GridColumn GridColumn::text(const QString &field, const QString &title, int width) {
    return makeColumn(field, title, ColumnType::Text, width);
}
GridColumn GridColumn::money(const QString &field, const QString &title, int width) {
    return makeColumn(field, title, ColumnType::Money, width);
}
GridColumn GridColumn::text(const char16_t *field, const char16_t *title, int width) {
    return text(QString::fromUtf16(field), QString::fromUtf16(title), width);
}
GridColumn GridColumn::money(const char16_t *field, const char16_t *title, int width) {
    return money(QString::fromUtf16(field), QString::fromUtf16(title), width);
}
GridColumn GridColumn::integer(const QString &field, const QString &title, int width) {
    return makeColumn(field, title, ColumnType::Integer, width);
}
GridColumn GridColumn::date(const QString &field, const QString &title, int width) {
    return makeColumn(field, title, ColumnType::Date, width);
}
GridColumn GridColumn::tick(const QString &field, const QString &title, int width) {
    return makeColumn(field, title, ColumnType::Tick, width);
}

// An explicit horizontal or vertical part is kept, and only a missing part is filled. For example,
// a Money column set to AlignTop becomes AlignTop | AlignRight.
Qt::Alignment GridColumn::effectiveAlignment() const {
    Qt::Alignment a = alignment;
    if (!(a & Qt::AlignHorizontal_Mask)) {
        if (type == ColumnType::Money || type == ColumnType::Integer) a |= Qt::AlignRight;
        else if (type == ColumnType::Tick) a |= Qt::AlignHCenter;
        else a |= Qt::AlignLeft;
    }
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    return a;
}

Qt::Alignment GridColumn::effectiveFooterAlignment() const {
    Qt::Alignment a = footerAlignment;
    // Without its own horizontal alignment, a footer lines up with its column's cells.
    if (!(a & Qt::AlignHorizontal_Mask)) a |= effectiveAlignment() & Qt::AlignHorizontal_Mask;
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    return a;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() {
    // The model stops watching its query, so the query does not call back into a destroyed model.
    if (m_query) m_query->removeWatcher(this);
}

// Footer texts are rebuilt from the new columns, which drops any text given through
// setFooterText(). The sort marker is cleared because a column number may now name another field.
void GridModel::setColumns(const QList<GridColumn> &columns) {
    beginResetModel();
    m_columns = columns;
    m_footerTexts.clear();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].footer == FooterKind::Text) m_footerTexts.insert(c, m_columns[c].footerText);
    if (m_tickColumn >= m_columns.size()) m_tickColumn = -1;
    m_sortColumn = -1;
    rebuild();
    endResetModel();
    emit footersChanged();
}

int GridModel::columnOf(const QString &field) const {
    // Field names match without regard to case, and the first matching column wins.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

void GridModel::setKeyField(const QString &field) {
    beginResetModel();
    m_keyField = field;
    // Ticks are stored by the text of the old key field, so they cannot be carried over to a new
    // one.
    m_ticked.clear();
    rebuild();
    endResetModel();
}

void GridModel::setQuery(qz::db::Query *query) {
    beginResetModel();
    // The model watches the query it shows, so queryDestroyed() hears when that query ends.
    if (m_query && m_query != query) m_query->removeWatcher(this);
    m_query = query;
    if (m_query) m_query->addWatcher(this);
    rebuild();
    endResetModel();
    emit footersChanged();
}

void GridModel::queryDestroyed(qz::db::Query *query) noexcept {
    // The end of any other query is ignored.
    if (query != m_query) return;
    // The query's destructor runs: the rows are still there for whoever looks a last
    // time during the reset, and gone right after.
    beginResetModel();
    m_query = nullptr;
    rebuild();
    endResetModel();
    emit footersChanged();
}

void GridModel::reload() {
    // rebuild() drops ticks whose rows are gone, so the tick count is compared around it.
    const int ticksBefore = tickedCount();
    beginResetModel();
    rebuild();
    endResetModel();
    emit footersChanged();
    if (tickedCount() != ticksBefore) emit ticksChanged();
}

void GridModel::refresh(const std::function<void()> &reopen) {
    const int ticksBefore = tickedCount();
    // A list that shows no rows before and after the reload leaves its views as they
    // are (a repair without parts, read again with every search): a reset makes them
    // lay out their headers and current row anew for nothing.
    const bool wasEmpty = m_rows.empty();
    if (!wasEmpty) beginResetModel();
    // Nothing may read the rows while the query changes.
    m_rows.clear();
    dropKeyIndex();
    const auto finish = [&] {
        rebuild();
        if (!wasEmpty) {
            endResetModel();
        } else if (!m_rows.empty()) {
            // The views still count no rows while they hear of the reset.
            std::vector<int> rows, numbers;
            QStringList headings;
            // The new rows are set aside while beginResetModel() runs, so rowCount() still answers
            // zero, as it did before. They are put back before endResetModel().
            rows.swap(m_rows);
            numbers.swap(m_dataRowNumbers);
            headings.swap(m_groupHeadings);
            beginResetModel();
            m_rows.swap(rows);
            m_dataRowNumbers.swap(numbers);
            m_groupHeadings.swap(headings);
            endResetModel();
        }
        emit footersChanged();
        if (tickedCount() != ticksBefore) emit ticksChanged();
    };
    // If reopen() throws, finish() still rebuilds from whatever the query now holds and closes the
    // reset it opened, then the error is rethrown.
    try {
        if (reopen) reopen();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void GridModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_groupHeadings.clear();
    m_dataRowNumbers.clear();
    dropKeyIndex();
    // The sums are zeroed but keep one slot per column. m_extremes is left as it is; amountRange()
    // answers nothing while there are no rows.
    std::fill(m_sums.begin(), m_sums.end(), 0);
    endResetModel();
    emit footersChanged();
}

// A new filter takes effect at the next rebuild; the rows shown now stay until then.
void GridModel::setRowFilter(RowFilter filter) { m_filter = std::move(filter); }

void GridModel::setStyleRule(StyleRule rule) {
    m_style = std::move(rule);
    // Only the styling roles of the cells are asked for again; the rows and their text stay as
    // they are.
    if (!m_rows.empty() && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole});
    emit footersChanged();
}

// With a handler set, sort() leaves the ordering to it, and rebuild() skips the in-model sort.
void GridModel::setSortHandler(SortHandler handler) { m_sortHandler = std::move(handler); }

void GridModel::setGroupField(const QString &field, GroupCaption caption) {
    beginResetModel();
    m_groupField = field;
    m_groupCaption = std::move(caption);
    rebuild();
    endResetModel();
    emit footersChanged();
}

// Orders the shown rows by group, stably, and puts a heading row before each group. The
// group values are read once per row.
void GridModel::applyGroups() {
    // For example, query rows 0, 1 and 2 with group values "B", "A" and "B" give m_rows = [-1, 1,
    // -2, 0, 2]. The heading "A" comes first, then "B" over its two rows. m_dataRowNumbers becomes
    // [0, 1, 0, 2, 3].
    m_groupHeadings.clear();
    m_dataRowNumbers.clear();
    // Headings from an earlier grouping are removed before grouping again.
    std::erase_if(m_rows, [](int r) { return r < 0; });
    // Without grouping, m_dataRowNumbers stays empty, and dataRowNumber() falls back to the row
    // position plus one.
    if (m_groupField.isEmpty() || !m_query || !m_query->isOpen()) return;
    const int f = m_query->fieldIndex(m_groupField);
    if (f < 0) return;
    std::vector<std::pair<QString, int>> keyed;
    keyed.reserve(m_rows.size());
    // The values are trimmed, so "A " and "A" fall into one group.
    for (const int qr : m_rows) keyed.emplace_back(m_query->at(qr, f).asText().trimmed(), qr);
    // Groups come in QString order. The stable sort keeps the rows of each group in the order they
    // had before, such as the sort column's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> rows;
    rows.reserve(keyed.size() * 2);
    m_dataRowNumbers.reserve(keyed.size() * 2);
    int number = 0;
    for (size_t i = 0; i < keyed.size();) {
        size_t end = i;
        while (end < keyed.size() && keyed[end].first == keyed[i].first) ++end;
        const int group = int(m_groupHeadings.size());
        // A caption function receives the group value and the group's row count.
        m_groupHeadings.append(m_groupCaption ? m_groupCaption(keyed[i].first, int(end - i)) : keyed[i].first);
        rows.push_back(-1 - group);
        m_dataRowNumbers.push_back(0);
        for (; i < end; ++i) {
            rows.push_back(keyed[i].second);
            m_dataRowNumbers.push_back(++number);
        }
    }
    m_rows = std::move(rows);
}

bool GridModel::isGroupHeading(int row) const { return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)] < 0; }

QString GridModel::groupHeadingText(int row) const {
    return isGroupHeading(row) ? m_groupHeadings.value(-1 - m_rows[size_t(row)]) : QString();
}

// The headings are left out of the count.
int GridModel::dataRowCount() const { return int(m_rows.size()) - int(m_groupHeadings.size()); }

int GridModel::dataRowNumber(int row) const {
    if (row < 0 || row >= int(m_rows.size())) return 0;
    // Headings have the number 0, and the vertical header shows them blank.
    return m_dataRowNumbers.empty() ? row + 1 : m_dataRowNumbers[size_t(row)];
}

// Reads the query afresh: field positions, shown rows, order, sums, ticks.
void GridModel::rebuild() {
    // Every derived value is reset first, so a missing or closed query leaves an empty model with
    // zero sums.
    m_fieldIndex.assign(size_t(m_columns.size()), -1);
    m_keyIndex = -1;
    m_versionIndex = -1;
    m_rows.clear();
    m_groupHeadings.clear();
    m_dataRowNumbers.clear();
    dropKeyIndex();
    m_sums.assign(size_t(m_columns.size()), 0);
    // The extremes start at {0, 0}, so a range always includes zero. Amounts from 500 to 900 give
    // {0, 900}.
    m_extremes.assign(size_t(m_columns.size()), {0, 0});
    if (!m_query || !m_query->isOpen()) return;

    for (int c = 0; c < m_columns.size(); ++c) m_fieldIndex[size_t(c)] = m_query->fieldIndex(m_columns[c].field);
    if (!m_keyField.isEmpty()) m_keyIndex = m_query->fieldIndex(m_keyField);
    m_versionIndex = m_query->fieldIndex(qz::db::RowVersionField());

    const int n = m_query->rowCount();
    m_rows.reserve(size_t(n));
    // The filter is called with the query and each query row; rows it refuses never reach m_rows.
    for (int r = 0; r < n; ++r)
        if (!m_filter || m_filter(*m_query, r)) m_rows.push_back(r);

    if (!m_sortHandler && m_sortColumn >= 0) applySort();
    if (!m_groupField.isEmpty()) applyGroups();
    dropKeyIndex();

    // The footers' sums, and the extremes of the amounts, which give their widest text
    // for the grid to make room for. Row by row, so each row's cells are located once.
    struct Read {
        int column;
        int field;
        ColumnType type;
        bool sum;
        bool extremes;
    };
    std::vector<Read> reads;
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns[c];
        const int f = m_fieldIndex[size_t(c)];
        const bool sum = col.footer == FooterKind::Sum && f >= 0;
        // Extremes are kept only for Money columns without a display function; those cells are the
        // ones drawn through formatWon.
        const bool extremes = col.type == ColumnType::Money && !col.display && f >= 0;
        if (sum || extremes) reads.push_back({c, f, col.type, sum, extremes});
    }
    if (!reads.empty()) {
        for (const int qr : m_rows) {
            if (qr < 0) continue;   // a group's heading
            for (const Read &r : reads) {
                const qint64 value = numericValue(m_query->at(qr, r.field), r.type);
                if (r.sum) m_sums[size_t(r.column)] += value;
                if (r.extremes) {
                    auto &[low, high] = m_extremes[size_t(r.column)];
                    low = std::min(low, value);
                    high = std::max(high, value);
                }
            }
        }
    }

    if (!m_ticked.isEmpty()) {
        if (m_keyIndex < 0) {
            // Without a key a row cannot be recognised after a reload.
            m_ticked.clear();
        } else {
            // The rows still there stay ticked with the version they were ticked in.
            ensureKeyIndex();
            for (auto it = m_ticked.begin(); it != m_ticked.end();) {
                if (m_rowByKey.contains(it.key())) ++it;
                else it = m_ticked.erase(it);
            }
        }
    }
}

void GridModel::applySort() {
    // Group headings are put back by applyGroups() afterwards.
    std::erase_if(m_rows, [](int r) { return r < 0; });
    // With no column, or a column out of range, the query's own order is restored by sorting the
    // row numbers.
    if (m_sortColumn < 0 || m_sortColumn >= m_columns.size()) {
        std::sort(m_rows.begin(), m_rows.end());
        return;
    }
    const int f = m_fieldIndex[size_t(m_sortColumn)];
    // A column whose field the query lacks leaves the order unchanged.
    if (f < 0 || !m_query) return;
    const GridColumn &column = m_columns[m_sortColumn];
    const ColumnType type = column.type;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // The key tables are indexed by query row, so they are sized to the query and not to the shown
    // rows.
    const size_t n = size_t(m_query->rowCount());

    // The keys are read once per row; comparing then touches no query storage.
    std::vector<char> isNull(n, 0);
    if (isNumeric(column)) {
        std::vector<qint64> keys(n, 0);
        for (const int qr : m_rows) {
            const qz::db::Field v = m_query->at(qr, f);
            isNull[size_t(qr)] = v.isNull();
            keys[size_t(qr)] = numericValue(v, type);
        }
        auto less = [&](int a, int b) {
            // Nulls count as smallest: in ascending order they come first, and the reversed
            // comparison for descending order puts them last.
            if (isNull[size_t(a)] != isNull[size_t(b)]) return isNull[size_t(a)] > isNull[size_t(b)];
            return keys[size_t(a)] < keys[size_t(b)];
        };
        // The sort is stable in both directions, so rows with equal keys keep their current order.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    } else {
        std::vector<QString> keys(n);
        for (const int qr : m_rows) {
            const qz::db::Field v = m_query->at(qr, f);
            // With a display function, null is not treated separately; the row sorts by whatever
            // text the function gives.
            isNull[size_t(qr)] = v.isNull() && !column.display;
            keys[size_t(qr)] = column.display ? column.display(v) : v.asText();
        }
        auto less = [&](int a, int b) {
            if (isNull[size_t(a)] != isNull[size_t(b)]) return isNull[size_t(a)] > isNull[size_t(b)];
            return keys[size_t(a)] < keys[size_t(b)];
        };
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    }
}

void GridModel::sort(int column, Qt::SortOrder order) {
    // Column -1 is allowed and returns the rows to the query's order.
    if (column >= columnCount()) return;
    if (column >= 0 && !m_columns[column].sortable) return;
    const int previous = m_sortColumn;
    m_sortColumn = column;
    m_sortOrder = order;
    // The old and the new sort column's titles are repainted, because the sort column's title
    // takes m_sortTitleColor.
    if (previous >= 0) emit headerDataChanged(Qt::Horizontal, previous, previous);
    if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);

    if (m_sortHandler) {
        // The window orders the rows itself (a new statement) and reloads.
        m_sortHandler(column, order);
        emit sortChanged(column, order);
        return;
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the current cell and the selection, are remembered by query row
    // and mapped to their new positions. For example, shown rows [2, 0, 1] sorted to [0, 1, 2]
    // move an index on row 0 (query row 2) to row 2.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> queryRows;
    queryRows.reserve(size_t(before.size()));
    // A heading gives -1 here and maps to an invalid index.
    for (const QModelIndex &i : before) queryRows.push_back(queryRow(i.row()));

    applySort();
    if (!m_groupField.isEmpty()) applyGroups();
    dropKeyIndex();

    std::vector<int> newRow(m_query ? size_t(m_query->rowCount()) : 0, -1);
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r] >= 0) newRow[size_t(m_rows[r])] = int(r);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int qr = queryRows[size_t(i)];
        after.append(qr >= 0 ? index(newRow[size_t(qr)], before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit sortChanged(column, order);
}

// Only the marker is cleared; the rows keep their present order.
void GridModel::clearSortMarker() {
    const int previous = m_sortColumn;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    if (previous >= 0) emit headerDataChanged(Qt::Horizontal, previous, previous);
    emit sortChanged(-1, m_sortOrder);
}

int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

int GridModel::queryRow(int row) const {
    // -1 for a heading or for a row outside the list.
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)] >= 0 ? m_rows[size_t(row)] : -1;
}

int GridModel::rowOfQueryRow(int queryRow) const {
    ensureKeyIndex();
    // A query row that is not shown, for example because the filter refused it, gives -1.
    return queryRow >= 0 && queryRow < int(m_rowByQueryRow.size()) ? m_rowByQueryRow[size_t(queryRow)] : -1;
}

void GridModel::dropKeyIndex() {
    m_indexed = false;
    m_rowByKey.clear();
    m_rowByQueryRow.clear();
}

// Each shown row's key is read once; later look-ups touch no query storage.
void GridModel::ensureKeyIndex() const {
    if (m_indexed) return;
    // The index is built lazily and stays cached until m_rows changes.
    m_rowByKey.clear();
    m_rowByQueryRow.clear();
    // m_indexed stays false here, so the next call tries again.
    if (!m_query || !m_query->isOpen()) return;   // nothing to index; asked again once there is
    m_indexed = true;
    const int queryRows = m_query->rowCount();
    m_rowByQueryRow.assign(size_t(queryRows), -1);
    m_rowByKey.reserve(qsizetype(m_rows.size()));
    // From the last row up, so that of two rows with the same key the first shown one stays.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        const int qr = m_rows[size_t(r)];
        if (qr < 0 || qr >= queryRows) continue;
        m_rowByQueryRow[size_t(qr)] = r;
        m_rowByKey.insert(keyOfQueryRow(qr), r);
    }
}

bool GridModel::readable(int row) const {
    return m_query && m_query->isOpen() && row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)] >= 0
           && m_rows[size_t(row)] < m_query->rowCount();
}

QString GridModel::keyOfQueryRow(int queryRow) const {
    // Without a key field, the query row number serves as the key. rebuild() clears ticks when
    // there is no key, so such keys do not outlast a reload.
    if (m_keyIndex < 0) return QString::number(queryRow);
    return m_query->at(queryRow, m_keyIndex).asText().trimmed();
}

QString GridModel::key(int row) const { return readable(row) ? keyOfQueryRow(m_rows[size_t(row)]) : QString(); }

int GridModel::rowOfKey(const QString &key) const {
    if (!m_query || !m_query->isOpen()) return -1;
    ensureKeyIndex();
    // The key is trimmed to match the trimmed keys in the index.
    return m_rowByKey.value(key.trimmed(), -1);
}

// A single look-up before the index exists walks the rows instead of building the index. The first
// shown match is returned, as the index would give.
int GridModel::scanForKey(const QString &key) const {
    if (!m_query || !m_query->isOpen()) return -1;
    if (m_indexed) return rowOfKey(key);
    const QString k = key.trimmed();
    const int queryRows = m_query->rowCount();
    bool whole = false;
    const qint64 number = k.toLongLong(&whole);
    if (m_keyIndex >= 0 && whole && m_query->isExactNumeric(m_keyIndex)) {
        // A number key is compared as a number, its text read only for a match.
        for (int r = 0; r < int(m_rows.size()); ++r) {
            const int qr = m_rows[size_t(r)];
            if (qr < 0 || qr >= queryRows || m_query->at(qr, m_keyIndex).asInt() != number) continue;
            // A numeric candidate is confirmed by its text. So "0042" finds a row only if that
            // row's key text is also "0042".
            if (keyOfQueryRow(qr) == k) return r;
        }
        return -1;
    }
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const int qr = m_rows[size_t(r)];
        if (qr >= 0 && qr < queryRows && keyOfQueryRow(qr) == k) return r;
    }
    return -1;
}

int GridModel::findRow(const std::function<bool(int row)> &match, int from) const {
    // Headings and rows the query no longer holds are skipped without calling match.
    for (int r = std::max(0, from); r < rowCount(); ++r)
        if (readable(r) && match(r)) return r;
    return -1;
}

qz::db::Field GridModel::field(int row, const QString &name) const {
    // Unlike most readers here, which give an empty answer for a heading or an out-of-range row,
    // this one throws.
    if (!readable(row))
        throw qz::db::DbError(QStringLiteral("목록에 없는 행을 읽으려 했습니다."), 0, 0, QStringLiteral("grid"));
    return m_query->at(m_rows[size_t(row)], name);
}

qz::db::RowVersion GridModel::rowVersion(int row) const {
    // Without a row version field, the default version is given.
    if (!readable(row)) return {};
    return versionOfQueryRow(m_rows[size_t(row)]);
}

qz::db::RowVersion GridModel::versionOfQueryRow(int queryRow) const {
    if (m_versionIndex < 0) return {};
    return qz::db::RowVersion{m_query->at(queryRow, m_versionIndex).asInt()};
}

qz::db::Field GridModel::cell(int row, int column) const {
    if (!readable(row) || column < 0 || column >= columnCount() || m_fieldIndex[size_t(column)] < 0)
        throw qz::db::DbError(QStringLiteral("목록에 없는 행이나 항목을 읽으려 했습니다."), 0, 0, QStringLiteral("grid"));
    return m_query->at(m_rows[size_t(row)], m_fieldIndex[size_t(column)]);
}

RowValues GridModel::rowValues(int row) const {
    RowValues values;
    if (!readable(row)) return values;
    const int qr = m_rows[size_t(row)];
    // Every field of the query is included, not only the shown columns, each as text under its
    // field name.
    for (int f = 0; f < m_query->fieldCount(); ++f) values.insert(m_query->fieldName(f), m_query->at(qr, f).asText());
    return values;
}

qint64 GridModel::footerSum(int column) const {
    return column >= 0 && column < int(m_sums.size()) ? m_sums[size_t(column)] : 0;
}

QString GridModel::footerText(int column) const {
    if (column < 0 || column >= columnCount()) return QString();
    const GridColumn &c = m_columns[column];
    switch (c.footer) {
    case FooterKind::None: return QString();
    case FooterKind::Sum:
        // Integer sums show as plain numbers; money sums go through formatWon.
        return c.type == ColumnType::Integer ? QString::number(footerSum(column)) : qz::db::formatWon(footerSum(column));
    // Only data rows are counted; headings are not.
    case FooterKind::Count: return qz::db::formatWon(dataRowCount());
    case FooterKind::Text: return m_footerTexts.value(column);
    }
    return QString();
}

void GridModel::setFooterText(int column, const QString &text) {
    if (column < 0 || column >= columnCount()) return;
    m_footerTexts.insert(column, text);
    emit footersChanged();
}

CellStyle GridModel::footerStyle(int column) const {
    if (!m_style) return {};
    try {
        // FooterRow takes the place of a row number, so one rule styles both cells and footers.
        return m_style(FooterRow, column);
    } catch (...) {
        // A rule that cannot work the footer out draws it plainly.
        return {};
    }
}

CellStyle GridModel::styleOf(int row, int column) const {
    if (!m_style) return {};
    try {
        return m_style(row, column);
    } catch (...) {
        // A rule that cannot read its row draws the cell plainly.
        return {};
    }
}

void GridModel::setTickColumn(int column) {
    const int previous = m_tickColumn;
    // A column out of range turns ticking off and clears the ticks. The old and the new tick
    // column are both repainted.
    m_tickColumn = column >= 0 && column < columnCount() ? column : -1;
    if (m_tickColumn < 0 && !m_ticked.isEmpty()) {
        m_ticked.clear();
        emit ticksChanged();
    }
    if (!m_rows.empty()) {
        for (const int c : {previous, m_tickColumn})
            if (c >= 0) emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::CheckStateRole});
    }
}

bool GridModel::isTicked(int row) const {
    if (m_ticked.isEmpty() || !readable(row)) return false;
    return m_ticked.contains(keyOfQueryRow(m_rows[size_t(row)]));
}

void GridModel::setTicked(int row, bool ticked) {
    if (m_tickColumn < 0 || !readable(row)) return;
    const QString k = keyOfQueryRow(m_rows[size_t(row)]);
    // A row already in the asked state changes nothing and emits no signal.
    if (m_ticked.contains(k) == ticked) return;
    // The version stored is the row's version at the moment of ticking.
    if (ticked) m_ticked.insert(k, versionOfQueryRow(m_rows[size_t(row)]));
    else m_ticked.remove(k);
    const QModelIndex i = index(row, m_tickColumn);
    emit dataChanged(i, i, {Qt::CheckStateRole});
    emit ticksChanged();
}

void GridModel::setKeyTicked(const QString &key, bool ticked) {
    const int row = rowOfKey(key);
    if (row >= 0) setTicked(row, ticked);
}

void GridModel::tickAll(bool ticked) {
    if (m_tickColumn < 0) return;
    const qsizetype before = m_ticked.size();
    if (ticked) {
        if (m_query && m_query->isOpen()) {
            ensureKeyIndex();
            // The index holds one row per distinct shown key, so each key is ticked once. Rows
            // hidden by the filter are not ticked. Keys already ticked keep their earlier version.
            m_ticked.reserve(m_ticked.size() + m_rowByKey.size());
            for (auto it = m_rowByKey.cbegin(); it != m_rowByKey.cend(); ++it)
                if (!m_ticked.contains(it.key())) m_ticked.insert(it.key(), versionOfQueryRow(m_rows[size_t(it.value())]));
        }
    } else {
        m_ticked.clear();
    }
    if (!m_rows.empty()) emit dataChanged(index(0, m_tickColumn), index(rowCount() - 1, m_tickColumn), {Qt::CheckStateRole});
    if (m_ticked.size() != before) emit ticksChanged();
}

QStringList GridModel::setRangeTicked(int first, int last, bool ticked) {
    QStringList changed;
    if (m_tickColumn < 0 || m_rows.empty()) return changed;
    // The ends may come in either order and are clamped to the list. For example, 5 to 2 covers
    // rows 2 to 5.
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    for (int r = first; r <= last; ++r) {
        if (!readable(r)) continue;
        QString k = keyOfQueryRow(m_rows[size_t(r)]);
        if (m_ticked.contains(k) == ticked) continue;
        if (ticked) m_ticked.insert(k, versionOfQueryRow(m_rows[size_t(r)]));
        else m_ticked.remove(k);
        changed.append(std::move(k));
    }
    if (changed.isEmpty()) return changed;
    emit dataChanged(index(first, m_tickColumn), index(last, m_tickColumn), {Qt::CheckStateRole});
    emit ticksChanged();
    // The keys whose tick state actually changed, in row order.
    return changed;
}

QList<int> GridModel::tickedRows() const {
    QList<int> rows;
    if (m_ticked.isEmpty() || !m_query || !m_query->isOpen()) return rows;
    ensureKeyIndex();
    rows.reserve(m_ticked.size());
    // The ticked rows come out in shown order. Where a key repeats, only its first shown row
    // appears, because the index keeps that one.
    const std::vector<const QString *> byRow = tickedByRow(m_ticked, m_rowByKey, rowCount());
    for (int r = 0; r < int(byRow.size()); ++r)
        if (byRow[size_t(r)] && readable(r)) rows.append(r);
    return rows;
}

QList<qz::db::ShownRow> GridModel::tickedShownRows() const {
    QList<qz::db::ShownRow> shown;
    for (const int row : tickedRows()) {
        const QString k = key(row);
        // Each key is paired with the version stored when it was ticked, not the version the row
        // holds now.
        shown.append({k, m_ticked.value(k)});
    }
    return shown;
}

void GridModel::takeShownVersions() {
    // The stored versions are replaced by the rows' current ones, and tickedShownRows() reports
    // these from then on.
    for (const int row : tickedRows()) m_ticked[key(row)] = rowVersion(row);
}

QStringList GridModel::tickedKeys() const {
    QStringList keys;
    if (m_ticked.isEmpty() || !m_query || !m_query->isOpen()) return keys;
    ensureKeyIndex();
    keys.reserve(m_ticked.size());
    const std::vector<const QString *> byRow = tickedByRow(m_ticked, m_rowByKey, rowCount());
    for (int r = 0; r < int(byRow.size()); ++r)
        if (byRow[size_t(r)] && readable(r)) keys.append(*byRow[size_t(r)]);
    return keys;
}

QString GridModel::displayText(int row, int column) const {
    if (!readable(row) || column < 0 || column >= columnCount()) return QString();
    const int f = m_fieldIndex[size_t(column)];
    if (f < 0) return QString();
    const qz::db::Field v = m_query->at(m_rows[size_t(row)], f);
    // A display function, if set, decides the text; for nulls too.
    if (m_columns[column].display) return m_columns[column].display(v);
    switch (m_columns[column].type) {
    case ColumnType::Text:
    case ColumnType::Date: return v.asText();
    case ColumnType::Money: return v.isNull() ? QString() : qz::db::formatWon(v.asMoney());
    case ColumnType::Integer: return v.isNull() ? QString() : QString::number(v.asInt());
    // A Tick column shows its state as a check box, not as text.
    case ColumnType::Tick: return QString();
    }
    return QString();
}

std::optional<std::pair<qint64, qint64>> GridModel::amountRange(int column) const {
    // No range is given while the list is empty, even though the extremes may still hold older
    // values.
    if (column < 0 || column >= columnCount() || m_rows.empty() || size_t(column) >= m_extremes.size()) return std::nullopt;
    const GridColumn &c = m_columns[column];
    if (c.type != ColumnType::Money || c.display || m_fieldIndex[size_t(column)] < 0) return std::nullopt;
    return m_extremes[size_t(column)];
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
    // A heading answers only the display, alignment, background and font roles.
    if (index.isValid() && index.model() == this && isGroupHeading(index.row())) {
        // The heading's text stands in the first column; the grid spans it over the row.
        switch (role) {
        case Qt::DisplayRole: return index.column() == 0 ? groupHeadingText(index.row()) : QString();
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::BackgroundRole: return QBrush(QColor(0xE4, 0xEC, 0xF7));
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        default: return {};
        }
    }
    if (!index.isValid() || index.model() != this || !readable(index.row()) || index.column() >= columnCount()) return {};
    const int row = index.row();
    const int column = index.column();
    const GridColumn &c = m_columns[column];
    try {
        switch (role) {
        case Qt::DisplayRole: return displayText(row, column);
        case Qt::TextAlignmentRole: return QVariant::fromValue(c.effectiveAlignment());
        case Qt::CheckStateRole:
            // The tick column reads m_ticked; any other Tick column shows a nonzero field as
            // checked.
            if (column == m_tickColumn) return int(isTicked(row) ? Qt::Checked : Qt::Unchecked);
            if (c.type == ColumnType::Tick && m_fieldIndex[size_t(column)] >= 0)
                return int(cell(row, column).asInt() != 0 ? Qt::Checked : Qt::Unchecked);
            return {};
        case Qt::ForegroundRole: {
            const QColor color = styleOf(row, column).text;
            return color.isValid() ? QVariant(QBrush(color)) : QVariant();
        }
        case Qt::BackgroundRole: {
            const QColor color = styleOf(row, column).background;
            return color.isValid() ? QVariant(QBrush(color)) : QVariant();
        }
        case Qt::FontRole: {
            if (!m_style || !styleOf(row, column).bold) return {};
            QFont font;
            font.setBold(true);
            return font;
        }
        default: return {};
        }
    } catch (...) {
        // Painting must never throw into the event loop.
        return {};
    }
}

void GridModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const {
    if (index.isValid() && index.model() == this && isGroupHeading(index.row())) {
        for (QModelRoleData &rd : roleDataSpan) rd.setData(data(index, rd.role()));
        return;
    }
    const bool styled = m_style && index.isValid() && index.model() == this && readable(index.row())
                        && index.column() < columnCount();
    // The style rule is consulted once per cell for all three styling roles; data() would consult
    // it once for each role.
    const CellStyle style = styled ? styleOf(index.row(), index.column()) : CellStyle();
    for (QModelRoleData &rd : roleDataSpan) {
        switch (rd.role()) {
        case Qt::ForegroundRole:
            rd.setData(style.text.isValid() ? QVariant(QBrush(style.text)) : QVariant());
            break;
        case Qt::BackgroundRole:
            rd.setData(style.background.isValid() ? QVariant(QBrush(style.background)) : QVariant());
            break;
        case Qt::FontRole:
            if (style.bold) {
                QFont font;
                font.setBold(true);
                rd.setData(font);
            } else {
                rd.clearData();
            }
            break;
        default: rd.setData(data(index, rd.role()));
        }
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only a check change in the tick column is taken; any other edit is refused.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != m_tickColumn || !readable(index.row()))
        return false;
    setTicked(index.row(), value.toInt() == int(Qt::Checked));
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return {};
        switch (role) {
        case Qt::DisplayRole: return m_columns[section].title;
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::ForegroundRole:
            if (section == m_sortColumn && m_sortTitleColor.isValid()) return QBrush(m_sortTitleColor);
            return {};
        default: return {};
        }
    }
    if (section < 0 || section >= rowCount()) return {};
    // The vertical header numbers the data rows only and stays blank beside headings.
    if (role == Qt::DisplayRole) return isGroupHeading(section) ? QVariant() : QVariant(dataRowNumber(section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A heading row is not checkable, even in the tick column.
    if (index.column() == m_tickColumn && !isGroupHeading(index.row())) f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace qz::ui
