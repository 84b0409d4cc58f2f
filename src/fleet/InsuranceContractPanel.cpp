/*
 * Builds the contract half of the insurance window and carries one contract between its inputs, a
 * query row and an InsuranceContract value. The constructor makes the inputs, lays them out and
 * wires the handlers: ticking a coverage enables or zeroes its premium, and every premium change
 * recomputes CeSum, so the total always equals the sum of the eight premiums. showFound and fill
 * load a row, contract reads the inputs back, and the check methods run in the order checkDates
 * then checkTerms, each stopping at the first bad input. Lb_ConsulCode's text holds the loaded
 * contract's key, with "0" meaning none.
 */
#include "fleet/InsuranceContractPanel.h"

#include "fleet/InsuranceInputs.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "registers/VehicleLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using insurance::DateInput;
using insurance::MoneyInput;
using insurance::TextInput;
using qz::ui::MessageBox;

namespace {

// One coverage: name is joined to "Rg" and "Ce" to make the object names of its radio group and
// premium input.
struct CoverageSpec {
    const char16_t *name;   // RgX / CeX
    const char16_t *caption;
};
// The index into this table is the coverage index shared by RgCoverage, CeCoverage,
// CoverageColumn(i) in fill and covered/premiums in contract, so the order here fixes all of them.
const CoverageSpec kCoverages[InsuranceCoverages] = {
    {u"DaeIn1", u"대인 배상I"},        {u"DaeIn2", u"대인 배상II"},  {u"DaeMul", u"대물 배상"}, {u"JaSin", u"자기신체사고"},
    {u"MuBoHeom", u"무보험차 상해"}, {u"JaCha", u"자기차량손해"}, {u"SOS", u"긴급출동 특약"}, {u"Law", u"법률비용지원"},
};

// Driver age limits: the item's caption and what the column holds.
const char16_t *const kAgeItems[] = {u"전연령", u"만21세", u"만24세", u"만26세", u"만30세",
                                     u"만35세", u"만38세", u"만43세", u"만48세"};
// The value the USERAGE column holds for an age item: item 0 is stored as its caption, every other
// item without its first character, so item 1, "만21세", is stored as "21세".
QString ageStored(int item) {
    const QString caption = QString::fromUtf16(kAgeItems[item]);
    return item == 0 ? caption : caption.mid(1);
}

// Tells why an input is refused and puts the focus on it.
bool refuse(QWidget *panel, QWidget *input, const QString &text) {
    // Always answers false, so a check can read "ok || refuse(...)" and a failed check returns
    // straight away.
    MessageBox::information(panel, text);
    input->setFocus();
    return false;
}

// A rate input with two decimals whose limit fits a NUMERIC(9,2) column; a value over it is
// refused in the name "비율".
qz::ui::DecimalEdit *rateInput(QWidget *parent, const QString &name) {
    auto *e = new qz::ui::DecimalEdit(2, parent);
    e->setObjectName(name);
    e->setLimit(qz::db::kMaxNumeric9, QStringLiteral("비율"));   // NUMERIC(9,2)
    return e;
}

} // namespace

InsuranceContractPanel::InsuranceContractPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContractPanel"));
    EdCarNo = TextInput(this, QStringLiteral("EdCarNo"), 30);
    insurance::FitWholeText(EdCarNo, VehicleLookup::HintText());   // the hint shown while it is empty
    EdCarName = TextInput(this, QStringLiteral("EdCarName"), 30);
    DeGyeYakDay = DateInput(this, QStringLiteral("DeGyeYakDay"));
    // The key label starts at "0", no contract loaded, and stays hidden; the focus handler below
    // shows it only while the vehicle name has the focus.
    Lb_ConsulCode = new QLabel(QStringLiteral("0"), this);
    Lb_ConsulCode->setObjectName(QStringLiteral("Lb_ConsulCode"));
    Lb_ConsulCode->hide();
    EdInSuNo = TextInput(this, QStringLiteral("EdInSuNo"), 30);
    EdInSuCompany = TextInput(this, QStringLiteral("EdInSuCompany"), 40);
    EdInSuUser = TextInput(this, QStringLiteral("EdInSuUser"), 20);
    EdInSuTel = TextInput(this, QStringLiteral("EdInSuTel"), 30);
    EdGyeYakJa = TextInput(this, QStringLiteral("EdGyeYakJa"), 20);
    EdGyeYakJaNo = TextInput(this, QStringLiteral("EdGyeYakJaNo"), 20);
    EdPiBoHeomJa = TextInput(this, QStringLiteral("EdPiBoHeomJa"), 20);
    EdPiBoHeomJaNo = TextInput(this, QStringLiteral("EdPiBoHeomJaNo"), 20);
    QStringList ages;
    for (const char16_t *a : kAgeItems) ages << QString::fromUtf16(a);
    RgUserAge = new qz::ui::RadioGroup(QStringLiteral("운전 연령"), ages, 5, this);
    RgUserAge->setObjectName(QStringLiteral("RgUserAge"));
    EdZipCode = TextInput(this, QStringLiteral("EdZipCode"), 7);
    EdZipCode->setInputMask(QStringLiteral("999-999"));
    EdJuSo = TextInput(this, QStringLiteral("EdJuSo"), 100);
    DeGiGan1 = DateInput(this, QStringLiteral("DeGiGan1"));
    DeGiGan2 = DateInput(this, QStringLiteral("DeGiGan2"));
    MeStart = TextInput(this, QStringLiteral("MeStart"), 5);
    MeStart->setInputMask(QStringLiteral("99:99"));
    MeEnd = TextInput(this, QStringLiteral("MeEnd"), 5);
    MeEnd->setInputMask(QStringLiteral("99:99"));
    for (QLineEdit *time : {MeStart, MeEnd}) insurance::FitWholeText(time, QStringLiteral("00:00"));
    EdBiGo2 = TextInput(this, QStringLiteral("EdBiGo2"), 100);
    CeGaIb = rateInput(this, QStringLiteral("CeGaIb"));
    CeDaeIn = rateInput(this, QStringLiteral("CeDaeIn"));
    CeImui = rateInput(this, QStringLiteral("CeImui"));
    CeStand = rateInput(this, QStringLiteral("CeStand"));
    for (int i = 0; i < InsuranceCoverages; ++i) {
        const QString name = QString::fromUtf16(kCoverages[i].name);
        RgCoverage[i] = new qz::ui::RadioGroup(QString::fromUtf16(kCoverages[i].caption),
                                               {QStringLiteral("가입"), QStringLiteral("미가입")}, 2, this);
        RgCoverage[i]->setObjectName(QStringLiteral("Rg") + name);
        // Each coverage starts at "미가입" with its premium disabled; only the itemChanged handler
        // below enables the premium, when item 0 is ticked.
        RgCoverage[i]->setItemIndex(1);
        CeCoverage[i] = MoneyInput(this, QStringLiteral("Ce") + name);
        CeCoverage[i]->setEnabled(false);
    }
    MmYakKwan = new QPlainTextEdit(this);
    MmYakKwan->setObjectName(QStringLiteral("MmYakKwan"));
    CeSum = MoneyInput(this, QStringLiteral("CeSum"), true);
    CeSum->setLimit(qz::db::kMaxCurrency, QStringLiteral("총 보험료"));   // its refusal names the sum, not the premium typed
    CeSumNabIb = MoneyInput(this, QStringLiteral("CeSumNabIb"));
    CeSumNabIb->setLimit(qz::db::kMaxInteger, QStringLiteral("납입 횟수"));
    CeAddNabIb = MoneyInput(this, QStringLiteral("CeAddNabIb"));
    CeAddNabIb->setLimit(qz::db::kMaxInteger, QStringLiteral("추가분"));
    CeUseNabIb = MoneyInput(this, QStringLiteral("CeUseNabIb"), true);
    CeHwanKeub = MoneyInput(this, QStringLiteral("CeHwanKeub"), true);
    // The only money input in the panel set to take negative amounts, since it holds a refund or
    // an added amount.
    CeHwanKeub->setNegativeAllowed(true);
    CeRealSum = MoneyInput(this, QStringLiteral("CeRealSum"), true);
    DeBunNab = DateInput(this, QStringLiteral("DeBunNab"));
    // The in-use box is handed to the lookup but never shown.
    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    CbMiSaYong->hide();
    Lookup = new VehicleLookup(VehicleLookup::Kind::CostEntry, EdCarNo, EdCarName, CbMiSaYong, this);

    // ---- layout ----
    auto *form = new QGridLayout;
    // Each grid row holds up to three label and input pairs: pair puts its label at column col*2
    // and its input at col*2+1, and only the call that writes r++ moves on to the next row.
    int r = 0;
    const auto pair = [&](int row, int col, const QString &label, QWidget *w, int span = 1) {
        form->addWidget(new QLabel(label, this), row, col * 2);
        form->addWidget(w, row, col * 2 + 1, 1, span);
    };
    pair(r, 0, QStringLiteral("차량번호"), EdCarNo);
    {
        // The key shows beside the vehicle name while that has the focus; its room is kept while it is hidden.
        auto *name = new QHBoxLayout;
        name->addWidget(EdCarName, 1);
        name->addWidget(Lb_ConsulCode);
        QSizePolicy keep = Lb_ConsulCode->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        Lb_ConsulCode->setSizePolicy(keep);
        form->addWidget(new QLabel(QStringLiteral("차  명"), this), r, 2);
        form->addLayout(name, r, 3);
    }
    pair(r++, 2, QStringLiteral("계약일"), DeGyeYakDay);
    pair(r, 0, QStringLiteral("보     험\n증서번호"), EdInSuNo);
    pair(r, 1, QStringLiteral("보험회사"), EdInSuCompany);
    pair(r++, 2, QStringLiteral("보험사\n담당자"), EdInSuUser);
    pair(r, 0, QStringLiteral("보험사\n연락처"), EdInSuTel);
    pair(r, 1, QStringLiteral("보  험\n계약자"), EdGyeYakJa);
    pair(r++, 2, QStringLiteral("주민번호"), EdGyeYakJaNo);
    pair(r, 0, QStringLiteral("피보험\n계약자"), EdPiBoHeomJa);
    pair(r, 1, QStringLiteral("주민번호"), EdPiBoHeomJaNo);
    // The age group takes columns 4 and 5 over two rows, beside the insured person's pair and the
    // zip and address row, which use columns 0 to 3 only.
    form->addWidget(RgUserAge, r++, 4, 2, 2);
    pair(r, 0, QStringLiteral("우편번호"), EdZipCode);
    pair(r++, 1, QStringLiteral("주 소"), EdJuSo);
    {
        auto *period = new QHBoxLayout;
        period->addWidget(DeGiGan1);
        period->addWidget(MeStart);
        period->addWidget(new QLabel(QStringLiteral("~"), this));
        period->addWidget(DeGiGan2);
        period->addWidget(MeEnd);
        form->addWidget(new QLabel(QStringLiteral("보험 기간"), this), r, 0);
        // The period spans columns 1 to 3, so the remark pair that follows, at col 2, lands in
        // columns 4 and 5 of the same row.
        form->addLayout(period, r, 1, 1, 3);
        pair(r++, 2, QStringLiteral("비 고"), EdBiGo2);
    }
    pair(r, 0, QStringLiteral("가입 경력"), CeGaIb);
    pair(r, 1, QStringLiteral("대인I할인"), CeDaeIn);
    pair(r++, 2, QStringLiteral("임의 할인"), CeImui);
    pair(r++, 0, QStringLiteral("표 준 율"), CeStand);
    auto *cover = new QGridLayout;
    // Two coverages a row: coverage i goes to row i/2, its group at column (i%2)*2 and its premium
    // beside it; coverage 5 lands in row 2, columns 2 and 3.
    for (int i = 0; i < InsuranceCoverages; ++i) {
        cover->addWidget(RgCoverage[i], i / 2, (i % 2) * 2);
        cover->addWidget(CeCoverage[i], i / 2, (i % 2) * 2 + 1);
    }
    auto *totals = new QGridLayout;
    const auto total = [&](int row, int col, const QString &label, QWidget *w) {
        totals->addWidget(new QLabel(label, this), row, col * 2);
        totals->addWidget(w, row, col * 2 + 1);
    };
    total(0, 0, QStringLiteral("총 보험료"), CeSum);
    total(0, 1, QStringLiteral("보험료 납입 횟수"), CeSumNabIb);
    total(0, 2, QStringLiteral("회 추가분"), CeAddNabIb);
    total(1, 0, QStringLiteral("회중 … 회 납부"), CeUseNabIb);
    total(1, 1, QStringLiteral("총환급/\n추가금액"), CeHwanKeub);
    total(1, 2, QStringLiteral("실제 총 보험료"), CeRealSum);
    total(2, 0, QStringLiteral("차회 보험 분납일"), DeBunNab);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(form);
    lay->addLayout(cover);
    lay->addWidget(new QLabel(QStringLiteral("특별약관"), this));
    lay->addWidget(MmYakKwan);
    lay->addLayout(totals);

    // ---- handlers ----
    for (int i = 0; i < InsuranceCoverages; ++i) {
        // Item 0 is "가입": it enables the premium; "미가입" disables it and sets it to 0, and the
        // total is recomputed either way.
        connect(RgCoverage[i], &qz::ui::RadioGroup::itemChanged, this, [this, i](int item) {
            const bool on = item == 0;
            CeCoverage[i]->setEnabled(on);
            if (!on) CeCoverage[i]->setValue(0);
            updateSum();
        });
        // The user's tick (not a search's fill) moves on: to the premium it enables, else to the next coverage.
        for (int item : {0, 1})
            connect(RgCoverage[i]->item(item), &QAbstractButton::clicked, this, [this, i, item] {
                if (item == 0) {
                    CeCoverage[i]->setFocus(Qt::TabFocusReason);
                    CeCoverage[i]->selectAll();
                } else if (i + 1 < InsuranceCoverages) {
                    qz::ui::RadioGroup *next = RgCoverage[i + 1];
                    // Focuses the next coverage's ticked item, or its first item when none is
                    // ticked and itemIndex is -1.
                    next->item(std::max(0, next->itemIndex()))->setFocus(Qt::TabFocusReason);
                } else if (m_afterCoverages) {
                    m_afterCoverages->setFocus(Qt::TabFocusReason);
                }
            });
    }
    // A premium typed by hand changes the total as well as a tick does.
    for (qz::ui::MoneyEdit *e : CeCoverage) connect(e, &qz::ui::MoneyEdit::valueChanged, this, [this] { updateSum(); });
    // focusChanged comes from the whole application, not only this panel; the destructor
    // disconnects it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        Lb_ConsulCode->setVisible(now == EdCarName);
    });
    // When the contract date is already filled it is kept; only an empty one takes today's date.
    connect(Lookup, &VehicleLookup::picked, this, [this] {
        DeGyeYakDay->setFocus();
        if (DeGyeYakDay->isEmpty()) DeGyeYakDay->setDateText(insurance::Today());
        emit vehiclePicked();
    });
}

InsuranceContractPanel::~InsuranceContractPanel() {
    // The fields go after this destructor, and the one with the focus loses it as it
    // goes: the application's focus signal must not reach a label gone before it.
    disconnect(qApp, nullptr, this, nullptr);
}

// A label text that is not a number converts to 0, the same answer as no contract loaded.
qint64 InsuranceContractPanel::loadedKey() const { return Lb_ConsulCode->text().trimmed().toLongLong(); }

void InsuranceContractPanel::setLoadedKey(qint64 addNo) { Lb_ConsulCode->setText(QString::number(addNo)); }

QString InsuranceContractPanel::carNo() const { return EdCarNo->text().trimmed(); }

QString InsuranceContractPanel::contractDay() const { return DeGyeYakDay->dateText(); }

void InsuranceContractPanel::setSearchKey(const QString &carNo, const QString &day) {
    EdCarNo->setText(carNo);
    EdCarName->clear();
    DeGyeYakDay->setDateText(day);
}

void InsuranceContractPanel::setContractDay(const QString &day) { DeGyeYakDay->setDateText(day); }

bool InsuranceContractPanel::checkVehicle(const QString &missing) {
    // Refuses only when the trimmed vehicle number is empty; the caller's own message is shown.
    return !carNo().isEmpty() || refuse(this, EdCarNo, missing);
}

bool InsuranceContractPanel::checkContractDay() {
    return DeGyeYakDay->isValidDate() || refuse(this, DeGyeYakDay, QStringLiteral("계약일을 바르게 입력하세요"));
}

// The contract date is checked first, then the start and the end of cover, so one message is
// shown, about the first bad date.
bool InsuranceContractPanel::checkDates() {
    if (!checkContractDay()) return false;
    const QString period = QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요");
    if (!DeGiGan1->isValidDate()) return refuse(this, DeGiGan1, period);
    if (!DeGiGan2->isValidDate()) return refuse(this, DeGiGan2, period);
    return true;
}

bool InsuranceContractPanel::checkTerms() {
    // Only the dates are compared; equal start and end dates pass, whatever the times typed.
    if (DeGiGan1->date() > DeGiGan2->date())
        return refuse(this, DeGiGan2, QStringLiteral("보험 종료일이 보험 시작일보다 앞설 수 없습니다. 바르게 입력하세요"));
    if (!DeBunNab->isEmpty() && !DeBunNab->isValidDate())
        return refuse(this, DeBunNab, QStringLiteral("차회 보험 분납일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    // The premiums each fit their column; their sum must fit the total's.
    if (CeSum->value() > CeSum->limit()) {
        qz::ui::MoneyEdit *last = CeCoverage[0];
        for (qz::ui::MoneyEdit *e : CeCoverage)
            if (e->value() != 0) last = e;
        return refuse(this, last, CeSum->limitText());
    }
    return true;
}

void InsuranceContractPanel::showFound(const qz::db::Query &found, const QString &carName) {
    // A vehicle name the user typed is kept; the found name fills only an empty one.
    if (EdCarName->text().trimmed().isEmpty()) EdCarName->setText(carName);
    const bool has = !found.isEmpty();
    // ADDNO becomes the key; when nothing was found the key is 0, so the next save adds a
    // contract.
    setLoadedKey(has ? found.field(QStringLiteral("ADDNO")).asInt() : 0);
    if (has) {
        // The found row's contract date replaces the one typed for the search.
        DeGyeYakDay->setDateText(found.field(QStringLiteral("GYEYAKDATE")).asText().trimmed());
        fill(found);
    } else {
        clearFields();
    }
    EdInSuNo->setFocus();
}

void InsuranceContractPanel::startOver() {
    Lookup->close();
    setLoadedKey(0);
    clearFields();
    EdCarNo->clear();
    EdCarName->clear();
    DeGyeYakDay->setDateText(insurance::Today());
    EdCarNo->setFocus();
    Lookup->showHint();
}

void InsuranceContractPanel::startRenewal() {
    // Key 0 makes the next save add a row. clearTerms leaves the insurer, the parties and the
    // vehicle, so the renewal keeps them.
    setLoadedKey(0);
    EdInSuNo->clear();
    clearTerms();
    DeGiGan1->setFocus();
}

QList<QWidget *> InsuranceContractPanel::termInputs() const {
    // Enter order: the contract date, the policy and the parties, the period, the rates, then the
    // eight premiums in table order.
    QList<QWidget *> order{DeGyeYakDay, EdInSuNo, EdInSuCompany, EdInSuUser, EdInSuTel, EdGyeYakJa, EdGyeYakJaNo,
                           EdPiBoHeomJa, EdPiBoHeomJaNo, EdZipCode, EdJuSo, DeGiGan1, MeStart, DeGiGan2, MeEnd, EdBiGo2,
                           CeGaIb, CeDaeIn, CeImui, CeStand};
    for (qz::ui::MoneyEdit *e : CeCoverage) order << e;
    return order;
}

QList<QWidget *> InsuranceContractPanel::instalmentInputs() const { return {CeSumNabIb, CeAddNabIb, DeBunNab}; }

void InsuranceContractPanel::updateSum() {
    // Summed as qint64 so an oversized total survives here for checkTerms to compare with CeSum's
    // limit.
    qint64 sum = 0;
    for (qz::ui::MoneyEdit *e : CeCoverage) sum += e->value();
    CeSum->setValue(sum);
}

void InsuranceContractPanel::copyPolicyholder() {
    EdPiBoHeomJa->setText(EdGyeYakJa->text());
    EdPiBoHeomJaNo->setText(EdGyeYakJaNo->text());
}

void InsuranceContractPanel::clearFields() {
    for (QLineEdit *e : {EdInSuNo, EdInSuCompany, EdInSuUser, EdInSuTel, EdGyeYakJa, EdGyeYakJaNo, EdPiBoHeomJa,
                         EdPiBoHeomJaNo, EdZipCode, EdJuSo, MeStart, MeEnd, EdBiGo2})
        e->clear();
    // -1 leaves no age ticked; contract then leaves driverAge as InsuranceContract holds it by
    // default.
    RgUserAge->setItemIndex(-1);
    clearTerms();
}

// Clears the period, the rates, the coverages, the special terms and every total; the policy
// number, the insurer, the parties, the vehicle and the contract date are left as they are.
void InsuranceContractPanel::clearTerms() {
    DeGiGan1->clearDate();
    DeGiGan2->clearDate();
    MeStart->clear();
    MeEnd->clear();
    EdBiGo2->clear();
    DeBunNab->clearDate();
    for (qz::ui::DecimalEdit *e : {CeGaIb, CeDaeIn, CeImui, CeStand}) e->setValue(0);
    for (int i = 0; i < InsuranceCoverages; ++i) {
        // Back to "미가입" and 0, as the constructor starts each coverage.
        RgCoverage[i]->setItemIndex(1);
        CeCoverage[i]->setValue(0);
    }
    MmYakKwan->clear();
    for (qz::ui::MoneyEdit *e : {CeSum, CeSumNabIb, CeAddNabIb, CeUseNabIb, CeHwanKeub, CeRealSum}) e->setValue(0);
}

void InsuranceContractPanel::fill(const qz::db::Query &contract) {
    const auto f = [&](const QString &column) { return contract.field(column); };
    const auto text = [&](const char *column) { return f(QString::fromLatin1(column)).asText().trimmed(); };
    EdInSuNo->setText(text("INSUNO"));
    EdInSuCompany->setText(text("INSUCOMPANY"));
    EdInSuUser->setText(text("INSUUSER"));
    EdInSuTel->setText(text("INSUTEL"));
    EdGyeYakJa->setText(text("GYEYAKJA"));
    EdGyeYakJaNo->setText(text("GYEYAKJANO"));
    EdPiBoHeomJa->setText(text("PIBOHEOMJA"));
    EdPiBoHeomJaNo->setText(text("PIBOHEOMJANO"));
    EdZipCode->setText(text("ZIPCODE"));
    EdJuSo->setText(text("JUSO"));
    DeGiGan1->setDateText(text("GIGANDATE1"));
    MeStart->setText(text("GIGANTIME1"));
    DeGiGan2->setDateText(text("GIGANDATE2"));
    MeEnd->setText(text("GIGANTIME2"));
    // The remark is the one text field not trimmed, so its spaces are kept as stored.
    EdBiGo2->setText(f(QStringLiteral("BIGO2")).asText());
    CeGaIb->setValueText(text("GAIBPERCENT"));
    CeDaeIn->setValueText(text("DAEINPERCENT"));
    CeImui->setValueText(text("IMUIPERCENT"));
    CeStand->setValueText(text("STANDPERCENT"));
    int age = -1;
    // Compares the column with each item's stored value; with no match age stays -1 and no age is
    // ticked.
    for (int i = 0; i < int(std::size(kAgeItems)); ++i)
        if (text("USERAGE") == ageStored(i)) age = i;
    RgUserAge->setItemIndex(age);
    for (int i = 0; i < InsuranceCoverages; ++i) {
        // A coverage column holding 1 ticks "가입" (item 0); any other value ticks "미가입". The
        // premium comes from the same column name with "COIN" added.
        RgCoverage[i]->setItemIndex(f(CoverageColumn(i)).asInt() == 1 ? 0 : 1);
        CeCoverage[i]->setValue(f(CoverageColumn(i) + QStringLiteral("COIN")).asMoney());
    }
    MmYakKwan->setPlainText(f(QStringLiteral("YAKKWAN")).asText());
    // The total is recomputed from the premiums just loaded rather than read from the row.
    updateSum();
    CeSumNabIb->setValue(f(QStringLiteral("SUMNABIB")).asInt());
    CeAddNabIb->setValue(f(QStringLiteral("ADDNABIB")).asInt());
    CeUseNabIb->setValue(f(QStringLiteral("USENABIB")).asInt());
    CeHwanKeub->setValue(f(QStringLiteral("HWANKEUB")).asMoney());
    CeRealSum->setValue(f(QStringLiteral("REALCOIN")).asMoney());
    DeBunNab->setDateText(text("BUNNABDATE"));
}

// Overwrites the three totals the ledger works out; contract does not read them back.
void InsuranceContractPanel::showLedgerSummary(const LedgerSummary &summary) {
    CeUseNabIb->setValue(summary.payments);
    CeHwanKeub->setValue(summary.changes);
    CeRealSum->setValue(summary.realTotal);
}

// Texts are taken as typed: the vehicle number here is not trimmed, unlike carNo(). The ledger's
// totals CeUseNabIb, CeHwanKeub and CeRealSum are not part of the contract.
InsuranceContract InsuranceContractPanel::contract() const {
    InsuranceContract c;
    c.carNo = EdCarNo->text();
    c.contractDate = DeGyeYakDay->dateText();
    c.policyNo = EdInSuNo->text();
    c.insurer = EdInSuCompany->text();
    c.insurerContact = EdInSuUser->text();
    c.insurerTel = EdInSuTel->text();
    c.holder = EdGyeYakJa->text();
    c.holderNo = EdGyeYakJaNo->text();
    c.insured = EdPiBoHeomJa->text();
    c.insuredNo = EdPiBoHeomJaNo->text();
    // driverAge is set only when an age is ticked, and then to the stored form ageStored gives.
    if (RgUserAge->itemIndex() >= 0) c.driverAge = ageStored(RgUserAge->itemIndex());
    c.zipCode = EdZipCode->text();
    c.address = EdJuSo->text();
    c.coverFrom = DeGiGan1->dateText();
    c.coverFromTime = MeStart->text();
    c.coverTo = DeGiGan2->dateText();
    c.coverToTime = MeEnd->text();
    c.remark = EdBiGo2->text();
    c.recordRate = CeGaIb->valueText();
    c.injuryDiscount = CeDaeIn->valueText();
    c.voluntaryDiscount = CeImui->valueText();
    c.standardRate = CeStand->valueText();
    for (int i = 0; i < InsuranceCoverages; ++i) {
        // A coverage counts as taken only when "가입", item 0, is ticked; its premium is copied
        // whether or not it is.
        c.covered[size_t(i)] = RgCoverage[i]->itemIndex() == 0;
        c.premiums[size_t(i)] = CeCoverage[i]->value();
    }
    c.specialTerms = MmYakKwan->toPlainText();
    c.totalPremium = CeSum->value();
    c.instalments = CeSumNabIb->value();
    c.addedInstalments = CeAddNabIb->value();
    c.nextInstalment = DeBunNab->dateText();
    return c;
}
