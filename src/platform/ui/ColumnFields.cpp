/*
 * Implements the shared text-field kit of register windows. build makes each QLineEdit with its
 * object name and CP949 byte limit, stores it in the window's member through the field's setter,
 * and hands it to the layout callback. Every later call reaches the edits only through the
 * getters, so build must run before clear, load, texts or the typed checks. The edits' modified
 * flags are the state these methods share: showText and markStored clear them, typing sets them,
 * and loadUntyped and anyTyped read them.
 */
#include "platform/ui/ColumnFields.h"

#include "platform/ui/ByteLimit.h"

#include <QLineEdit>

#include <algorithm>

namespace qz::ui {

void showText(QLineEdit *edit, const QString &text) {
    if (edit->text() != text) {
        edit->setText(text);
        return;
    }
    // The text is already shown: each effect of setText is made by hand, and only where it is not
    // already so.
    edit->setModified(false);
    if (edit->hasSelectedText()) edit->deselect();
    if (edit->cursorPosition() != text.size()) edit->setCursorPosition(int(text.size()));
}

void ColumnFields::build(QWidget *parent, const std::function<void(int, const QString &, QLineEdit *)> &place) {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        Field &f = m_fields[i];
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(f.objectName);
        // The column's width: a save never fails on a text too long for it.
        limitBytes(edit, f.bytes);
        f.set(edit);
        // An empty `place` is skipped: the edits are still made and stored, but laid out by
        // nobody.
        if (place) place(int(i), f.label, edit);
    }
}

QList<QLineEdit *> ColumnFields::edits() const {
    QList<QLineEdit *> list;
    for (const Field &f : m_fields) list << f.get();
    return list;
}

QStringList ColumnFields::columns() const {
    QStringList list;
    for (const Field &f : m_fields) list << f.column;
    return list;
}

void ColumnFields::clear() const {
    for (const Field &f : m_fields) f.get()->clear();
}

void ColumnFields::load(const std::function<qz::db::Field(const QString &)> &value) const {
    for (const Field &f : m_fields) showText(f.get(), value(f.column).asText());
}

void ColumnFields::load(const qz::db::Query &query, int row) const {
    load([&](const QString &column) { return query.at(row, column); });
}

void ColumnFields::loadUntyped(const std::function<qz::db::Field(const QString &)> &value) const {
    // A field counts as typed until showText or markStored clears its flag.
    for (const Field &f : m_fields)
        if (!f.get()->isModified()) showText(f.get(), value(f.column).asText());
}

bool ColumnFields::anyTyped() const {
    return std::any_of(m_fields.begin(), m_fields.end(), [](const Field &f) { return f.get()->isModified(); });
}

void ColumnFields::markStored() const {
    for (const Field &f : m_fields) f.get()->setModified(false);
}

QList<QPair<QString, QString>> ColumnFields::texts() const {
    QList<QPair<QString, QString>> out;
    // Trimmed here, so a field holding only spaces hands on an empty string.
    for (const Field &f : m_fields) out.append({f.column, f.get()->text().trimmed()});
    return out;
}

} // namespace qz::ui
