#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowVersion.h"
#include "data/registers/OperatorRecords.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <vector>

// The rows of one detail list while the user edits them. Rows read from the table
// carry their key and their state as read (what a change or delete of the row is
// checked against); rows typed since carry none until they are written. A row that
// was changed and not yet written is pending; blank new rows are never written.
class DetailRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DetailRowsModel(const DetailList &list, QObject *parent = nullptr);

    const DetailList &list() const { return m_list; }

    // The operator's rows, read from the table; none for 0 (an operator being added).
    void load(qz::db::Connection &conn, qint64 consulNo);
    // No rows at all (nothing read, nothing typed).
    void clearRows();

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A blank row at the end (Down on the last row); false when the last row is blank already.
    bool appendRow();
    void removeRowAt(int row);

    QString value(int row, int column) const { return m_rows[size_t(row)].values.value(column); }
    qint64 key(int row) const { return m_rows[size_t(row)].key; }   // 0: not stored yet
    qz::db::RowVersion version(int row) const { return m_rows[size_t(row)].version; }
    bool isStored(int row) const { return key(row) > 0; }
    bool isBlank(int row) const;
    bool isPending(int row) const;
    bool hasPending() const;
    // Rows read from the table (what an export and a delete count).
    int storedCount() const;

    // Writes the row (insert, or update by its key over the row as it was read) for the
    // operator, in the connection's open transaction; an insert takes the key the table
    // gives it. The caller marks it written once the transaction committed.
    void writeRow(qz::db::Connection &conn, int row, qint64 consulNo, const QString &name);
    // Every pending row, in order; stops at the first failure.
    void writePending(qz::db::Connection &conn, qint64 consulNo, const QString &name);
    // The same, but the rows already stored stay with `storedFor` (the operator they
    // were read for); only the rows typed new go to `consulNo`.
    void writePending(qz::db::Connection &conn, qint64 consulNo, const QString &name, qint64 storedFor,
                      const QString &storedName);
    // After the commit: what was written is no longer pending, and stands in the state
    // the write gave it. Blank new rows go.
    void markWritten();
    // After a rollback: keys the inserts took are forgotten again (the rows stay pending,
    // in the state they were read).
    void forgetUncommittedKeys();

private:
    struct Row {
        qint64 key = 0;
        QStringList values;
        bool pending = false;
        bool keyUncommitted = false;
        qz::db::RowVersion version;    // as read, or as this model's last committed write left it
        qz::db::RowVersion written;    // what the write in the open transaction gives it
    };
    Row blankRow() const;
    const DetailList &m_list;
    std::vector<Row> m_rows;
    bool m_editable = true;
};

// The grid of one detail list: typing edits a cell (limited to its column's bytes);
// Enter reports the row (rowEntered) and moves to the next column, from the last
// back to the first; Down on the last row adds a blank row.
class DetailGrid : public QTableView {
    Q_OBJECT
public:
    DetailGrid(DetailRowsModel *model, QWidget *parent = nullptr);

    DetailRowsModel *rows() const { return m_rows; }
    int currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

signals:
    void rowEntered(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void enterPressed();

    DetailRowsModel *m_rows;
    bool m_enterFromEditor = false;
};
