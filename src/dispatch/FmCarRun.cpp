#include "dispatch/FmCarRun.h"

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/DispatchEntry.h"
#include "dispatch/DispatchRights.h"
#include "dispatch/FmPrCarRunBiz.h"
#include "rowedit/RowEditTexts.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/ConnectionProbe.h"
#include "app/WindowOpen.h"
#include "app/LoginState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

const QString kOpenFirst() { return QStringLiteral(" '검색'을 눌러 자료를 불러오세요."); }

QPushButton *button(QWidget *parent, const char16_t *name, const char16_t *caption) {
    return NamedButton(parent, QString::fromUtf16(name), QString::fromUtf16(caption));
}

} // namespace

QList<GridColumn> TFmCarRun::DayListColumns() {
    auto money = [](const char16_t *f, const char16_t *t) { return GridColumn::money(f, t).sum(); };
    return {
        GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("배차일자"), 100).footerLabel(QStringLiteral("합계")),
        GridColumn::text(u"ENTERNAME", u"거래처명", 130), GridColumn::text(u"TON", u"톤수", 70),
        GridColumn::text(u"JOBTIME", u"작업시간", 60), GridColumn::text(u"JOBSPOT", u"작업장소", 120),
        GridColumn::text(u"JOBDETAIL", u"작업내용", 130), GridColumn::text(u"CARNO", u"차량번호", 90),
        GridColumn::text(u"WORKMAN", u"기사", 60), money(u"REQKEUM", u"청구금액"),
        GridColumn::tick(QStringLiteral("CVAT"), QStringLiteral("부가세")), money(u"VATKEUM", u"세액"),
        money(u"SUKEUM", u"수금액"), money(u"MISUKEUM", u"미수금"), money(u"PAYKEUM", u"지급금액"),
        GridColumn::text(u"PAYYN", u"지급완료", 55).align(Qt::AlignCenter), money(u"REQFEE", u"수수료"),
        GridColumn::date(QStringLiteral("MYUNGDAY"), QStringLiteral("명세서")),
        GridColumn::date(QStringLiteral("TAXDAY"), QStringLiteral("계산서")), GridColumn::text(u"BALJUCH", u"협력사명", 90),
        GridColumn::text(u"SMBIGO", u"비고", 90), GridColumn::text(u"BIGO", u"메모", 150),
        GridColumn::date(QStringLiteral("SUDAY"), QStringLiteral("수금일자")),
        GridColumn::date(QStringLiteral("PAYDAY"), QStringLiteral("지급일자")),
    };
}

TFmCarRun::TFmCarRun(QWidget *parent)
    : QWidget(parent), Panel3(new TDispatchEntry(EntryHost::DailyWindow, this)), QyCarMile(DM->AdoConnR),
      QyTemp(Panel3->QyTemp) {
    setObjectName(QStringLiteral("FmCarRun"));
    // Rows written elsewhere (the editor, the statistics window's bulk actions, the
    // import) show here; the day is searched when the window first shows.
    (new qz::ui::TableWatch(this, {u"CARMILE"}, [this] { ReloadDayList(); }))->searchOnFirstShow([this] {
        if (m_unreachable) return;   // said so already
        m_opening = true;
        BtnSearchClick();
        m_opening = false;
    });
    setWindowTitle(QStringLiteral("일일배차"));
    setFont(qz::ui::Fonts::gulimChe(12));

    DeStartDay = Panel3->DeStartDay;
    CbMiSaYong = Panel3->CbMiSaYong;
    cbJobTime = Panel3->cbJobTime;

    // Top bar
    BtnSearch = button(this, u"BtnSearch", u"검 색(&F2)");
    BtnPrint = button(this, u"BtnPrint", u"기간조회·인쇄(&P)");
    btnSave = button(this, u"btnSave", u"거래처별배차현황(&B)");
    btnAllSel = button(this, u"btnAllSel", u"전체선택");
    btnAllCls = button(this, u"btnAllCls", u"선택해제");
    BitBtn1 = button(this, u"BitBtn1", u"자료복사");
    BtnClose = button(this, u"BtnClose", u"종  료(F12)");
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("차량 배차일"), this));
    bar->addWidget(DeStartDay);
    DeStartDay->setFixedWidth(100);
    for (QPushButton *b : {BtnSearch, BtnPrint, btnSave, btnAllSel, btnAllCls, BitBtn1}) bar->addWidget(b);
    bar->addWidget(CbMiSaYong);
    bar->addStretch();
    bar->addWidget(BtnClose);

    BtnDel = button(this, u"BtnDel", u"삭 제(&D)");
    Panel3->buttonColumn()->addWidget(BtnDel);
    Panel3->buttonColumn()->addStretch();
    Panel3->buttonColumn()->addWidget(new QLabel(QStringLiteral("자료선택: 더블클릭, 엔터키"), this));

    GridCarFix = new qz::ui::DataGrid(this);
    GridCarFix->setObjectName(QStringLiteral("GridCarFix"));
    GridCarFix->setColumns(DayListColumns());
    GridCarFix->setKeyField(QStringLiteral("ID"));
    GridCarFix->setTickColumn(0);
    GridCarFix->setFrozenColumns(7);
    GridCarFix->setRowNumbersVisible(true);
    GridCarFix->setQuery(&QyCarMile);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    main->addWidget(Panel3);
    main->addWidget(GridCarFix, 1);

    // Copy panel, over the window while it is used.
    PlJaeGyeYak = new QFrame(this);
    PlJaeGyeYak->setObjectName(QStringLiteral("PlJaeGyeYak"));
    PlJaeGyeYak->setFrameShape(QFrame::Panel);
    PlJaeGyeYak->setFrameShadow(QFrame::Raised);
    PlJaeGyeYak->setAutoFillBackground(true);
    DeJaeGyeYak = new qz::ui::DateEdit(PlJaeGyeYak);
    DeJaeGyeYak->setObjectName(QStringLiteral("DeJaeGyeYak"));
    BtnJaeGyeYak = button(PlJaeGyeYak, u"BtnJaeGyeYak", u"복 사");
    BtnClose2 = button(PlJaeGyeYak, u"BtnClose2", u"닫 기");
    {
        auto *lay = new QVBoxLayout(PlJaeGyeYak);
        lay->addWidget(new QLabel(QStringLiteral("선택한 자료의 복사를 위해 배차일자를 선택하세요!"), PlJaeGyeYak));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("배차일자"), PlJaeGyeYak));
        row->addWidget(DeJaeGyeYak);
        row->addWidget(BtnJaeGyeYak);
        row->addWidget(BtnClose2);
        lay->addLayout(row);
    }
    PlJaeGyeYak->adjustSize();
    PlJaeGyeYak->hide();

    PlDisplay_2 = new qz::ui::ProgressPanel(this, QStringLiteral("PlDisplay_2"));

    setTabOrder(DeStartDay, Panel3->EdEnterName);

    connect(BtnSearch, &QPushButton::clicked, this, &TFmCarRun::BtnSearchClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmCarRun::BtnPrintClick);
    connect(btnSave, &QPushButton::clicked, this, &TFmCarRun::btnSaveClick);
    connect(btnAllSel, &QPushButton::clicked, this, &TFmCarRun::btnAllSelClick);
    connect(btnAllCls, &QPushButton::clicked, this, &TFmCarRun::btnAllClsClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmCarRun::BitBtn1Click);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(BtnDel, &QPushButton::clicked, this, &TFmCarRun::BtnDelClick);
    connect(BtnJaeGyeYak, &QPushButton::clicked, this, &TFmCarRun::BtnJaeGyeYakClick);
    connect(BtnClose2, &QPushButton::clicked, this, &TFmCarRun::BtnClose2Click);
    connect(Panel3->btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(true); });
    connect(Panel3->BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(false); });
    connect(GridCarFix, &qz::ui::DataGrid::rowChosen, this, &TFmCarRun::GridCarFixDblClick);
    // The collection and payment panels open on the list's row only.
    Panel3->setPanelHost({[this] { return QyCarMile.isOpen(); },
                          [this]() -> qint64 {
                              const int row = GridCarFix->currentRow();
                              return row < 0 ? -1 : GridCarFix->model()->field(row, QStringLiteral("ID")).asInt();
                          }});
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::install(DeJaeGyeYak);

    DeStartDay->setDate(qz::os::today());
    // A connection lost since the last window used it (a server restarted) is opened
    // again before the opening reads anything. When it cannot be, the window opens
    // empty after the one message, and "검색" tries again.
    m_unreachable = !qz::app::ProbeConnection(this, qz::app::LostConnectionPressSearchMessage());
    if (!m_unreachable) qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Panel3->FillJobTimes(); });
    // B reads only: no add, change, clear or delete; copying to another day stays open.
    Panel3->ApplyGrade();
    if (CurrentUserGrade == GradeB()) BtnDel->setEnabled(false);
    Panel3->edSeqNo->clear();
}

TFmCarRun::~TFmCarRun() = default;

void TFmCarRun::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    MaximiseInWorkspace(this);
}

bool TFmCarRun::worksHere() const {
    // Focus moves only in the window the user works in (or is opening); a refresh
    // asked for by another window must not pull the user over here.
    return m_opening || qz::ui::isWorkedIn(const_cast<TFmCarRun *>(this));
}

void TFmCarRun::openDayList(const QString &day) {
    const bool newDay = day != m_searchedDay || !QyCarMile.isOpen();
    // Each row with its state as read, which the entry fields keep for the save.
    GridCarFix->reload([&] { ReadCarMileDayList(QyCarMile, day, DispatchRowOwner()); });
    // Another day starts at its first row; the same day stays where it was.
    if (newDay && GridCarFix->rowCount() > 0) GridCarFix->setCurrentRow(0);
    m_searchedDay = day;
}

void TFmCarRun::afterListRead(bool asked) {
    // An open collection or payment panel is work in progress, like a typed field; fields
    // the user emptied stay so until he asks for the list himself.
    if (Panel3->HasUnsavedChanges() || Panel3->PanelOpen() || (Panel3->WasEmptied() && !asked)) return;
    loadCurrentRow();
}

void TFmCarRun::BtnSearchClick() {
    if (SearchDay()) GridCarFix->model()->takeShownVersions();
}

bool TFmCarRun::SearchDay() {
    if (!DeStartDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        if (worksHere()) DeStartDay->setFocus();
        return false;
    }
    const QString day = DeStartDay->dateText();
    // Any error of the search: the connection is closed and opened again and the search runs once more.
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(this, DM->AdoConnR, [&] { openDayList(day); },
                                                                    qz::app::LostConnectionPressSearchMessage(), 1, qz::ui::ReconnectOn::AnyError);
    if (!found.ok) return false;
    listRead(true);
    if (worksHere()) Panel3->EdEnterName->setFocus();
    return true;
}

void TFmCarRun::listRead(bool asked) {
    if (m_unreachable) {
        // The opening could not read the work time classes: they come with the first search that can.
        m_unreachable = false;
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Panel3->FillJobTimes(); });
    }
    afterListRead(asked);
}

void TFmCarRun::ReloadDayList() {
    // A list no search could read yet (the connection was lost) is read for the day as typed.
    QString day = m_searchedDay;
    if (day.isEmpty() && DeStartDay->isValidDate()) day = DeStartDay->dateText();
    if (day.isEmpty()) return;
    if (qz::ui::searchWithReconnect(this, DM->AdoConnR, [&] { openDayList(day); }, qz::app::LostConnectionPressSearchMessage(), 1,
                                    qz::ui::ReconnectOn::AnyError)
            .ok)
        listRead(false);
}

void TFmCarRun::GridCarFixDblClick() {
    if (Panel3->RefusedWhilePanelOpen()) return;
    loadCurrentRow();
}

void TFmCarRun::loadCurrentRow() {
    const int row = GridCarFix->currentRow();
    if (!QyCarMile.isOpen() || row < 0) return;
    const int queryRow = GridCarFix->model()->queryRow(row);
    Panel3->LoadRow(CarMileRowAt(QyCarMile, queryRow), QyCarMile.at(queryRow, QStringLiteral("ID")).asInt(),
                    qz::db::RowVersionAt(QyCarMile, queryRow));
}

void TFmCarRun::btnASaveClick(bool adding) {
    if (Panel3->RefusedWhilePanelOpen()) return;
    EntrySaveSteps steps;
    steps.adding = adding;
    steps.listOpen = QyCarMile.isOpen();
    const int current = GridCarFix->currentRow();
    steps.id = current >= 0 ? GridCarFix->model()->field(current, QStringLiteral("ID")).asInt() : -1;
    steps.checkRow = [this, adding, current] {
        if (adding) return true;
        // A user who sees only his own rows changes only those.
        if (TDispatchEntry::SeesOnlyOwnRows() && current >= 0
            && GridCarFix->model()->field(current, QStringLiteral("USERNO")).asText().trimmed() != CurrentUserId) {
            MessageBox::information(this, TDispatchEntry::OwnRowsMessage());
            return false;
        }
        // The fields must hold the row the list stands on.
        if (current < 0 || Panel3->LoadedId() != GridCarFix->model()->field(current, QStringLiteral("ID")).asInt()) {
            MessageBox::information(this, QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 "
                                                         "수정을 해주세요."));
            return false;
        }
        return true;
    };
    steps.afterCommit = [this](qint64 key) {
        const QString day = DeStartDay->dateText();
        if (m_searchedDay != day) {
            MessageBox::information(this, QStringLiteral("차량배차일 변경시에는 저장과 동시에 변경된 일자의 자료를 "
                                                         "불러옵니다."));
        }
        openDayList(day);
        GridCarFix->locateKey(QString::number(key));
    };
    steps.afterCommitFailMessage = ListNotReadText(QStringLiteral("자료는 저장되었으나"));
    // A save that met a lost connection leaves the entry and the list as they are, and the
    // next save opens the connection again itself: a search run here would tell a server
    // still away as "press 검색", or open a connection that a restart then drops under the
    // next save.

    // Refused over another PC's change or delete: the list is read again by the refusal
    // itself (its table watch), to be chosen again; the fields keep what was typed.
    Panel3->SaveEntry(steps);
}

void TFmCarRun::centre(QWidget *panel) {
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    panel->raise();
}

void TFmCarRun::BtnDelClick() {
    if (Panel3->RefusedWhilePanelOpen()) return;
    if (!QyCarMile.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    // Each ticked row as the list showed it: one another PC changed since stops the delete.
    const QList<qz::db::ShownRow> ticked = GridCarFix->model()->tickedShownRows();
    if (ticked.isEmpty()) {
        MessageBox::information(this, QStringLiteral("선택된 자료가 없습니다. 삭제할 자료를 체크표시 해주세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;

    qz::ui::Progress progress(PlDisplay_2, QStringLiteral("선택한 자료를 삭제하는 중입니다. 잠시 대기하세요."),
                              int(ticked.size()), {.frozen = GridCarFix});
    const bool deleted = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .onFailure([&] { progress.end(); })
                             .afterCommit(
                                 [&] {
                                     progress.end();
                                     openDayList(m_searchedDay);
                                 },
                                 ListNotReadText(QStringLiteral("자료는 삭제되었으나")))
                             .run([&] { DeleteCarMileRows(DM->AdoConnR, ticked, [&] { progress.step(); }); });
    if (!deleted) return;
    GridCarFix->model()->tickAll(false);
    loadCurrentRow();
    MessageBox::information(this, QStringLiteral("선택한 자료를 삭제하였습니다."));
}

void TFmCarRun::tickAllRows(bool ticked) {
    if (!QyCarMile.isOpen()) {
        MessageBox::information(this, kOpenFirst());
        return;
    }
    if (GridCarFix->rowCount() == 0) {
        MessageBox::information(this, ticked ? QStringLiteral("선택할 자료가 없습니다.") : QStringLiteral("해제할 자료가 없습니다."));
        return;
    }
    GridCarFix->model()->tickAll(ticked);
    Panel3->BtnClearClick();
}

void TFmCarRun::btnAllSelClick() { tickAllRows(true); }

void TFmCarRun::btnAllClsClick() { tickAllRows(false); }

void TFmCarRun::BitBtn1Click() {
    if (!QyCarMile.isOpen()) {
        MessageBox::information(this, kOpenFirst());
        return;
    }
    if (GridCarFix->model()->tickedCount() == 0) {
        MessageBox::information(this, QStringLiteral("선택된 자료가 없습니다. 복사할 자료를 선택(체크박스에 체크표시)해 주세요."));
        return;
    }
    centre(PlJaeGyeYak);
    DeJaeGyeYak->setDate(qz::os::today().addDays(1));
    PlJaeGyeYak->show();
    DeJaeGyeYak->setFocus();
}

void TFmCarRun::BtnClose2Click() { PlJaeGyeYak->hide(); }

void TFmCarRun::BtnJaeGyeYakClick() {
    if (GridCarFix->model()->tickedCount() == 0) {
        MessageBox::information(this, QStringLiteral("선택된 자료가 없습니다. 복사할 자료를 선택(체크박스에 체크표시)해 주세요."));
        return;
    }
    if (!DeJaeGyeYak->isValidDate()) {
        MessageBox::information(this, QStringLiteral("배차일자를 바르게 입력하세요"));
        DeJaeGyeYak->setFocus();
        return;
    }
    PlJaeGyeYak->hide();
    const QString day = DeJaeGyeYak->dateText();

    // A server lost from here on leaves the panel as it was, with its day: the same copy
    // is one press away.
    const auto showPanelAgain = [this] {
        centre(PlJaeGyeYak);
        PlJaeGyeYak->show();
        DeJaeGyeYak->setFocus();
    };
    bool occupied = false;
    if (!qz::ui::Guarded::checkBeforeSave(this).run([&] { occupied = IsDayDispatched(DM->AdoConnR, day); })) {
        showPanelAgain();
        return;
    }
    if (occupied
        && !MessageBox::question(this, QStringLiteral("선택한 배차일자에 자료가 존재합니다. 추가하시겠습니까?"),
                                 QStringLiteral("질문"), true))
        return;

    // The ticked rows as the list shows them.
    QList<CarMileRow> rows;
    for (const int row : GridCarFix->model()->tickedRows())
        rows << CarMileRowAt(QyCarMile, GridCarFix->model()->queryRow(row));
    qz::ui::Progress progress(PlDisplay_2, QStringLiteral("선택한 자료를 복사하는 중입니다. 잠시 대기하세요."),
                              int(rows.size()), {.frozen = GridCarFix});
    bool lost = false;
    const bool copied =
        qz::ui::Guarded(this, QStringLiteral("선택한 자료가 다른PC에서 변경되어 변경된 최신자료를 불러옵니다"))
            .inTransaction(DM->AdoConnR)
            .whenConnectionLost(qz::ui::Guarded::SaveLostText())
            .onFailure([&](qz::ui::ActionFailure kind) {
                progress.end();
                lost = kind == qz::ui::ActionFailure::ConnectionLost;
                if (!lost) Panel3->ClearFields();
            })
            .afterCommit(
                [&] {
                    progress.end();
                    openDayList(m_searchedDay);
                },
                ListNotReadText(QStringLiteral("자료는 복사되었으나")))
            .run([&] {
                for (const CarMileRow &r : rows) {
                    AddCarMileCopy(DM->AdoConnR, r, day, CurrentUserId);
                    progress.step();
                }
            });
    if (!copied) {
        if (lost) showPanelAgain();
        // As the message says: the list is read again.
        else ReloadDayList();
        return;
    }
    Panel3->BtnClearClick();
    MessageBox::information(this, QStringLiteral("선택한 자료를 해당 배차일자로 복사하였습니다."));
}

void TFmCarRun::BtnPrintClick() {
    qz::app::OpenWindow(QStringLiteral("TFmFixPrint"));
}

void TFmCarRun::btnSaveClick() {
    if (!DeStartDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        DeStartDay->setFocus();
        return;
    }
    const QString day = DeStartDay->dateText();
    // The day's rows by client; a user who sees only his own rows gets only those here too.
    const bool read = qz::ui::guarded(this, DM->AdoConnR, QString(),
                                      [&] { ReadCarMileDaySheetList(QyTemp, day, DispatchRowOwner()); });
    if (!read) return;
    if (QyTemp.isEmpty()) {
        QyTemp.close();
        MessageBox::information(this, QStringLiteral("등록된 자료가 없습니다."));
        return;
    }
    qz::ui::runReported(this, [&] {
        TFmPrCarRunBiz sheet(QyTemp);
        sheet.QrLbGiGan->setText(QStringLiteral("기간 : ") + day + QStringLiteral(" ~ ") + day);
        sheet.QrLbCar->setText(QStringLiteral("차량 : 전체"));
        qz::report::preview(sheet.QuickRep1, this);
    });
    QyTemp.close();
}

bool TFmCarRun::RefillJobTime() { return Panel3->RefillJobTime(); }
