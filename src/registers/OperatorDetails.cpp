/*
 * Keeps the rows of one operator detail list for editing and shows them in a grid whose Enter and
 * Down keys drive entry. DetailRowsModel marks edited rows pending and writes them with
 * ChangeDetailRow or AddDetailRow inside the caller's transaction. After the commit the caller
 * calls markWritten, and after a rollback it calls forgetUncommittedKeys. DetailGrid installs
 * DetailDelegate, which ends an edit on Enter with SubmitModelCache, and the grid turns that hint
 * into the same move as a plain Enter.
 */
#include "registers/OperatorDetails.h"

#include "platform/db/DbError.h"
#include "platform/ui/ByteLimit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

using qz::db::Connection;

namespace {

// A cell's editor keeps to the column's bytes; Enter ends the edit at once, so that
// the grid moves on in the same key press.
class DetailDelegate : public QStyledItemDelegate {
public:
    DetailDelegate(const DetailList &list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        qz::ui::limitBytes(edit, m_list.columns[index.column()].bytes);
        Q_UNUSED(option);
        return edit;
    }

    // Returning true swallows the Enter, so the view does not handle the same key a second time.
    // The SubmitModelCache hint is what DetailGrid::closeEditor looks for.
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const DetailList &m_list;
};

} // namespace

DetailRowsModel::DetailRowsModel(const DetailList &list, QObject *parent) : QAbstractTableModel(parent), m_list(list) {}

void DetailRowsModel::load(Connection &conn, qint64 consulNo) {
    // The rows are read into a local vector before the reset, so a read that throws leaves the
    // shown rows untouched.
    std::vector<Row> rows;
    if (consulNo > 0) {
        for (StoredDetail &stored : ReadDetailRows(conn, m_list, consulNo)) {
            Row row;
            row.key = stored.key;
            row.version = stored.version;
            row.values = std::move(stored.values);
            rows.push_back(row);
        }
    }
    beginResetModel();
    m_rows = std::move(rows);
    // An editable list never shows zero rows: a blank row is added so there is a cell to type in.
    if (m_editable && m_rows.empty()) m_rows.push_back(blankRow());
    endResetModel();
}

void DetailRowsModel::clearRows() {
    beginResetModel();
    m_rows.clear();
    if (m_editable) m_rows.push_back(blankRow());
    endResetModel();
}

void DetailRowsModel::setEditable(bool editable) {
    m_editable = editable;
    if (editable && m_rows.empty()) clearRows();
}

int DetailRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int DetailRowsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_list.columnCount; }

QVariant DetailRowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return value(index.row(), index.column());
    return {};
}

bool DetailRowsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !m_editable) return false;
    Row &row = m_rows[size_t(index.row())];
    const QString text = value.toString();
    // Setting a cell to the text it already holds returns true without marking the row pending.
    if (row.values[index.column()] == text) return true;
    row.values[index.column()] = text;
    row.pending = true;
    emit dataChanged(index, index);
    return true;
}

QVariant DetailRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < m_list.columnCount ? QVariant(m_list.title(section)) : QVariant();
    return QVariant();
}

Qt::ItemFlags DetailRowsModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable) f |= Qt::ItemIsEditable;
    return f;
}

bool DetailRowsModel::appendRow() {
    if (!m_editable) return false;
    // Example: if the last row is new and every cell is blank, Down returns false instead of
    // adding another. A blank row with a key is a stored row the user cleared, so a new row may
    // follow it.
    if (!m_rows.empty() && isBlank(rowCount() - 1) && !isStored(rowCount() - 1)) return false;
    beginInsertRows({}, rowCount(), rowCount());
    m_rows.push_back(blankRow());
    endInsertRows();
    return true;
}

void DetailRowsModel::removeRowAt(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    if (m_editable && m_rows.empty()) appendRow();
}

bool DetailRowsModel::isBlank(int row) const {
    for (const QString &v : m_rows[size_t(row)].values)
        if (!v.trimmed().isEmpty()) return false;
    return true;
}

bool DetailRowsModel::isPending(int row) const {
    const Row &r = m_rows[size_t(row)];
    // A new row that was typed and then cleared again is pending but blank, so it is not written.
    // A stored row cleared to blank is still pending and is written as an update.
    return r.pending && (r.key > 0 || !isBlank(row));
}

bool DetailRowsModel::hasPending() const {
    for (int r = 0; r < rowCount(); ++r)
        if (isPending(r)) return true;
    return false;
}

int DetailRowsModel::storedCount() const {
    int n = 0;
    for (const Row &r : m_rows)
        if (r.key > 0) ++n;
    return n;
}

void DetailRowsModel::writeRow(Connection &conn, int row, qint64 consulNo, const QString &name) {
    Row &r = m_rows[size_t(row)];
    const OperatorDetail detail{consulNo, name, r.values};
    // A stored row is updated against the version it was read with. A false result throws DbError
    // with the list's page name and ends writePending at this row.
    if (r.key > 0) {
        if (!ChangeDetailRow(conn, m_list, r.key, r.version, detail))
            throw qz::db::DbError(QStringLiteral("%1의 자료가 다른 PC에서 삭제되었습니다.").arg(m_list.pageName()));
    } else {
        // keyUncommitted marks the key as taken in the open transaction, so forgetUncommittedKeys
        // can clear it after a rollback.
        r.key = AddDetailRow(conn, m_list, detail);
        r.keyUncommitted = true;
    }
    // The version the write left is held in written, not version, until markWritten; a rollback
    // discards it.
    r.written = qz::db::WrittenVersion(conn);
}

void DetailRowsModel::writePending(Connection &conn, qint64 consulNo, const QString &name) {
    writePending(conn, consulNo, name, consulNo, name);
}

void DetailRowsModel::writePending(Connection &conn, qint64 consulNo, const QString &name, qint64 storedFor,
                                   const QString &storedName) {
    for (int r = 0; r < rowCount(); ++r) {
        if (!isPending(r)) continue;
        // Stored rows are written under storedFor and storedName, and new rows under consulNo and
        // name. The one-operator overload passes the same values for both.
        if (isStored(r)) writeRow(conn, r, storedFor, storedName);
        else writeRow(conn, r, consulNo, name);
    }
}

void DetailRowsModel::markWritten() {
    for (Row &r : m_rows) {
        // Only keyed rows stop being pending. A blank new row was never written, so it keeps its
        // flag until the loop below removes it.
        if (r.key > 0) r.pending = false;
        if (r.written.isKnown()) r.version = r.written;
        r.written = {};
        r.keyUncommitted = false;
    }
    // Walks from the end so removals do not shift rows still to be checked, and keeps at least one
    // row. For example, rows stored, new blank, new blank become just the stored row.
    for (int r = rowCount() - 1; r >= 0; --r)
        if (!isStored(r) && isBlank(r) && rowCount() > 1) removeRowAt(r);
}

void DetailRowsModel::forgetUncommittedKeys() {
    for (Row &r : m_rows) {
        if (r.keyUncommitted) {
            // The row keeps its values and its pending flag, and key 0 makes the next writePending
            // insert it again.
            r.key = 0;
            r.keyUncommitted = false;
        }
        r.written = {};
    }
}

DetailRowsModel::Row DetailRowsModel::blankRow() const {
    Row row;
    row.values = QStringList(m_list.columnCount, QString());
    return row;
}

DetailGrid::DetailGrid(DetailRowsModel *model, QWidget *parent) : QTableView(parent), m_rows(model) {
    setModel(model);
    setItemDelegate(new DetailDelegate(model->list(), this));
    // F2 is the window's search, not "edit this cell".
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (int c = 0; c < model->list().columnCount; ++c) setColumnWidth(c, model->list().columns[c].width);
}

void DetailGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // An edit ended by Enter closes with SubmitModelCache, so the cursor then moves as it would
    // for a plain Enter on the grid.
    if (hint == QAbstractItemDelegate::SubmitModelCache) enterPressed();
}

void DetailGrid::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        enterPressed();
        event->accept();
        return;
    }
    // Down on the last row of an editable grid adds a row and moves into it in the same column.
    // When appendRow refuses, the key is still taken, so the cursor stays.
    if (key == Qt::Key_Down && event->modifiers() == Qt::NoModifier && m_rows->isEditable()
        && currentRow() == m_rows->rowCount() - 1) {
        const int column = std::max(0, currentIndex().column());
        if (m_rows->appendRow()) setCurrentIndex(m_rows->index(m_rows->rowCount() - 1, column));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DetailGrid::enterPressed() {
    const QModelIndex at = currentIndex();
    if (!at.isValid()) return;
    emit rowEntered(at.row());
    // The handler may have reloaded the rows; the cursor moves on from where it stood.
    const int row = std::min(at.row(), m_rows->rowCount() - 1);
    if (row < 0) return;
    // Wraps to the first column: with four columns, column 3 goes to 0.
    const int next = (at.column() + 1) % m_rows->columnCount();
    setCurrentIndex(m_rows->index(row, next));
}
