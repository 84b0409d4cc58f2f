/*
 * QueryRows forwards the cursor moves, field lookup and position to the wrapped query and guards
 * value reads against bad indexes and the end of the rows. TableRows keeps its rows as value lists
 * that may be shorter than the field list, and its reads and writes check the row and field first.
 */
#include "platform/report/RowSource.h"

#include "platform/db/Query.h"

namespace qz::report {

void QueryRows::first() { m_q.first(); }
void QueryRows::next() { m_q.next(); }
bool QueryRows::eof() const { return m_q.eof(); }
int QueryRows::fieldIndex(const QString &name) const { return m_q.fieldIndex(name); }

QVariant QueryRows::value(int field) const {
    // A field index out of range, or reading past the last row, gives a null value rather than
    // reaching the query.
    if (field < 0 || field >= m_q.fieldCount() || m_q.eof()) return QVariant();
    return m_q.field(field).asVariant();
}

int QueryRows::position() const { return m_q.recNo(); }
void QueryRows::setPosition(int row) { m_q.setRecNo(row); }
int QueryRows::count() const { return m_q.rowCount(); }

QVariant TableRows::at(int row, int field) const {
    // Out-of-range rows, negative fields and fields past a short row's end all read as null.
    if (row < 0 || row >= count() || field < 0) return QVariant();
    const QVariantList &values = m_rows[size_t(row)];
    return field < values.size() ? values[field] : QVariant();
}

void TableRows::setValue(int row, int field, const QVariant &value) {
    if (row < 0 || row >= count() || field < 0) return;
    QVariantList &values = m_rows[size_t(row)];
    while (values.size() <= field) values.append(QVariant());
    values[field] = value;
}

int TableRows::fieldIndex(const QString &name) const {
    // A linear scan; if two fields differ only in case, the first one wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace qz::report
