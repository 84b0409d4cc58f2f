/*
 * Builds the eleven company-record entry fields shared by two windows, and reads, checks and packs
 * what is typed into them. The constructor lays out label and edit pairs from kCompanyFields,
 * narrows the postcode edit, and wires Enter, Up and Tab in the order of that table. load and
 * loadUntyped fill the fields from a query row and clear a postcode that holds only a hyphen.
 * texts and setTexts carry every text out and back in the order of inOrder(). check runs the
 * checks before a save, and record hands the untrimmed texts on as a CompanyRecord.
 */
#include "registers/CompanyFields.h"

#include "platform/db/Query.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using qz::ui::MessageBox;

namespace {

// In the order Enter walks them; grid rows follow it. The column is also the parameter's name.
const qz::ui::ColumnField<CompanyFields> kCompanyFields[] = {
    {&CompanyFields::EdSangHo, u"EdSangHo", u"SangHo", u"상     호", 30},
    {&CompanyFields::EdNum, u"EdNum", u"SaUpNo", u"사업자등록번호", 15},
    {&CompanyFields::EdName, u"EdName", u"DaePyo", u"대     표", 20},
    {&CompanyFields::EdBeobInNo, u"EdBeobInNo", u"BeonInNo", u"법인등록번호", 20},
    {&CompanyFields::EdTel, u"EdTel", u"Tel", u"전화번호", 22},
    {&CompanyFields::EdFax, u"EdFax", u"Fax", u"팩스번호", 20},
    {&CompanyFields::EdZip, u"EdZip", u"ZipCode", u"우편번호", 7},
    {&CompanyFields::EdJuso1, u"EdJuso1", u"Juso1", u"주     소", 100},
    {&CompanyFields::EdUpTae, u"EdUpTae", u"UpTae", u"업     태", 30},
    {&CompanyFields::EdJongMok, u"EdJongMok", u"JongMok", u"종     목", 30},
    {&CompanyFields::EdJuSo2, u"EdJuSo2", u"Juso2", u"은행계좌정보", 100},
};

// The own-firm window spaces its labels out, in the same order.
const char16_t *const kWideLabels[] = {u"상       호", u"사업자등록번호", u"대      표", u"법인등록번호", u"전화번호",
                                       u"팩스번호",   u"우편번호",       u"주   소",   u"업   태",       u"종   목",
                                       u"은행계좌정보"};

} // namespace

CompanyFields::CompanyFields(QWidget *parent, bool wideLabels) {
    m_layout = new QGridLayout;
    m_fields = qz::ui::ColumnFields::of(this, kCompanyFields);
    m_fields.build(parent, [&](int row, const QString &label, QLineEdit *edit) {
        // kWideLabels is indexed by the row that build passes, so its entries must stay in the
        // order of kCompanyFields, or a label lands beside the wrong field.
        m_layout->addWidget(new QLabel(wideLabels ? QString::fromUtf16(kWideLabels[row]) : label, parent), row, 0);
        m_layout->addWidget(edit, row, 1);
    });
    // limitBytes installed a validator; the postcode takes digits and one hyphen
    // (its byte count is its length).
    EdZip->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}|\\d{3}-\\d{0,3}")), EdZip));
    // Seven is the length of the longest accepted form, "123-456". The validator above also lets
    // partial input through while typing, such as "123-" or "1234", so a stored value is only
    // enforced by isValidPostcode in check().
    EdZip->setMaxLength(7);
    EdZip->setPlaceholderText(QStringLiteral("12345"));

    // Up moves back from every field but the first, trade name. The loop below chains Tab in the
    // same order as Enter, one pair at a time.
    const QList<QLineEdit *> order = inOrder();
    for (QLineEdit *edit : order) {
        qz::ui::KeyNavOptions keys;
        keys.upMovesBack = edit != EdSangHo;
        qz::ui::KeyNav::install(edit, keys);
    }
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

QList<QLineEdit *> CompanyFields::inOrder() const { return m_fields.edits(); }

void CompanyFields::clear() { m_fields.clear(); }

void CompanyFields::load(const qz::db::Query &query, int row) {
    m_fields.load(query, row);
    // Older records hold an empty postcode as the bare hyphen of its input mask.
    if (EdZip->text().trimmed() == QLatin1String("-")) EdZip->clear();
}

void CompanyFields::loadUntyped(const qz::db::Query &query, int row) {
    // The flag is read before the reload, so a postcode the user typed since is left as typed,
    // even a lone hyphen. Only an untyped one that the reload fills with the bare hyphen is
    // cleared.
    const bool zipTyped = EdZip->isModified();
    m_fields.loadUntyped([&](const QString &column) { return query.at(row, column); });
    if (!zipTyped && EdZip->text().trimmed() == QLatin1String("-")) EdZip->clear();
}

// The texts go out untrimmed; CompanyRecords trims each one when it turns the record into column
// values.
CompanyRecord CompanyFields::record(const QByteArray &seal) const {
    CompanyRecord r;
    r.tradeName = EdSangHo->text();
    r.registrationNo = EdNum->text();
    r.corporateNo = EdBeobInNo->text();
    r.representative = EdName->text();
    r.tel = EdTel->text();
    r.fax = EdFax->text();
    r.zipCode = EdZip->text();
    r.address = EdJuso1->text();
    r.bankAccount = EdJuSo2->text();
    r.businessType = EdUpTae->text();
    r.businessItem = EdJongMok->text();
    r.seal = seal;
    return r;
}

QStringList CompanyFields::texts() const {
    QStringList out;
    for (const QLineEdit *e : inOrder()) out << e->text();
    return out;
}

void CompanyFields::setTexts(const QStringList &texts) {
    const QList<QLineEdit *> fields = inOrder();
    // Stops at the shorter of the two lists: surplus texts are ignored, and fields beyond the list
    // keep their text and modified flag.
    for (int i = 0; i < fields.size() && i < texts.size(); ++i) {
        fields[i]->setText(texts[i]);
        // The user's choice: it stays as typed text does when the row is read again.
        fields[i]->setModified(true);
    }
}

bool CompanyFields::isValidPostcode(const QString &text) {
    // Anchored and applied to the trimmed text. "12345" and "123-456" pass, as does an empty or
    // all-blank text, but "1234" and "123-45" fail.
    static const QRegularExpression valid(QStringLiteral("^(\\d{5}|\\d{3}-\\d{3})?$"));
    return valid.match(text.trimmed()).hasMatch();
}

// The checks run in a fixed order and stop at the first failure: trade name, then registration
// number, then postcode. Only the failing field gets the focus.
bool CompanyFields::check(QWidget *parent) const {
    const auto refuse = [parent](QLineEdit *edit, const QString &message) {
        MessageBox::information(parent, message);
        edit->setFocus();
        return false;
    };
    if (EdSangHo->text().trimmed().isEmpty()) return refuse(EdSangHo, QStringLiteral("상호명이 누락이 되어 있습니다."));
    if (EdNum->text().trimmed().isEmpty())
        return refuse(EdNum, QStringLiteral("사업자등록번호까지 넣어야 저장이 됩니다."));
    if (!isValidPostcode(EdZip->text()))
        return refuse(EdZip, QStringLiteral("우편번호를 바르게 입력하세요.\r\r(예: 12345 또는 123-456)"));
    return true;
}
