/*
 * Lists the premium payments made within a period chosen with two date edits, and previews that
 * list for printing. ReadPeriodPayments returns the payments together with each contract's payment
 * dates. The search fills QyNapbu as a local table row by row, adding each payment's ordinal among
 * its contract's payments, a value no stored column holds. A search that succeeds remembers its
 * period. A table watch on BOHEOM and NABBUKEUM repeats that remembered period, not the dates as
 * typed now.
 */
#include "fleet/FmBoNapbuDate.h"

#include "data/fleet/InsuranceLedger.h"
#include "fleet/InsuranceReports.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {


} // namespace

// Each asked date gets its index in the ordered list plus one, or 0 when the date is absent.
// indexOf finds the first match, so repeated dates share the smaller number. Example: for the
// ordered list [d1, d2, d2, d3] and the asked list [d2, d3, d4], the result is [2, 4, 0].
QList<int> PaymentOrdinals(const QStringList &paymentDatesInOrder, const QStringList &datesAsked) {
    QList<int> out;
    for (const QString &d : datesAsked) {
        const int i = paymentDatesInOrder.indexOf(d);
        out << (i < 0 ? 0 : i + 1);
    }
    return out;
}

TFmBoNapbuDate::TFmBoNapbuDate(QWidget *parent) : QWidget(parent), QyNapbu(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmBoNapbuDate"));
    setWindowTitle(QStringLiteral("보험 납부일자 조회"));
    setFont(qz::ui::Fonts::gulim(12));

    CbItem = NamedCombo(this, QStringLiteral("CbItem"));
    CbItem->addItem(QStringLiteral("보험납부일자 조회"));
    EdDay1 = new qz::ui::DateEdit(this);
    EdDay1->setObjectName(QStringLiteral("EdDay1"));
    EdDay2 = new qz::ui::DateEdit(this);
    EdDay2->setObjectName(QStringLiteral("EdDay2"));
    // Both edits start on today, so a search made without changing them covers that single day.
    EdDay1->setDate(qz::os::today());
    EdDay2->setDate(qz::os::today());
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("검색하기(&V)"));
    BtnPrint = NamedButton(this, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    DgSafe = new qz::ui::DataGrid(this);
    DgSafe->setObjectName(QStringLiteral("DgSafe"));
    // The ordinal is filled as text from QString::number, so its column is a text column, centred.
    DgSafe->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 120),
                        GridColumn::date(QStringLiteral("YOUNGSUDATE"), QStringLiteral("납부일자"), 95).align(Qt::AlignCenter),
                        GridColumn::money(QStringLiteral("NABBUMONEY"), QStringLiteral("납부금액"), 100),
                        GridColumn::text(QStringLiteral("IMSINAPBUCNT"), QStringLiteral("납부횟수"), 70).align(Qt::AlignCenter),
                        GridColumn::date(QStringLiteral("GIGANDATE2"), QStringLiteral("보험만기일"), 95).align(Qt::AlignCenter),
                        GridColumn::text(QStringLiteral("INSUCOMPANY"), QStringLiteral("보험회사"), 140),
                        GridColumn::text(QStringLiteral("INSUTEL"), QStringLiteral("보험사연락처"), 120)});
    DgSafe->setQuery(&QyNapbu);

    LayOutPeriodList(this, CbItem, EdDay1, EdDay2, {btnPreview, BtnPrint, BtnClose}, DgSafe);
    resize(1000, 700);

    // The close button names F12; the key does what it says.
    qz::ui::KeyNav::installCloseOnF12(this);
    connect(btnPreview, &QPushButton::clicked, this, &TFmBoNapbuDate::btnPreviewClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmBoNapbuDate::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    // The period as last searched, after a premium payment or a contract saved.
    new qz::ui::TableWatch(this, {u"BOHEOM", u"NABBUKEUM"}, [this] {
        // The watch repeats only a search that has succeeded and whose rows are still open. It
        // uses the stored period, so dates typed but not yet searched are never read by a refresh.
        if (QyNapbu.isOpen() && !m_searchedFrom.isEmpty()) readPayments(m_searchedFrom, m_searchedTo);
    });
}

// The grid is detached before the members go, as the query is destroyed before the base deletes
// its child widgets.
TFmBoNapbuDate::~TFmBoNapbuDate() { DgSafe->setQuery(nullptr); }

void TFmBoNapbuDate::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    MaximiseInWorkspace(this);
    EdDay1->setFocus();
}

void TFmBoNapbuDate::btnPreviewClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    if (!CheckListPeriod(this, EdDay1, EdDay2)) return;
    // The "no data" message follows only a read that succeeded. A failed read has already been
    // reported by guarded and returns false.
    if (readPayments(EdDay1->dateText(), EdDay2->dateText()) && QyNapbu.isEmpty())
        MessageBox::information(this, QStringLiteral("찾는 자료가 없습니다."));
}

bool TFmBoNapbuDate::readPayments(const QString &from, const QString &to) {
    // The period read and the rebuild of the local rows both run inside one guard. Any failure in
    // either makes the whole search return false.
    const bool ok = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        const PeriodPayments found = ReadPeriodPayments(DM->AdoConnR, from, to, ListOwner());
        DgSafe->reload([&] {
            // These are the local table's columns. The values handed to appendLocal must follow
            // the same order: ADDNO, then car, date, amount, ordinal, expiry, insurer and phone.
            QyNapbu.openLocal({{QStringLiteral("ADDNO"), qz::db::LocalType::Integer},
                               {QStringLiteral("CARNO")},
                               {QStringLiteral("YOUNGSUDATE")},
                               {QStringLiteral("NABBUMONEY"), qz::db::LocalType::Integer},
                               {QStringLiteral("IMSINAPBUCNT")},
                               {QStringLiteral("GIGANDATE2")},
                               {QStringLiteral("INSUCOMPANY")},
                               {QStringLiteral("INSUTEL")}});
            for (const PeriodPayment &p : found.rows) {
                // The ordinal is the payment date's place among the dates of its own contract,
                // found through ADDNO. A date missing from that list gives 0.
                const int ordinal = PaymentOrdinals(found.datesOf.at(p.addNo), {p.date}).first();
                QyNapbu.appendLocal({p.addNo, p.carNo, p.date, p.paid, QString::number(ordinal), p.expiry, p.insurer,
                                     p.insurerTel});
            }
            QyNapbu.first();
        });
    });
    // Only a read that succeeded becomes the period a refresh repeats. A failed search keeps the
    // earlier period.
    if (ok) {
        m_searchedFrom = from;
        m_searchedTo = to;
    }
    return ok;
}

void TFmBoNapbuDate::BtnPrintClick() {
    if (!qz::app::ProbeConnection(this, qz::app::LostConnectionTryAgainMessage())) return;
    // The report is built on the rows PreviewSearchedList hands over, and lives only for the
    // preview.
    PreviewSearchedList(this, QyNapbu, true, [this](qz::db::Query &rows) {
        TFmPrBoNapbuDate form(rows);
        qz::report::preview(form.QuickRep1, this);
    });
}
