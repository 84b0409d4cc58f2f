#pragma once

#include "platform/db/Query.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QLineEdit;
class QWidget;

namespace qz::ui {

// Shows a value read from a row in `edit` as setText() does (the selection gone, the
// caret at the end, not modified), but leaves a text that is already there alone:
// a list reloaded on the same current row loads the same values again, and Qt lays
// every text it is given out anew. Only the undo history of such a field is kept.
void showText(QLineEdit *edit, const QString &text);

// One text field of a register window: the window's member that holds the edit,
// its object name, the table column it shows (the record module writes it), its
// label and the column's width in CP949 bytes.
template <class Window>
struct ColumnField {
    QLineEdit *Window::*edit;
    const char16_t *objectName;
    const char16_t *column;
    const char16_t *label;
    int bytes;
};

// The work on a register's text fields that every such window repeats: the edits
// made with their names and byte limits, emptied, filled from a row, and their texts
// handed on. The window keeps its table of fields and lays them out:
//
//   const qz::ui::ColumnField<TFmFirmRegister> kFields[] = {
//       {&TFmFirmRegister::KeraeEdit, u"KeraeEdit", u"CARNO", u"%1명", 30},
//       {&TFmFirmRegister::EdOfficeTel, u"EdOfficeTel", u"TEL", u"전화번호", 20}, ...};
//
//   m_fields = qz::ui::ColumnFields::of(this, kFields);
//   m_fields.build(this, [&](int i, const QString &label, QLineEdit *edit) { ...add both to a layout... });
//   m_fields.clear();
//   m_fields.load([&](const QString &column) { return GridUpChe->model()->field(row, column); });
//
// The kit builds no statement: a save hands the values to the record module of the
// window's subsystem, which writes them.
// Fields are kept in the table's order, which is the order Enter walks them.
class ColumnFields {
public:
    ColumnFields() = default;

    template <class Window, std::size_t N>
    static ColumnFields of(Window *window, const ColumnField<Window> (&table)[N]) {
        ColumnFields f;
        for (const ColumnField<Window> &e : table) {
            QLineEdit *Window::*member = e.edit;
            f.m_fields.push_back({QString::fromUtf16(e.objectName), QString::fromUtf16(e.column),
                                  QString::fromUtf16(e.label), e.bytes,
                                  [window, member](QLineEdit *edit) { window->*member = edit; },
                                  [window, member] { return window->*member; }});
        }
        return f;
    }

    // Makes every edit on `parent` with its object name and byte limit and puts it
    // into the window's member; `place` gets each with its index and label (to lay
    // them out, to install keys).
    void build(QWidget *parent, const std::function<void(int index, const QString &label, QLineEdit *edit)> &place = {});

    int size() const { return int(m_fields.size()); }
    QLineEdit *edit(int index) const { return m_fields[std::size_t(index)].get(); }
    QString column(int index) const { return m_fields[std::size_t(index)].column; }
    QString label(int index) const { return m_fields[std::size_t(index)].label; }
    int bytes(int index) const { return m_fields[std::size_t(index)].bytes; }
    QList<QLineEdit *> edits() const;
    QStringList columns() const;

    void clear() const;
    // Every field from a row: `value` gives a column's field (of a grid's row, a query's row).
    void load(const std::function<qz::db::Field(const QString &column)> &value) const;
    void load(const qz::db::Query &query, int row) const;
    // A row read again under what the user works on: only the fields nobody typed into
    // since they were loaded (or saved) take its values; typed ones keep what was typed.
    void loadUntyped(const std::function<qz::db::Field(const QString &column)> &value) const;
    // Whether the user typed into any field since it was loaded or saved.
    bool anyTyped() const;
    // The fields now stand for a stored row (after a save): nothing counts as typed.
    void markStored() const;
    // Every text, trimmed, with its column, in the table's order: the values a record
    // module of the register takes (it refuses a column it does not write).
    QList<QPair<QString, QString>> texts() const;

private:
    struct Field {
        QString objectName, column, label;
        int bytes;
        std::function<void(QLineEdit *)> set;
        std::function<QLineEdit *()> get;
    };
    std::vector<Field> m_fields;
};

} // namespace qz::ui
