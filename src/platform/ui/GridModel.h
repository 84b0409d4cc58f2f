#pragma once

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qz::ui {

enum class ColumnType {
    Text,      // the field's text as stored
    Money,     // whole won, shown "#,0"
    Integer,   // a plain whole number
    Date,      // "YYYY-MM-DD" text (or a DATE column); sorts by its text
    Tick,      // a 1/0 flag shown as a read-only check box
};

enum class FooterKind { None, Sum, Count, Text };

// One column of a grid: which field of the query it shows and how. Build them
// with the named constructors and chain the rest:
//   GridColumn::money(QStringLiteral("REQKEUM"), QStringLiteral("청구금액"), 90).sum()
struct GridColumn {
    QString field;                   // field name in the query, any letter case
    QString title;
    ColumnType type = ColumnType::Text;
    int width = 80;                  // pixels
    Qt::Alignment alignment;         // none given: numbers right, ticks centred, the rest left
    FooterKind footer = FooterKind::None;
    QString footerText;              // for FooterKind::Text; GridModel::setFooterText changes it later
    Qt::Alignment footerAlignment;   // none given: the column's own
    bool sortable = true;
    bool hidden = false;
    // Widens to its widest value and footer at each load (never narrower than `width`),
    // for values whose length varies widely (part numbers of 5 to 20 digits). Amount
    // columns do so by themselves.
    bool fit = false;
    // Shows the field through this function instead of by its type (a mask, a
    // word for an empty flag); the column then sorts by what it shows.
    std::function<QString(const qz::db::Field &)> display;

    static GridColumn text(const QString &field, const QString &title, int width = 80);
    static GridColumn money(const QString &field, const QString &title, int width = 90);
    static GridColumn integer(const QString &field, const QString &title, int width = 70);
    static GridColumn date(const QString &field, const QString &title, int width = 82);
    static GridColumn tick(const QString &field, const QString &title, int width = 40);
    // The same for names held as UTF-16 literals (u"CARNO"), as column tables hold them.
    static GridColumn text(const char16_t *field, const char16_t *title, int width = 80);
    static GridColumn money(const char16_t *field, const char16_t *title, int width = 90);

    GridColumn &sum() { footer = FooterKind::Sum; return *this; }
    GridColumn &count() { footer = FooterKind::Count; return *this; }
    GridColumn &footerLabel(const QString &text, Qt::Alignment a = Qt::AlignCenter) {
        footer = FooterKind::Text;
        footerText = text;
        footerAlignment = a;
        return *this;
    }
    GridColumn &align(Qt::Alignment a) { alignment = a; return *this; }
    GridColumn &noSort() { sortable = false; return *this; }
    GridColumn &hide() { hidden = true; return *this; }
    GridColumn &fitted() { fit = true; return *this; }
    GridColumn &shownAs(std::function<QString(const qz::db::Field &)> f) {
        display = std::move(f);
        return *this;
    }

    Qt::Alignment effectiveAlignment() const;
    Qt::Alignment effectiveFooterAlignment() const;
};

// How one cell is drawn; colours left invalid keep the grid's own. A style rule
// is also asked for the footer cells, with row == GridModel::FooterRow.
struct CellStyle {
    QColor text;
    QColor background;
    bool bold = false;
};

// The values of one row as texts, by field name (any letter case). A pick list
// hands the chosen row over in this form, since its query closes afterwards.
class RowValues {
public:
    QString text(const QString &field) const { return m_values.value(field.toUpper()); }
    bool contains(const QString &field) const { return m_values.contains(field.toUpper()); }
    void insert(const QString &field, const QString &text) { m_values.insert(field.toUpper(), text); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QString> m_values;
};

// The one table model of the program's grids: the rows of a qz::db::Query shown
// through typed column descriptors. The rows stay in the query's compact storage;
// the model keeps only the order in which it shows them, the footer sums over
// all of them, and the ticked rows by their key.
//
// The query belongs to the window. Reopen it through refresh(), or call reload()
// right after reopening it, so that the model never reads rows that went away.
// Whichever of the two goes away first, the model lets go of the query by itself
// (a window never detaches it by hand).
//
// Rows are found by key through an index built once per load and sort, so that
// ticking, locating and walking the ticked rows cost the same for 60,000 rows as
// for 60.
class GridModel : public QAbstractTableModel, private qz::db::QueryWatcher {
    Q_OBJECT
public:
    static constexpr int FooterRow = -1;
    using StyleRule = std::function<CellStyle(int row, int column)>;
    // Which query rows the model shows (all when none is set).
    using RowFilter = std::function<bool(const qz::db::Query &query, int queryRow)>;
    // Sorting done by the window (a new ORDER BY) instead of in place.
    using SortHandler = std::function<void(int column, Qt::SortOrder order)>;
    // The text of a group's heading row from the group's value and its number of rows.
    using GroupCaption = std::function<QString(const QString &value, int rows)>;

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int column) const { return m_columns.at(column); }
    int columnOf(const QString &field) const;   // -1 when no column shows the field

    // The field whose value names a row (ID, CUSTNO ...). Ticks, locating and
    // keeping the current row across a reload go by it.
    void setKeyField(const QString &field);
    QString keyField() const { return m_keyField; }

    // Shows the rows of the query (open or not). The model does not own it; when
    // the query is destroyed the model shows no rows and holds no query.
    void setQuery(qz::db::Query *query);
    qz::db::Query *query() const { return m_query; }

    // Re-reads the query after it was reopened: footers, sort order and ticks are
    // brought up to date; ticks of keys that are gone are dropped.
    void reload();
    // Runs `reopen` (close, set the statement, open ...) inside a model reset, so
    // that no view reads the query while it changes. Its exceptions pass on, after
    // the model has caught up with what the query then holds.
    void refresh(const std::function<void()> &reopen);
    // Shows no rows (the window is about to close or replace the query).
    void clear();

    void setRowFilter(RowFilter filter);      // takes effect at the next reload()
    void setStyleRule(StyleRule rule);
    void setSortHandler(SortHandler handler);

    // ---- groups under heading rows ----
    // Rows with the same value of `field` (its text, without the blanks around it) are shown
    // together under a heading row of their own: the groups in the order of their values, the
    // rows of a group in the list's order (a sort orders them within their group). A heading
    // row has no query row, key, tick or field: queryRow() is -1, key() empty, field() and
    // cell() throw, displayText() is empty; its text is groupHeadingText() (the caption's, by
    // default the value). Row numbers count the other rows only. An empty field shows no groups.
    void setGroupField(const QString &field, GroupCaption caption = {});
    QString groupField() const { return m_groupField; }
    bool isGroupHeading(int row) const;
    QString groupHeadingText(int row) const;  // empty for a row that is no heading
    int dataRowCount() const;                 // the rows that are not headings
    // The number of a row among the rows that are not headings (1 for the first), 0 for a heading.
    int dataRowNumber(int row) const;

    // ---- rows ----
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    int queryRow(int row) const;              // -1 when out of range
    int rowOfQueryRow(int queryRow) const;    // -1 when the row is not shown
    QString key(int row) const;               // trimmed text of the key field
    // The first shown row with the key (trimmed), -1 when absent; constant time.
    int rowOfKey(const QString &key) const;
    // The same without building the index when there is none yet: for a single
    // look-up after a load (the current row kept), where a list of another day
    // would otherwise read and index every key for a row that is not there.
    int scanForKey(const QString &key) const;
    // The first row from `from` on for which `match` holds, or -1.
    int findRow(const std::function<bool(int row)> &match, int from = 0) const;
    // Any field of a shown row, whether a column shows it or not.
    qz::db::Field field(int row, const QString &name) const;
    // The version of a shown row as its statement read it (qz::db::RowVersionSelect):
    // what a window keeps when it loads the row for editing. Not known for a heading,
    // a row out of range or a statement that did not read it.
    qz::db::RowVersion rowVersion(int row) const;
    // The field that grid column `column` shows, for the row.
    qz::db::Field cell(int row, int column) const;
    RowValues rowValues(int row) const;

    // ---- footer ----
    qint64 footerSum(int column) const;       // sums kept over every shown row
    QString footerText(int column) const;     // as the footer shows it
    void setFooterText(int column, const QString &text);
    CellStyle footerStyle(int column) const;

    // ---- ticked rows (needs a key field to survive reloads) ----
    // A tick keeps the row as the user saw it: the version the list showed when the
    // user ticked it is what a delete of the ticked rows claims (tickedShownRows), so
    // that it never deletes a row another PC changed since. A reload the user did not
    // ask for (a table watch's refresh, a reconnect, a window's own reload after its
    // save) keeps each ticked row's tick and that version, whatever the row shows now;
    // only a new tick or takeShownVersions (a search the user asked for) moves it. A row
    // this program wrote since (the user's own save or marking) is no other PC's change:
    // the claim itself lets it pass (qz::db::ClaimShownRows).
    // The column whose cells carry the row's check box; -1 turns ticking off.
    void setTickColumn(int column);
    int tickColumn() const { return m_tickColumn; }
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    bool isKeyTicked(const QString &key) const { return m_ticked.contains(key); }
    void setKeyTicked(const QString &key, bool ticked);
    // Rows ticked already keep the version they were ticked in.
    void tickAll(bool ticked);
    // Ticks (or unticks) the rows from `first` to `last`, either way round, with one
    // change signal; returns the keys whose tick changed.
    QStringList setRangeTicked(int first, int last, bool ticked);
    int tickedCount() const { return int(m_ticked.size()); }
    QStringList tickedKeys() const;           // in the order the rows are shown
    QList<int> tickedRows() const;            // likewise; what a window walks to act on the ticked rows
    // Likewise, each with the version the user saw it in (see above): what a delete of
    // the ticked rows claims, so that it never deletes a row another PC changed since
    // (keys as text).
    QList<qz::db::ShownRow> tickedShownRows() const;
    // The ticked rows take the versions the list shows now: the user searched and
    // sees them (the window's search button and F2, not a reload of its own).
    void takeShownVersions();

    // ---- sorting ----
    // Stable; money and numbers by value, text and dates by their text; NULL first.
    // column -1 returns to the query's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Forgets the sort marker without reordering (after the window ran a new search).
    void clearSortMarker();
    void setSortTitleColor(const QColor &color) { m_sortTitleColor = color; }

    // ---- QAbstractItemModel ----
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // What a view asks for one cell at a time: the style rule runs once per cell.
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString displayText(int row, int column) const;
    // The smallest and largest amount an amount column shows over all its rows (their
    // texts are its widest); nothing for other columns and when no rows are shown.
    std::optional<std::pair<qint64, qint64>> amountRange(int column) const;

signals:
    void ticksChanged();
    void footersChanged();
    void sortChanged(int column, Qt::SortOrder order);

private:
    void queryDestroyed(qz::db::Query *query) noexcept override;
    void rebuild();
    void applySort();
    void dropKeyIndex();
    void ensureKeyIndex() const;
    bool readable(int row) const;
    QString keyOfQueryRow(int queryRow) const;
    qz::db::RowVersion versionOfQueryRow(int queryRow) const;
    CellStyle styleOf(int row, int column) const;
    void applyGroups();

    QList<GridColumn> m_columns;
    std::vector<int> m_fieldIndex;     // query field of each column, -1 when absent
    QString m_keyField;
    int m_keyIndex = -1;
    qz::db::Query *m_query = nullptr;
    std::vector<int> m_rows;           // query row of each shown row; -1 - n for the heading of group n
    std::vector<qint64> m_sums;        // per column
    std::vector<std::pair<qint64, qint64>> m_extremes;   // per amount column: the smallest and largest shown
    QHash<int, QString> m_footerTexts;
    int m_versionIndex = -1;           // the query's field of the row version, -1 when absent
    // Each ticked key with the version the user saw the row in (see tickedShownRows).
    QHash<QString, qz::db::RowVersion> m_ticked;
    // Built on first use after each load and sort (see ensureKeyIndex).
    mutable QHash<QString, int> m_rowByKey;          // first shown row of each key
    mutable std::vector<int> m_rowByQueryRow;        // shown row of each query row, -1 when not shown
    mutable bool m_indexed = false;
    int m_tickColumn = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QColor m_sortTitleColor;
    RowFilter m_filter;
    StyleRule m_style;
    SortHandler m_sortHandler;
    QString m_groupField;
    GroupCaption m_groupCaption;
    QStringList m_groupHeadings;       // heading text of each group
    std::vector<int> m_dataRowNumbers; // by shown row, while there are groups
};

} // namespace qz::ui
