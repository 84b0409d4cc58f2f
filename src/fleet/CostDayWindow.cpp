#include "fleet/CostDayWindow.h"

#include "common/EntryTexts.h"
#include "registers/VehicleLookup.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/Changes.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::MessageBox;

QString TCostDayWindow::RowGoneMessage() { return RowGoneText(); }

QString TCostDayWindow::NotRegisteredMessage() {
    return QStringLiteral("등록되지 않은 차량번호입니다. 차량 등록 메뉴에서 차량을 먼저 등록하세요.");
}

TCostDayWindow::TCostDayWindow(const Setup &setup, QWidget *parent)
    : QWidget(parent), m_setup(setup), m_query(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setFont(qz::ui::Fonts::gulim(12));

    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    BtnDay = button(QStringLiteral("BtnDay"), setup.dayLabel);
    BtnDay->setFocusPolicy(Qt::NoFocus);
    DeWorkDay = new qz::ui::DateEdit(this);
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    DeWorkDay->setFixedWidth(100);
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("검 색(&F2)"));
    BtnPrint = button(QStringLiteral("BtnPrint"), QStringLiteral("기간조회·인쇄(&P)"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{BtnDay, DeWorkDay, BtnSearch, BtnPrint, CbMiSaYong})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(BtnClose);

    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(6);
    m_fields->setVerticalSpacing(3);
    EdCarNo = lineEdit(QStringLiteral("EdCarNo"), 30);
    EdCarName = lineEdit(QStringLiteral("EdCarName"), 30);
    edSeqNo = new QLineEdit(this);
    edSeqNo->setObjectName(QStringLiteral("edSeqNo"));
    edSeqNo->hide();
    addField(0, 0, QStringLiteral("차량번호"), EdCarNo);
    addField(1, 0, QStringLiteral("차     명"), EdCarName);
    Lookup = new VehicleLookup(VehicleLookup::Kind::CostEntry, EdCarNo, EdCarName, CbMiSaYong, this);

    m_buttons = new QVBoxLayout;
    btnASave = button(QStringLiteral("btnASave"), QStringLiteral("추가 저장(&S)"));
    BtnESave = button(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) {
        b->setMinimumWidth(110);
        m_buttons->addWidget(b);
    }
    m_buttons->addStretch();

    m_list = new qz::ui::DataGrid(this);
    m_list->setObjectName(setup.listName);
    m_list->setColumns(setup.columns);
    m_list->setKeyField(CostKeyField(setup.table));
    m_list->setRowNumbersVisible(true);
    m_list->setFooterVisible(false);
    m_list->setQuery(&m_query);

    auto *entry = new QHBoxLayout;
    entry->addLayout(m_fields);
    entry->addSpacing(12);
    entry->addLayout(m_buttons);
    entry->addStretch();
    m_main = new QVBoxLayout(this);
    m_main->setContentsMargins(4, 4, 4, 4);
    m_main->addLayout(bar);
    m_main->addLayout(entry);
    auto *hint = new QLabel(setup.hintLine, this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    m_main->addWidget(hint);
    m_main->addWidget(m_list, 1);

    connect(BtnSearch, &QPushButton::clicked, this, &TCostDayWindow::BtnSearchClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TCostDayWindow::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(btnASave, &QPushButton::clicked, this, [this] { btnASaveClick(btnASave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { btnASaveClick(BtnESave); });
    connect(BtnClear, &QPushButton::clicked, this, &TCostDayWindow::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TCostDayWindow::BtnDelClick);
    connect(m_list, &qz::ui::DataGrid::rowChosen, this, &TCostDayWindow::GridDblClick);
    connect(m_list, &qz::ui::DataGrid::currentRowChanged, this, [this] { currentRowMoved(); });
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::install(DeWorkDay);

    DeWorkDay->setDate(QDate::currentDate());
}

TCostDayWindow::~TCostDayWindow() {
    // The list must not read the query while both go away.
    m_list->setQuery(nullptr);
}

void TCostDayWindow::finishSetup(const QList<QWidget *> &fieldsInOrder, QWidget *below) {
    if (below) m_main->addWidget(below);
    QList<QWidget *> order{EdCarNo, EdCarName};
    order += fieldsInOrder;
    order += {btnASave, BtnESave, BtnClear, BtnDel};
    setTabOrder(DeWorkDay, EdCarNo);
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // A picked vehicle goes on to the window's first field.
    QWidget *next = fieldsInOrder.isEmpty() ? btnASave : fieldsInOrder.first();
    connect(Lookup, &VehicleLookup::picked, this, [next] { next->setFocus(Qt::OtherFocusReason); });
    qz::ui::KeyNav::addEscapeHandler(qz::ui::formOf(this), [this] {
        closePickLists();
        return false;
    });

    // "B급 사용자" reads only.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {btnASave, BtnESave, BtnClear, BtnDel}) b->setEnabled(false);
    ReconnectPending = false;
    edSeqNo->clear();
}

void TCostDayWindow::addField(int row, int column, const QString &label, QWidget *field, int span) {
    m_fields->addWidget(new QLabel(label, this), row, column * 2);
    m_fields->addWidget(field, row, column * 2 + 1, 1, span);
}

qz::ui::MoneyEdit *TCostDayWindow::moneyEdit(const QString &name) {
    auto *e = new qz::ui::MoneyEdit(this);
    e->setObjectName(name);
    return e;
}

QLineEdit *TCostDayWindow::lineEdit(const QString &name, int bytes) {
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    qz::ui::limitBytes(e, bytes);
    return e;
}

bool TCostDayWindow::mileageInRange(qz::ui::MoneyEdit *edit) {
    const qint64 mile = edit->value();
    if (mile >= 0 && mile <= MaxMileage) return true;
    MessageBox::information(this, QStringLiteral("마일리지는 0부터 9,999,999까지 입력할 수 있습니다."));
    edit->setFocus();
    return false;
}

void TCostDayWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    MaximiseInWorkspace(this);
    m_opening = true;
    BtnSearchClick();
    m_opening = false;
    if (EdCarNo->text().isEmpty()) Lookup->showHint();
}

bool TCostDayWindow::worksHere() const { return m_opening || qz::ui::isWorkedIn(const_cast<TCostDayWindow *>(this)); }

qint64 TCostDayWindow::currentKey() const {
    const int row = m_list->currentRow();
    return row < 0 ? -1 : m_list->model()->field(row, CostKeyField(m_setup.table)).asInt();
}

void TCostDayWindow::openDayList(const QString &day, bool atFirstRow) {
    m_reading = true;
    try {
        // The owner filter goes with every reopen, the search's or a save's.
        m_list->reload([&] { OpenDayList(m_query, m_setup.table, day); });
        if (atFirstRow && m_list->rowCount() > 0) m_list->setCurrentRow(0);
    } catch (...) {
        m_reading = false;
        throw;
    }
    m_reading = false;
    m_loadedDay = day;
}

void TCostDayWindow::reloadList() {
    if (m_loadedDay.isEmpty() || !m_query.isOpen()) return;
    const QString day = m_loadedDay;
    if (qz::ui::searchWithReconnect(this, DM->AdoConnR, [&] { openDayList(day); }, SearchAgainText()).ok) afterListRead();
}

void TCostDayWindow::BtnSearchClick() {
    Lookup->removeHint();
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        if (worksHere()) DeWorkDay->setFocus();
        return;
    }
    const QString day = DeWorkDay->dateText();
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR,
        [&] {
            beforeSearch();
            openDayList(day, true);
        },
        SearchAgainText());
    if (found.reconnected) ReconnectPending = true;
    if (!found.ok) return;
    loadCurrentRow();
    afterListRead();
    if (ReconnectPending) {
        // The other windows that keep lists search again; this one just did.
        ReconnectPending = false;
        emit qz::app::changes().connectionRestored(this);
    }
    if (worksHere()) EdCarNo->setFocus();
}

void TCostDayWindow::GridDblClick() { loadCurrentRow(); }

void TCostDayWindow::loadCurrentRow() {
    if (!m_query.isOpen()) return;
    const int row = m_list->currentRow();
    if (row < 0 || m_list->rowCount() == 0) {
        if (!m_setup.emptyListClearsFields) return;
        clearFields();
        EdCarNo->clear();
        EdCarName->clear();
        edSeqNo->setText(QStringLiteral("0"));
        return;
    }
    Lookup->removeHint();
    edSeqNo->setText(QString::number(currentKey()));
    EdCarNo->setText(m_list->model()->field(row, QStringLiteral("CARNO")).asText());
    EdCarName->setText(m_list->model()->field(row, QStringLiteral("CARNAME")).asText());
    if (m_setup.loadTakesDay) DeWorkDay->setDateText(m_list->model()->field(row, QStringLiteral("WORKDAY")).asText());
    loadRow(row);
}

void TCostDayWindow::BtnClearClick() {
    edSeqNo->clear();
    EdCarNo->clear();
    EdCarName->clear();
    clearFields();
    EdCarNo->setFocus();
}

bool TCostDayWindow::btnASaveClick(QAbstractButton *sender) {
    const bool adding = sender != BtnESave;
    auto refuse = [this](const QString &message, QWidget *focus) {
        MessageBox::information(this, message);
        if (focus) focus->setFocus();
        return false;
    };
    if (!DeWorkDay->isValidDate()) return refuse(m_setup.badDayOnSave, DeWorkDay);
    if (!m_query.isOpen())
        return refuse(QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\r"
                                     "눌러 자료 불러오기를 하세요"),
                      nullptr);
    const QString carNo = EdCarNo->text().trimmed();
    if (carNo.isEmpty()) return refuse(QStringLiteral("차량번호를 반드시 입력하세요."), EdCarNo);
    std::optional<QString> carName;
    if (!qz::ui::guarded(this, QString(), [&] { carName = RegisteredVehicleName(DM->AdoConnR, carNo); })) return false;
    if (!carName) return refuse(NotRegisteredMessage(), EdCarNo);
    // The row carries the vehicle's name as the register has it.
    EdCarName->setText(*carName);
    if (!checkEntry()) return false;

    const QString day = DeWorkDay->dateText();
    const bool dayMoved = m_loadedDay != day;
    if (dayMoved && !m_setup.dayMovedAfterCommit) MessageBox::information(this, m_setup.dayMoved);
    qint64 key = -1;
    if (!adding) {
        if (m_list->rowCount() == 0)
            return refuse(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."), nullptr);
        key = currentKey();
        if (key < 0 || edSeqNo->text().trimmed() != QString::number(key)) return refuse(m_setup.notChosen, nullptr);
    }

    bool gone = false;
    const bool written =
        qz::ui::Guarded(this, VehicleSaveFailedText())
            .inTransaction(DM->AdoConnR)
            .whenRollbackFails(m_setup.lostWhileSaving, [this] { BtnSearchClick(); })
            .afterCommit(
                [&] {
                    if (gone) return;
                    edSeqNo->setText(QString::number(key));
                    if (dayMoved && m_setup.dayMovedAfterCommit) MessageBox::information(this, m_setup.dayMoved);
                    afterWrite(key);
                },
                ListNotReadText(QStringLiteral("자료는 저장되었으나")))
            .run([&] {
                if (adding) key = insertEntry(DM->AdoConnR, day, *carName);
                else gone = !updateEntry(DM->AdoConnR, key, day, *carName);
            });
    if (written && gone) {
        // Deleted on another PC since the list was read: nothing was written.
        MessageBox::information(this, RowGoneMessage());
        reloadList();
        loadCurrentRow();
        return false;
    }
    return written;
}

void TCostDayWindow::afterWrite(qint64 key) {
    // The list moves to the saved row's day and stands on it; the fields keep what
    // the user typed, which is now the saved row.
    openDayList(DeWorkDay->isValidDate() ? DeWorkDay->dateText() : m_loadedDay);
    if (key >= 0) m_list->locateKey(QString::number(key));
    afterListRead();
    emit qz::app::changes().costsChanged(this);
}

void TCostDayWindow::BtnDelClick() {
    if (!m_query.isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const qint64 key = currentKey();
    if (m_list->rowCount() == 0 || key < 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    QString refused;
    bool gone = false;
    const bool ran =
        qz::ui::Guarded::remove(this, DM->AdoConnR)
            .afterConnectionLost([this] { BtnSearchClick(); })
            .afterCommit(
                [&] {
                    if (!refused.isEmpty()) return;
                    openDayList(m_loadedDay);
                    loadCurrentRow();
                    afterListRead();
                },
                ListNotReadText(QStringLiteral("자료는 삭제되었으나")))
            .run([&] {
                refused = refuseDelete(DM->AdoConnR, key);
                if (refused.isEmpty()) gone = !DeleteCostRow(DM->AdoConnR, m_setup.table, key);
            });
    if (!ran) return;
    if (!refused.isEmpty()) {
        MessageBox::information(this, refused);
        return;
    }
    if (gone) MessageBox::information(this, RowGoneMessage());
    else emit qz::app::changes().costsChanged(this);
}

void TCostDayWindow::BtnPrintClick() {
    qz::app::OpenWindow(QStringLiteral("TFmCarFeeCalc"), {{QStringLiteral("printKind"), m_setup.printKind}});
}
