/*
 * The premium ledger panel of the insurance window: a grid of one contract's NabBuKeum rows above
 * two input groups. One group is for a payment (date, amount, pay way, remark) and the other for a
 * premium change (date, signed amount, description). open loads a contract's rows and remembers
 * its key and row version, and close forgets them. Choosing a grid row copies it into the inputs
 * of its kind. loadLatestRows fills both groups from the lowest row of each kind and snapshots
 * what it typed. The window's save uses checkInputs, planSave and refuse to decide what to write.
 * deleteRow removes the selected row in a guarded transaction, recomputes the balances, reloads
 * the grid and emits recomputed.
 */
#include "fleet/PremiumLedgerPanel.h"

#include "fleet/InsuranceInputs.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using insurance::DateInput;
using insurance::MoneyInput;
using insurance::TextInput;
using qz::ui::GridColumn;
using qz::ui::MessageBox;

PremiumLedgerPanel::PremiumLedgerPanel(QWidget *parent)
    : QWidget(parent),
      QyNabBu(DM->AdoConnR) {
    setObjectName(QStringLiteral("LedgerPanel"));
    GridNabBu = new qz::ui::DataGrid(this);
    GridNabBu->setObjectName(QStringLiteral("GridNabBu"));
    GridNabBu->setToolTip(QStringLiteral("선택 : 더블클릭, 엔터"));
    GridNabBu->setColumns({GridColumn::text(QStringLiteral("GUBUN"), QStringLiteral("구분"), 50),
                           GridColumn::date(QStringLiteral("YOUNGSUDATE"), QStringLiteral("납부일/변경일"), 90),
                           GridColumn::text(QStringLiteral("PAYWAY"), QStringLiteral("결제수단"), 70),
                           GridColumn::money(QStringLiteral("CHANGEMONEY"), QStringLiteral("환급/추가 금액"), 100),
                           GridColumn::money(QStringLiteral("NABBUMONEY"), QStringLiteral("납부 금액"), 100),
                           GridColumn::money(QStringLiteral("REMAINMONEY"), QStringLiteral("남은 금액"), 100),
                           GridColumn::text(QStringLiteral("BIGO"), QStringLiteral("비고 /  보험 변경 내용"), 200)});
    GridNabBu->setQuery(&QyNabBu);
    // Column 5 is REMAINMONEY ("남은 금액"), shaded grey to set the computed balance apart.
    GridNabBu->setStyleRule([](int, int column) {
        qz::ui::CellStyle s;
        if (column == 5) s.background = QColor(0xE8, 0xE8, 0xE8);
        return s;
    });
    DeNabBu = DateInput(this, QStringLiteral("DeNabBu"));
    CeNabBuMoney = MoneyInput(this, QStringLiteral("CeNabBuMoney"));
    RgPayWay = new qz::ui::RadioGroup(QStringLiteral("결제 수단"), {QStringLiteral("현금"), QStringLiteral("카드(어음)")}, 2, this);
    RgPayWay->setObjectName(QStringLiteral("RgPayWay"));
    // Cash is the pay way a new payment starts with.
    RgPayWay->setItemIndex(0);
    EdBiGo = TextInput(this, QStringLiteral("EdBiGo"), 100);
    BtnDel = NamedButton(this, QStringLiteral("BtnDel"), QStringLiteral("보험료 삭제(&D)"));
    BtnClear = NamedButton(this, QStringLiteral("BtnClear"), QStringLiteral("화면지우기"));
    DeChangeDate = DateInput(this, QStringLiteral("DeChangeDate"));
    EdMemo = TextInput(this, QStringLiteral("EdMemo"), 100);
    CeChangeMoney = MoneyInput(this, QStringLiteral("CeChangeMoney"));
    // A refund is typed as a negative change, as the tooltip shows, so negative amounts must be
    // accepted here.
    CeChangeMoney->setNegativeAllowed(true);
    CeChangeMoney->setToolTip(QStringLiteral("환급:-30000\n추가: 30000"));
    BtnDel2 = NamedButton(this, QStringLiteral("BtnDel2"), QStringLiteral("보험변경삭제(&D)"));
    BtnClear2 = NamedButton(this, QStringLiteral("BtnClear2"), QStringLiteral("화면지우기"));

    auto *pay = new QGroupBox(QStringLiteral("보험료 납부"), this);
    {
        auto *lay = new QGridLayout(pay);
        lay->addWidget(new QLabel(QStringLiteral("납부일"), pay), 0, 0);
        lay->addWidget(DeNabBu, 0, 1);
        lay->addWidget(new QLabel(QStringLiteral("납부 금액"), pay), 1, 0);
        lay->addWidget(CeNabBuMoney, 1, 1);
        lay->addWidget(RgPayWay, 2, 0, 1, 2);
        lay->addWidget(new QLabel(QStringLiteral("비 고"), pay), 3, 0);
        lay->addWidget(EdBiGo, 3, 1);
        lay->addWidget(BtnDel, 4, 0);
        lay->addWidget(BtnClear, 4, 1);
    }
    auto *change = new QGroupBox(QStringLiteral("보험 변경"), this);
    {
        auto *lay = new QGridLayout(change);
        lay->addWidget(new QLabel(QStringLiteral("보험 변경 일자"), change), 0, 0);
        lay->addWidget(DeChangeDate, 0, 1);
        lay->addWidget(new QLabel(QStringLiteral("보험 변경 내용"), change), 1, 0);
        lay->addWidget(EdMemo, 1, 1);
        lay->addWidget(new QLabel(QStringLiteral("보험 환급/추가 금액"), change), 2, 0);
        lay->addWidget(CeChangeMoney, 2, 1);
        lay->addWidget(BtnDel2, 3, 0);
        lay->addWidget(BtnClear2, 3, 1);
    }
    auto *inputs = new QHBoxLayout;
    inputs->addWidget(pay);
    inputs->addWidget(change);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(GridNabBu, 1);
    lay->addLayout(inputs);

    connect(BtnDel, &QPushButton::clicked, this, &PremiumLedgerPanel::BtnDelClick);
    connect(BtnDel2, &QPushButton::clicked, this, &PremiumLedgerPanel::BtnDel2Click);
    connect(BtnClear, &QPushButton::clicked, this, &PremiumLedgerPanel::BtnClearClick);
    connect(BtnClear2, &QPushButton::clicked, this, &PremiumLedgerPanel::BtnClear2Click);
    connect(GridNabBu, &qz::ui::DataGrid::rowChosen, this, &PremiumLedgerPanel::GridNabBuDblClick);
    // For a user of grade B, both delete buttons and both clear buttons are disabled.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BtnDel, BtnClear, BtnDel2, BtnClear2}) b->setEnabled(false);
}

void PremiumLedgerPanel::open(qint64 addNo, qz::db::RowVersion version) {
    // The reload lambda uses the captured addNo, so it does not depend on m_addNo, which is only
    // set afterwards.
    GridNabBu->reload([this, addNo] { ReadLedgerList(QyNabBu, addNo); });
    m_addNo = addNo;
    m_version = version;
}

void PremiumLedgerPanel::close() {
    // The grid's model is cleared before the query it shows is closed.
    GridNabBu->model()->clear();
    QyNabBu.close();
    m_addNo = 0;
    m_version = {};
    // Without the snapshot, planSave no longer filters a new contract's rows against values loaded
    // from another contract.
    m_asLoaded.reset();
}

void PremiumLedgerPanel::startOver() {
    close();
    // Unlike close, startOver also empties both input groups.
    BtnClearClick();
    BtnClear2Click();
}

void PremiumLedgerPanel::loadLatestRows() {
    BtnClearClick();
    BtnClear2Click();
    bool pay = false, change = false;
    // Walks the grid from its last row and stops once both kinds are found. Each hit is made
    // current and copied into its group through GridNabBuDblClick. For rows [납부 01-10, 변경 02-01,
    // 납부 03-05], row 2 fills the payment group and row 1 fills the change group.
    for (int r = GridNabBu->rowCount() - 1; r >= 0 && !(pay && change); --r) {
        const QString kind = GridNabBu->model()->field(r, QStringLiteral("GUBUN")).asText().trimmed();
        if ((kind == PaymentKind() && !pay) || (kind == ChangeKind() && !change)) {
            GridNabBu->setCurrentRow(r);
            GridNabBuDblClick();
            (kind == PaymentKind() ? pay : change) = true;
        }
    }
    // The grid is left on its first row after the copying moved it.
    if (GridNabBu->rowCount() > 0) GridNabBu->setCurrentRow(0);
    // The snapshot is taken after filling, so planSave can tell when a new contract made from this
    // one still holds only the loaded values. With no contract there is no snapshot.
    if (m_addNo != 0) m_asLoaded = typed();
    else m_asLoaded.reset();
}

// Dates are compared trimmed; if several payment rows match, the last one stays current.
void PremiumLedgerPanel::selectPayment(const QString &date) {
    for (int r = 0; r < GridNabBu->rowCount(); ++r)
        if (GridNabBu->model()->field(r, QStringLiteral("GUBUN")).asText().trimmed() == PaymentKind()
            && GridNabBu->model()->field(r, QStringLiteral("YOUNGSUDATE")).asText().trimmed() == date)
            GridNabBu->setCurrentRow(r);
}

void PremiumLedgerPanel::GridNabBuDblClick() {
    // Does nothing without an open query or a current row.
    if (!QyNabBu.isOpen() || !GridNabBu->hasCurrentRow()) return;
    const int row = GridNabBu->currentRow();
    const auto f = [&](const char *name) { return GridNabBu->model()->field(row, QString::fromLatin1(name)); };
    const QString kind = f("GUBUN").asText().trimmed();
    if (kind == PaymentKind()) {
        DeNabBu->setDateText(f("YOUNGSUDATE").asText().trimmed());
        CeNabBuMoney->setValue(f("NABBUMONEY").asMoney());
        const QString way = f("PAYWAY").asText().trimmed();
        // A stored "현금" selects index 0 and "카드" selects index 1. Anything else selects -1, which
        // leaves neither chosen and makes typed() read an empty pay way.
        RgPayWay->setItemIndex(way == QStringLiteral("현금") ? 0 : way == QStringLiteral("카드") ? 1 : -1);
        EdBiGo->setText(f("BIGO").asText().trimmed());
    } else if (kind == ChangeKind()) {
        DeChangeDate->setDateText(f("YOUNGSUDATE").asText().trimmed());
        CeChangeMoney->setValue(f("CHANGEMONEY").asMoney());
        EdMemo->setText(f("BIGO").asText().trimmed());
    }
}

void PremiumLedgerPanel::BtnClearClick() {
    DeNabBu->clearDate();
    CeNabBuMoney->setValue(0);
    RgPayWay->setItemIndex(0);
    EdBiGo->clear();
    // Focus moves only when the panel is visible, since startOver and loadLatestRows also call
    // this.
    if (isVisible()) DeNabBu->setFocus();
}

void PremiumLedgerPanel::BtnClear2Click() {
    DeChangeDate->clearDate();
    CeChangeMoney->setValue(0);
    EdMemo->clear();
}

// Index 0 and 1 map back to the words stored in PayWay, and -1 maps to an empty string; both
// remarks are trimmed.
PremiumLedgerPanel::Typed PremiumLedgerPanel::typed() const {
    Typed t;
    t.payDate = DeNabBu->dateText();
    t.paid = CeNabBuMoney->value();
    t.payWay = RgPayWay->itemIndex() == 0 ? QStringLiteral("현금") : RgPayWay->itemIndex() == 1 ? QStringLiteral("카드") : QString();
    t.payRemark = EdBiGo->text().trimmed();
    t.changeDate = DeChangeDate->dateText();
    t.change = CeChangeMoney->value();
    t.changeRemark = EdMemo->text().trimmed();
    return t;
}

QList<QWidget *> PremiumLedgerPanel::inputs() const {
    return {DeNabBu, CeNabBuMoney, EdBiGo, DeChangeDate, EdMemo, CeChangeMoney};
}

bool PremiumLedgerPanel::checkInputs() {
    const auto refused = [this](qz::ui::DateEdit *day, const QString &text) {
        MessageBox::information(this, text);
        day->setFocus();
        return false;
    };
    // The change date may stay empty. A payment date is checked whenever an amount or a date is
    // given. An amount of 0 with an empty date passes, while 50000 with an empty date is refused
    // at the payment date.
    if (!DeChangeDate->isEmpty() && !DeChangeDate->isValidDate())
        return refused(DeChangeDate, QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    // A payment needs its date; nothing paid needs none.
    if ((CeNabBuMoney->value() != 0 || !DeNabBu->isEmpty()) && !DeNabBu->isValidDate())
        return refused(DeNabBu, QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    return true;
}

PremiumLedgerPanel::SavePlan PremiumLedgerPanel::planSave(qz::db::Connection &conn, qint64 contract, qint64 premium) const {
    const Typed t = typed();
    SavePlan plan;
    plan.paidOn = t.payDate;
    // Only a positive paid amount plans a payment row, while any change date plans a change row,
    // even with an amount of 0.
    bool writePayment = t.paid > 0;
    bool writeChange = !t.changeDate.isEmpty();
    // A save writes no payment of nothing: a paid row of the date would stay as it is while the save says it changed.
    if (contract != 0 && t.paid == 0 && !t.payDate.isEmpty()) {
        // For a stored contract, saving 0 on a date that already holds a nonzero payment is
        // refused, and the message points to the delete button instead.
        const std::optional<qint64> stored = FindPaymentOn(conn, contract, t.payDate);
        if (stored && *stored != 0) {
            plan.refusal = QStringLiteral("이미 등록된 납부일의 납부 금액을 0으로 저장할 수 없습니다.\r\r이 납부 자료를 지우려면 "
                                          "목록에서 선택한 후 \"보험료 삭제\"를 누르세요.");
            plan.refusedInput = CeNabBuMoney;
            return plan;
        }
    }
    // A contract loaded with a payment of 200000 on 2024-03-05 and saved as new plans no payment
    // row while those four inputs are unchanged. A group edited since loading is planned as usual.
    if (contract == 0 && m_asLoaded) {
        // A new contract made from a loaded one takes only what was typed since.
        const Typed &was = *m_asLoaded;
        if (t.payDate == was.payDate && t.paid == was.paid && t.payWay == was.payWay && t.payRemark == was.payRemark)
            writePayment = false;
        if (t.changeDate == was.changeDate && t.change == was.change && t.changeRemark == was.changeRemark)
            writeChange = false;
    }
    if (writeChange) plan.change = LedgerInput{t.changeDate, t.change, QString(), t.changeRemark};
    if (writePayment) plan.payment = LedgerInput{t.payDate, t.paid, t.payWay, t.payRemark};
    // The planned rows are merged into the stored ledger (none for a new contract), so
    // LedgerPastLimit judges the balances and total this save would produce.
    std::vector<LedgerLine> lines = contract != 0 ? ReadLedger(conn, contract) : std::vector<LedgerLine>{};
    if (writeChange) PutLedgerLine(lines, {ChangeKind(), t.changeDate, t.change, 0, 0});
    if (writePayment) PutLedgerLine(lines, {PaymentKind(), t.payDate, 0, t.paid, 0});
    if (const int past = LedgerPastLimit(premium, lines); past != 0) {
        // The real total or a balance would pass what its column holds.
        qz::ui::MoneyEdit *typedHere = writeChange ? CeChangeMoney : CeNabBuMoney;
        // The change input is named whenever a change is planned, otherwise the payment input. A
        // negative result selects limitText's other bound.
        plan.refusal = typedHere->limitText(past < 0);
        plan.refusedInput = typedHere;
    }
    return plan;
}

// Returns true only when the plan carries a refusal, after showing it and focusing the input it
// names.
bool PremiumLedgerPanel::refuse(const SavePlan &plan) {
    if (plan.refusal.isEmpty()) return false;
    MessageBox::information(this, plan.refusal);
    if (plan.refusedInput) plan.refusedInput->setFocus();
    return true;
}

// Each button passes its own kind, so deleteRow can refuse a selected row of the other kind.
void PremiumLedgerPanel::BtnDelClick() { deleteRow(PaymentKind()); }
void PremiumLedgerPanel::BtnDel2Click() { deleteRow(ChangeKind()); }

void PremiumLedgerPanel::deleteRow(const QString &kind) {
    if (!QyNabBu.isOpen() || m_addNo == 0) {
        MessageBox::information(this, QStringLiteral("보험 자료를 먼저 검색하세요."));
        return;
    }
    // row is -1 without a current row. Kind and date are kept untrimmed so the delete matches the
    // stored keys.
    const int row = GridNabBu->currentRow();
    const QString rowKind = row >= 0 ? GridNabBu->model()->field(row, QStringLiteral("GUBUN")).asText() : QString();
    const QString rowDate = row >= 0 ? GridNabBu->model()->field(row, QStringLiteral("YOUNGSUDATE")).asText() : QString();
    // Each button deletes its own kind of row only.
    if (row >= 0 && rowKind.trimmed() != kind) {
        // Only a selected row of the other kind is refused before the question; with no row
        // selected the question is asked first, and the refusal follows it.
        MessageBox::information(this, kind == PaymentKind() ? QStringLiteral("목록에서 삭제할 보험료 납부 자료를 선택하세요.")
                                                            : QStringLiteral("목록에서 삭제할 보험 변경 자료를 선택하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (GridNabBu->rowCount() == 0 || row < 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // The key is copied so the after-commit reload uses the contract the row was deleted from.
    const qint64 key = m_addNo;
    LedgerSummary summary;
    qz::db::RowVersion written;
    // After the lambda commits, the grid is reopened with the row version that the transaction
    // wrote.
    const bool removed =
        qz::ui::Guarded::remove(this, DM->AdoConnR)
            .afterCommit([&] { open(key, written); })
            .run([&] {
                // The delete passes the panel's row version, and the balances are recomputed on
                // the same connection within the same run.
                DeleteLedgerRow(DM->AdoConnR, key, m_version, rowKind, rowDate);
                summary = MarkLedgerBalances(DM->AdoConnR, key);
                // The contract's totals were written with it: the window's next save is its own.
                written = qz::db::WrittenVersion(DM->AdoConnR);
            });
    // When the guarded run fails, the inputs, grid selection and totals are left as they were.
    if (!removed) return;
    // Inputs that still hold the deleted row would write it back with the next save.
    if (rowKind.trimmed() == PaymentKind() && DeNabBu->dateText() == rowDate.trimmed()) BtnClearClick();
    if (rowKind.trimmed() == ChangeKind() && DeChangeDate->dateText() == rowDate.trimmed()) BtnClear2Click();
    // The summary lets the window show the recomputed payment count, changes and real total.
    emit recomputed(summary);
    // The grid returns to its first row after the reload, when any row is left.
    if (GridNabBu->rowCount() > 0) GridNabBu->setCurrentRow(0);
}
