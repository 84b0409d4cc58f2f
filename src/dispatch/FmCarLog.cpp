/*
 * A window that lists the CARMILELOG rows in a grid bound to QyCarMile, read through the
 * connection DM->AdoConnR. BtnSearchClick refills the grid inside qz::ui::guarded. A TableWatch on
 * CARMILELOG calls BtnSearchClick when that table changes and once on the window's first show, so
 * the user never needs to search before seeing rows. A database error carrying the engine's
 * table-unknown code is swallowed inside the search, which leaves the grid without rows. Every
 * other error goes on to guarded.
 */
#include "dispatch/FmCarLog.h"

#include "data/dispatch/CarMileLog.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;

namespace {

// The engine's "Table unknown" (isc_dsql_relation_err).
constexpr long kTableUnknown = 335544580L;

} // namespace

// The query is constructed on the read connection before the grid exists. The grid is pointed at
// it only after its columns are set.
TfmCarLog::TfmCarLog(QWidget *parent) : QWidget(parent), QyCarMile(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmCarLog"));
    setWindowTitle(QStringLiteral("수정로그기록"));
    setFont(qz::ui::Fonts::gulim(12));

    BtnSearch = NamedButton(this, QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    GridLog = new qz::ui::DataGrid(this);
    GridLog->setObjectName(QStringLiteral("GridLog"));
    // The table's columns in its order, the client code left out.
    GridLog->setColumns({
        GridColumn::text(u"LOGDATE", u"기록일시", 130), GridColumn::text(u"LOGST", u"구분", 40),
        GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("배차일자")),
        GridColumn::text(u"ENTERNAME", u"거래처명", 120), GridColumn::text(u"PUMMOK", u"적재품"),
        GridColumn::text(u"TON", u"톤수", 50), GridColumn::text(u"STARTAREA", u"상차지"),
        GridColumn::text(u"ENDAREA", u"하차지"), GridColumn::text(u"CARNO", u"차량번호", 90), GridColumn::text(u"NAME", u"이름"),
        GridColumn::text(u"HP", u"휴대폰", 100), GridColumn::money(u"OLD_REQKEUM", u"전청구금액"),
        GridColumn::money(u"REQKEUM", u"청구금액"), GridColumn::money(u"OLD_PAYKEUM", u"전지불금액"),
        GridColumn::money(u"PAYKEUM", u"지불금액"), GridColumn::money(u"FEE", u"수수료"), GridColumn::text(u"YONGCHA", u"용차지"),
        GridColumn::text(u"BIGO", u"비고", 120), GridColumn::text(u"GUBUN", u"구분", 50),
        GridColumn::text(u"WORKMAN", u"담당"), GridColumn::date(QStringLiteral("PAYDAY"), QStringLiteral("지급일")),
        GridColumn::date(QStringLiteral("REQDAY"), QStringLiteral("청구일")), GridColumn::text(u"PAYYN", u"지급완료", 60),
        GridColumn::text(u"SUKEUMYN", u"수금완료", 60), GridColumn::text(u"CLOSEYN", u"마감여부", 60),
        GridColumn::integer(QStringLiteral("INSUCHK"), QStringLiteral("인수증확인")), GridColumn::text(u"BANK", u"은행명"),
        GridColumn::text(u"ACCNO", u"계좌번호", 110), GridColumn::text(u"ACCNAME", u"예금주명"),
        GridColumn::text(u"USERNO", u"담당자ID"),
    });
    // From here on, GridLog->reload refills this query, and the grid shows whatever the query
    // holds.
    GridLog->setQuery(&QyCarMile);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(BtnSearch);
    top->addWidget(BtnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(GridLog, 1);
    resize(1000, 600);

    connect(BtnSearch, &QPushButton::clicked, this, &TfmCarLog::BtnSearchClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    (new qz::ui::TableWatch(this, {u"CARMILELOG"}, [this] { BtnSearchClick(); }))->searchOnFirstShow([this] { BtnSearchClick(); });
}

TfmCarLog::~TfmCarLog() = default;

void TfmCarLog::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show maximises the window in the workspace. Later shows, such as restoring
    // it, keep whatever size the user left.
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}

void TfmCarLog::BtnSearchClick() {
    // An empty QString is passed as guarded's text argument.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        // The try sits inside guarded's lambda, so the table-unknown error is handled before
        // guarded sees it. Any other DbError, or any other exception, is rethrown to guarded. For
        // example, a database lacking CARMILELOG raises code 335544580, and the search then ends
        // quietly with guarded reporting success.
        try {
            // ReadCarMileLogList runs inside reload, so the grid refreshes from QyCarMile only
            // after the read returns without throwing.
            GridLog->reload([this] {
                ReadCarMileLogList(QyCarMile);
            });
        } catch (const qz::db::DbError &e) {
            // A database that never had the log shows it empty; anything else is said.
            if (!e.hasCode(kTableUnknown)) throw;
        }
    });
}
