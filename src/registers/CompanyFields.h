#pragma once

#include "platform/ui/ColumnFields.h"
#include "data/registers/CompanyRecords.h"

#include <QList>
#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace qz::db {
class Query;
}

// The eleven entry fields of a company record, shared by the own-firm window
// (CarUser) and the further company names (CarUserList): same columns, limits
// and checks. Both windows hand them to CompanyRecords as a CompanyRecord.
class CompanyFields {
public:
    // Makes the fields and their labels on `parent`; wideLabels spaces the labels
    // out as the own-firm window does.
    CompanyFields(QWidget *parent, bool wideLabels);

    QLineEdit *EdSangHo = nullptr;     // SANGHO, trade name
    QLineEdit *EdNum = nullptr;        // SAUPNO, business registration number
    QLineEdit *EdBeobInNo = nullptr;   // BEONINNO, corporate registration number
    QLineEdit *EdName = nullptr;       // DAEPYO, representative
    QLineEdit *EdTel = nullptr;
    QLineEdit *EdFax = nullptr;
    QLineEdit *EdZip = nullptr;        // ZIPCODE: five digits, or the older three-hyphen-three
    QLineEdit *EdJuso1 = nullptr;      // address
    QLineEdit *EdJuSo2 = nullptr;      // bank account line
    QLineEdit *EdUpTae = nullptr;
    QLineEdit *EdJongMok = nullptr;

    QGridLayout *layout() const { return m_layout; }
    // In the order Enter and Down walk them.
    QList<QLineEdit *> inOrder() const;

    void clear();
    // The columns of a row of CarUser or CarUserList.
    void load(const qz::db::Query &query, int row);
    // The row read again: the fields typed into since keep what was typed.
    void loadUntyped(const qz::db::Query &query, int row);
    bool anyTyped() const { return m_fields.anyTyped(); }
    void markStored() const { m_fields.markStored(); }
    // Every text, untrimmed, in the order of inOrder(); setTexts takes them back.
    QStringList texts() const;
    void setTexts(const QStringList &texts);
    // The texts as a record to write, with the seal picture's bytes (empty: none).
    CompanyRecord record(const QByteArray &seal) const;

    // The checks before a save, with their messages; false (focus on the field) when one fails.
    bool check(QWidget *parent) const;

    // Whether a postcode as typed may be stored: empty, "12345" or "123-456".
    static bool isValidPostcode(const QString &text);

private:
    QGridLayout *m_layout = nullptr;
    qz::ui::ColumnFields m_fields;
};
