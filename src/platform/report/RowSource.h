#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qz::db {
class Query;
}

namespace qz::report {

// The rows a report prints, one after another. Forms hand the engine a query adapter, a table
// they filled in memory, or a source of their own (a counter over a list, checked grid rows).
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // Fields by name, case-insensitive; -1 when the source has no such field.
    virtual int fieldIndex(const QString &name) const = 0;
    // A value of the current row; a null QVariant for NULL or a bad index.
    virtual QVariant value(int field) const = 0;

    // Random access lets group footers read the last row of their group. Sources that can
    // only go forward keep the defaults, and footers then see the row after the group.
    virtual int position() const { return -1; }
    virtual void setPosition(int) {}
    // Number of rows, or -1 when unknown in advance.
    virtual int count() const { return -1; }
};

// The rows of an open query. The report moves the query's current row, as printing did with
// the original datasets; it is left at its end.
class QueryRows : public RowSource {
public:
    explicit QueryRows(qz::db::Query &query) : m_q(query) {}

    void first() override;
    void next() override;
    bool eof() const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int field) const override;
    int position() const override;
    void setPosition(int row) override;
    int count() const override;

private:
    qz::db::Query &m_q;
};

// Rows kept in memory: summaries a window computes, checked grid rows, test data.
class TableRows : public RowSource {
public:
    TableRows() = default;
    explicit TableRows(QStringList fields) : m_fields(std::move(fields)) {}

    void setFields(const QStringList &fields) { m_fields = fields; }
    const QStringList &fields() const { return m_fields; }
    // Values in field order; missing trailing values read as NULL.
    void append(QVariantList row) { m_rows.push_back(std::move(row)); }
    void clear() { m_rows.clear(); m_pos = 0; }
    QVariant at(int row, int field) const;
    void setValue(int row, int field, const QVariant &value);

    void first() override { m_pos = 0; }
    void next() override { if (m_pos < count()) ++m_pos; }
    bool eof() const override { return m_pos >= count(); }
    int fieldIndex(const QString &name) const override;
    QVariant value(int field) const override { return at(m_pos, field); }
    int position() const override { return m_pos; }
    void setPosition(int row) override { m_pos = qBound(0, row, count()); }
    int count() const override { return int(m_rows.size()); }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
};

} // namespace qz::report
