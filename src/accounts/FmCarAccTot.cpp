/*
 * A dialog for the travel-agency reports: one of three report kinds, a month range, and all
 * agencies or one picked agency. The radio groups set the months and which fields apply.
 * prepareReport builds an AgencyReportRequest, reads its rows into QyTemp and the amount
 * outstanding in one read-only snapshot, and builds TFmPrCarAccReport, then previews it or prints
 * it to the default printer. QyTemp is closed when the report is done.
 */
#include "accounts/FmCarAccTot.h"

#include "accounts/AgencyReportForms.h"
#include "accounts/MonthCombos.h"
#include "data/dispatch/ClientNameWidth.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The values follow the order of the RgDate and RgCar items.
enum DateItem { Today, ThisMonth, LastMonthItem, ThisYear };
enum CarItem { AllTours, OneTour };

} // namespace

TFmCarAccTot::TFmCarAccTot(QWidget *parent) : QDialog(parent), QyTemp(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmCarAccTot"));
    setWindowTitle(QStringLiteral("여행사별 매출 및 수금 현황"));
    setFont(qz::ui::Fonts::gulim(12));
    resize(640, 430);

    RgDate = new qz::ui::RadioGroup(QStringLiteral("기간"), {QStringLiteral("오늘"), QStringLiteral("금월"), QStringLiteral("전월"),
                                                           QStringLiteral("금년")}, 4, this);
    RgDate->setObjectName(QStringLiteral("RgDate"));
    cbYear_1 = NamedCombo(this, QStringLiteral("cbYear_1"));
    cbMonth_1 = NamedCombo(this, QStringLiteral("cbMonth_1"));
    cbYear_2 = NamedCombo(this, QStringLiteral("cbYear_2"));
    cbMonth_2 = NamedCombo(this, QStringLiteral("cbMonth_2"));
    FillYearMonth(cbYear_1, cbMonth_1, 2014);
    FillYearMonth(cbYear_2, cbMonth_2, 2014);
    RgCar = new qz::ui::RadioGroup(QStringLiteral("여행사"), {QStringLiteral("전체 투어"), QStringLiteral("개별 투어")}, 2, this);
    RgCar->setObjectName(QStringLiteral("RgCar"));
    LbCarNo = new QLabel(QStringLiteral("여행사명"), this);
    EdCarNo = new QLineEdit(this);
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    qz::ui::limitBytes(EdCarNo, kClientNameBytes);   // Business.CARNO
    LbCarName = new QLabel(QStringLiteral("코      드"), this);
    EdCarName = new QLineEdit(this);
    EdCarName->setObjectName(QStringLiteral("EdCarName"));
    EdCarName->setReadOnly(true);
    RgPrint = new qz::ui::RadioGroup(QStringLiteral("출력물 선택"),
                                     {QStringLiteral("여행사별 매출 및 미수 현황(처리일자별)"), QStringLiteral("여행사별 총매출 및 총미수 현황"),
                                      QStringLiteral("여행사별 월별 수금/잔액/미수 현황(해당월별)")},
                                     1, this);
    RgPrint->setObjectName(QStringLiteral("RgPrint"));
    BtnPreview = NamedButton(this, QStringLiteral("BtnPreview"), QStringLiteral("검색하기(&V)"));
    BtnPrint = NamedButton(this, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    auto *period = new QHBoxLayout;
    period->addWidget(cbYear_1);
    period->addWidget(new QLabel(QStringLiteral("년"), this));
    period->addWidget(cbMonth_1);
    period->addWidget(new QLabel(QStringLiteral("월  ∼"), this));
    period->addWidget(cbYear_2);
    period->addWidget(new QLabel(QStringLiteral("년"), this));
    period->addWidget(cbMonth_2);
    period->addWidget(new QLabel(QStringLiteral("월"), this));
    period->addStretch();
    auto *agency = new QGridLayout;
    agency->addWidget(RgCar, 0, 0, 1, 2);
    agency->addWidget(LbCarNo, 1, 0);
    agency->addWidget(EdCarNo, 1, 1);
    agency->addWidget(LbCarName, 2, 0);
    agency->addWidget(EdCarName, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnPreview, BtnPrint, BtnExcel, BtnClose}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(RgDate);
    lay->addLayout(period);
    lay->addLayout(agency);
    lay->addWidget(RgPrint);
    lay->addStretch();
    lay->addLayout(buttons);
    setTabOrder(cbYear_1, cbMonth_1);
    setTabOrder(cbMonth_1, cbYear_2);
    setTabOrder(cbYear_2, cbMonth_2);

    PlDisplay = new qz::ui::ProgressPanel(this, QStringLiteral("PlDisplay"));

    // The agencies are the clients of the register: the ledger names them by their name.
    AgencyLookup = new qz::ui::PickList(EdCarNo, DM->AdoConnR, this);
    AgencyLookup->setSql(AgencyPickSql());
    AgencyLookup->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("여행사명"), 85),
                              GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 104),
                              GridColumn::text(QStringLiteral("Name"), QStringLiteral("대표자명"), 83)});
    // The pick list is shown even when it has no match for the typed name.
    AgencyLookup->setShowWhenEmpty(true);
    connect(AgencyLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdCarNo->setText(row.text(QStringLiteral("CarNo")));
        EdCarName->setText(row.text(QStringLiteral("CustNo")));
        BtnPreview->setFocus();
    });
    // A name typed by hand is not the picked agency's: its code no longer applies.
    connect(EdCarNo, &QLineEdit::textEdited, EdCarName, &QLineEdit::clear);

    // Enter walks the period's lists and then goes to the preview.
    const auto enterTo = [](QWidget *from, QWidget *to) {
        qz::ui::KeyNavOptions keys;
        keys.onEnter = [to] {
            to->setFocus();
            return true;
        };
        qz::ui::KeyNav::install(from, keys);
    };
    enterTo(cbYear_1, cbMonth_1);
    enterTo(cbMonth_1, cbYear_2);
    enterTo(cbYear_2, cbMonth_2);
    enterTo(cbMonth_2, BtnPreview);

    // The starting state is set before the radio signals are connected, so RgCarClick is called by
    // hand and RgPrintClick does not run here.
    RgDate->setItemIndex(Today);
    RgPrint->setItemIndex(int(AgencyReportKind::ByWorkDay));
    setMonths(qz::os::today(), qz::os::today());
    RgCar->setItemIndex(OneTour);
    RgCarClick();

    connect(RgDate, &qz::ui::RadioGroup::itemChanged, this, &TFmCarAccTot::RgDateClick);
    connect(RgCar, &qz::ui::RadioGroup::itemChanged, this, &TFmCarAccTot::RgCarClick);
    connect(RgPrint, &qz::ui::RadioGroup::itemChanged, this, &TFmCarAccTot::RgPrintClick);
    connect(BtnPreview, &QPushButton::clicked, this, &TFmCarAccTot::BtnPreviewClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmCarAccTot::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installCloseOnF12(this);
}

TFmCarAccTot::~TFmCarAccTot() = default;

// Months are written as two digits to match the combo items, so March selects "03".
void TFmCarAccTot::setMonths(const QDate &first, const QDate &last) {
    SelectComboItem(cbYear_1, QString::number(first.year()));
    SelectComboItem(cbMonth_1, first.toString(QStringLiteral("MM")));
    SelectComboItem(cbYear_2, QString::number(last.year()));
    SelectComboItem(cbMonth_2, last.toString(QStringLiteral("MM")));
}

// The year text and the month text are joined by a hyphen, as the combos show them.
QString TFmCarAccTot::FirstMonth() const { return cbYear_1->currentText() + u'-' + cbMonth_1->currentText(); }

QString TFmCarAccTot::LastMonth() const { return cbYear_2->currentText() + u'-' + cbMonth_2->currentText(); }

// Only months are chosen, so Today and ThisMonth give the same range. Last month goes through
// addMonths(-1), so January gives December of the year before. ThisYear spans January to December.
void TFmCarAccTot::RgDateClick() {
    const QDate today = qz::os::today();
    switch (RgDate->itemIndex()) {
    case Today:
    case ThisMonth: setMonths(today, today); break;
    case LastMonthItem: setMonths(today.addMonths(-1), today.addMonths(-1)); break;
    case ThisYear: setMonths(QDate(today.year(), 1, 1), QDate(today.year(), 12, 1)); break;
    default: break;
    }
}

// The agency name and code show only for one agency. Choosing all agencies also closes an open
// pick list.
void TFmCarAccTot::RgCarClick() {
    const bool one = RgCar->itemIndex() == OneTour;
    for (QWidget *w : {static_cast<QWidget *>(LbCarNo), static_cast<QWidget *>(EdCarNo), static_cast<QWidget *>(LbCarName),
                       static_cast<QWidget *>(EdCarName)})
        w->setVisible(one);
    if (!one) AgencyLookup->close();
}

void TFmCarAccTot::RgPrintClick() {
    const int item = RgPrint->itemIndex();
    // The totals cover all time: the months do not apply to them.
    RgCar->setItemIndex(item == int(AgencyReportKind::Totals) ? AllTours : OneTour);
    for (QComboBox *box : {cbYear_1, cbMonth_1, cbYear_2, cbMonth_2}) box->setEnabled(item != int(AgencyReportKind::Totals));
}

void TFmCarAccTot::BtnPreviewClick() { prepareReport(false); }

void TFmCarAccTot::BtnPrintClick() { prepareReport(true); }

void TFmCarAccTot::prepareReport(bool print) {
    AgencyReportRequest request;
    // A negative radio index is read as the first kind.
    request.kind = AgencyReportKind(qMax(0, RgPrint->itemIndex()));
    request.fromMonth = FirstMonth();
    request.toMonth = LastMonth();
    const bool one = RgCar->itemIndex() == OneTour;
    if (one) request.agency = EdCarNo->text().trimmed();

    qz::ui::Progress progress(PlDisplay, QStringLiteral("자료를 불러들이는 중... 잠시만 기다리세요."), 1);
    // A blank agency name in one-agency mode ends the progress panel before the message, so the
    // message is not covered.
    if (one && request.agency.isEmpty()) {
        progress.end();
        MessageBox::information(this, QStringLiteral("여행사명을 입력하세요"));
        EdCarNo->setFocus();
        return;
    }
    qz::ui::runReported(this, [&] {
        qint64 outstanding = 0;
        try {
            // The rows and what is still owed come from one snapshot, so that they agree.
            qz::db::Transaction read(DM->AdoConnR, qz::db::TransactionMode::ReadOnlySnapshot);
            ReadAgencyRows(DM->AdoConnR, request, QyTemp);
            // The outstanding amount is read only when there are rows; otherwise it stays 0.
            if (!QyTemp.isEmpty()) outstanding = AgencyOutstanding(DM->AdoConnR, request);
            read.commit();
        } catch (...) {
            progress.end();   // the error's message is not shown under the panel
            throw;
        }
        if (QyTemp.isEmpty()) {
            progress.end();
            MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
            return;
        }
        const bool totals = request.kind == AgencyReportKind::Totals;
        const QString periodLabel = totals ? QStringLiteral("기간 : 전체")
                                           : QStringLiteral("기간 : ") + request.fromMonth + QStringLiteral(" ~ ") + request.toMonth;
        const QString agencyLabel = QStringLiteral("여행사 : ") + (one ? request.agency : QStringLiteral("전체"));
        // Every agency together owes nothing a month-by-month report could show.
        const bool showOutstanding = request.kind == AgencyReportKind::ByWorkDay || (request.kind == AgencyReportKind::ByMonth && one);
        qz::report::QueryRows rows(QyTemp);
        TFmPrCarAccReport form(request.kind, rows, periodLabel, agencyLabel,
                               showOutstanding ? qz::report::formatMask(outstanding, u"#,0.###") : QString());
        if (print) {
            // Laid out as it prints; a printer's message is not shown under the panel.
            progress.end();
            qz::report::printToDefaultPrinter(form.QuickRep1, this);
            return;
        }
        // The preview lays out the pages it shows as the user goes to them.
        progress.end();
        qz::report::preview(form.QuickRep1, this);
    });
    // Reached after the preview, the print and the no-rows message alike, so QyTemp is never left
    // open by a completed run.
    QyTemp.close();
}
