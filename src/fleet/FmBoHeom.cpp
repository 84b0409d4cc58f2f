#include "fleet/FmBoHeom.h"

#include "fleet/InsuranceLedger.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/Changes.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "registers/AlarmResync.h"
#include "registers/VehicleLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

QPointer<TFmBoHeom> FmBoHeom;

namespace {

struct CoverageSpec {
    const char16_t *column;   // flag; the premium is column + "COIN"
    const char16_t *name;     // RgX / CeX
    const char16_t *caption;
};
const CoverageSpec kCoverages[TFmBoHeom::Coverages] = {
    {u"DAEIN1", u"DaeIn1", u"대인 배상I"},        {u"DAEIN2", u"DaeIn2", u"대인 배상II"},
    {u"DAEMUL", u"DaeMul", u"대물 배상"},         {u"JASIN", u"JaSin", u"자기신체사고"},
    {u"MUBOHEOM", u"MuBoHeom", u"무보험차 상해"}, {u"JACHA", u"JaCha", u"자기차량손해"},
    {u"SOS", u"SOS", u"긴급출동 특약"},           {u"LAW", u"Law", u"법률비용지원"},
};

// Driver age limits: the item's caption and what the column holds.
const char16_t *const kAgeItems[] = {u"전연령", u"만21세", u"만24세", u"만26세", u"만30세",
                                     u"만35세", u"만38세", u"만43세", u"만48세"};
QString ageStored(int item) {
    const QString caption = QString::fromUtf16(kAgeItems[item]);
    return item == 0 ? caption : caption.mid(1);
}

QString today() { return qz::db::dateText(QDate::currentDate()); }

QString saveFailed() {
    return QStringLiteral("등록이 안된 차량번호를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.\r만약 등록이 안된 차량인 경우 먼저 "
                          "차량 등록 메뉴에서 차량을 등록하세요.");
}
QString dateTaken() { return QStringLiteral("동일한 일자의 계약건이 존재합니다. 자료를 불러옵니다."); }

// A masked text as the column keeps it: the mask's blanks and the blanks around it gone.
QString maskText(const QLineEdit *e) { return e->text().trimmed(); }

// An edit at least as wide as the whole of its masked text: a squeezed one scrolls the
// year's first digits (or the time's) out of sight.
void fitWholeText(QLineEdit *e, const QString &widest) {
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    const QMargins text = e->textMargins();
    // Two pixels of the line edit's own margin on each side, and room for the cursor.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(widest) + 2 * frame + text.left() + text.right() + 2 * 2 + 2);
}
void fitWholeDate(qz::ui::DateEdit *e) { fitWholeText(e, QStringLiteral("0000-00-00")); }

} // namespace

QString TFmBoHeom::CoverageColumn(int i) { return QString::fromUtf16(kCoverages[i].column); }

TFmBoHeom::TFmBoHeom(QWidget *parent)
    : QWidget(parent), QyBoHeom(DM->AdoConnR),
      QyNabBu(DM->AdoConnR, QStringLiteral("Select * from NabBuKeum Where AddNo=:ADDNO Order By YoungSuDate, GuBun Desc")),
      QyOldData(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmBoHeom"));
    setWindowTitle(QStringLiteral("차량 보험"));
    setFont(qz::ui::Fonts::gulim(12));

    const auto edit = [this](const QString &name, int bytes) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        qz::ui::limitBytes(e, bytes);
        return e;
    };
    const auto date = [this](const QString &name) {
        auto *e = new qz::ui::DateEdit(this);
        e->setObjectName(name);
        fitWholeDate(e);
        return e;
    };
    const auto money = [this](const QString &name, bool readOnly = false) {
        auto *e = new qz::ui::MoneyEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        return e;
    };
    const auto rate = [this](const QString &name) {
        auto *e = new qz::ui::DecimalEdit(2, this);
        e->setObjectName(name);
        e->setLimit(qz::db::kMaxNumeric9, QStringLiteral("비율"));   // NUMERIC(9,2)
        return e;
    };
    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };

    EdCarNo = edit(QStringLiteral("EdCarNo"), 30);
    EdCarName = edit(QStringLiteral("EdCarName"), 30);
    DeGyeYakDay = date(QStringLiteral("DeGyeYakDay"));
    Lb_ConsulCode = new QLabel(QStringLiteral("0"), this);
    Lb_ConsulCode->setObjectName(QStringLiteral("Lb_ConsulCode"));
    Lb_ConsulCode->hide();
    EdInSuNo = edit(QStringLiteral("EdInSuNo"), 30);
    EdInSuCompany = edit(QStringLiteral("EdInSuCompany"), 40);
    EdInSuUser = edit(QStringLiteral("EdInSuUser"), 20);
    EdInSuTel = edit(QStringLiteral("EdInSuTel"), 30);
    EdGyeYakJa = edit(QStringLiteral("EdGyeYakJa"), 20);
    EdGyeYakJaNo = edit(QStringLiteral("EdGyeYakJaNo"), 20);
    EdPiBoHeomJa = edit(QStringLiteral("EdPiBoHeomJa"), 20);
    EdPiBoHeomJaNo = edit(QStringLiteral("EdPiBoHeomJaNo"), 20);
    QStringList ages;
    for (const char16_t *a : kAgeItems) ages << QString::fromUtf16(a);
    RgUserAge = new qz::ui::RadioGroup(QStringLiteral("운전 연령"), ages, 5, this);
    RgUserAge->setObjectName(QStringLiteral("RgUserAge"));
    EdZipCode = edit(QStringLiteral("EdZipCode"), 7);
    EdZipCode->setInputMask(QStringLiteral("999-999"));
    EdJuSo = edit(QStringLiteral("EdJuSo"), 100);
    DeGiGan1 = date(QStringLiteral("DeGiGan1"));
    DeGiGan2 = date(QStringLiteral("DeGiGan2"));
    MeStart = edit(QStringLiteral("MeStart"), 5);
    MeStart->setInputMask(QStringLiteral("99:99"));
    MeEnd = edit(QStringLiteral("MeEnd"), 5);
    MeEnd->setInputMask(QStringLiteral("99:99"));
    for (QLineEdit *time : {MeStart, MeEnd}) fitWholeText(time, QStringLiteral("00:00"));
    EdBiGo2 = edit(QStringLiteral("EdBiGo2"), 100);
    CeGaIb = rate(QStringLiteral("CeGaIb"));
    CeDaeIn = rate(QStringLiteral("CeDaeIn"));
    CeImui = rate(QStringLiteral("CeImui"));
    CeStand = rate(QStringLiteral("CeStand"));
    for (int i = 0; i < Coverages; ++i) {
        const QString name = QString::fromUtf16(kCoverages[i].name);
        RgCoverage[i] = new qz::ui::RadioGroup(QString::fromUtf16(kCoverages[i].caption),
                                               {QStringLiteral("가입"), QStringLiteral("미가입")}, 2, this);
        RgCoverage[i]->setObjectName(QStringLiteral("Rg") + name);
        RgCoverage[i]->setItemIndex(1);
        CeCoverage[i] = money(QStringLiteral("Ce") + name);
        CeCoverage[i]->setEnabled(false);
    }
    MmYakKwan = new QPlainTextEdit(this);
    MmYakKwan->setObjectName(QStringLiteral("MmYakKwan"));
    CeSum = money(QStringLiteral("CeSum"), true);
    CeSumNabIb = money(QStringLiteral("CeSumNabIb"));
    CeSumNabIb->setLimit(qz::db::kMaxInteger, QStringLiteral("납입 횟수"));
    CeAddNabIb = money(QStringLiteral("CeAddNabIb"));
    CeAddNabIb->setLimit(qz::db::kMaxInteger, QStringLiteral("추가분"));
    CeUseNabIb = money(QStringLiteral("CeUseNabIb"), true);
    CeHwanKeub = money(QStringLiteral("CeHwanKeub"), true);
    CeHwanKeub->setNegativeAllowed(true);
    CeRealSum = money(QStringLiteral("CeRealSum"), true);
    DeBunNab = date(QStringLiteral("DeBunNab"));

    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("검  색(&F2)"));
    BtnOldData = button(QStringLiteral("BtnOldData"), QStringLiteral("이전 자료"));
    btnSave = button(QStringLiteral("btnSave"), QStringLiteral("저장(&S)"));
    BtnBoDel = button(QStringLiteral("BtnBoDel"), QStringLiteral("삭제(&D)"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("재계약"));
    BtnPicture = button(QStringLiteral("BtnPicture"), QStringLiteral("보험가입현황"));
    btnFresh = button(QStringLiteral("btnFresh"), QStringLiteral("화면지우기(&E)"));
    BtnSameAdd = button(QStringLiteral("BtnSameAdd"), QStringLiteral("계약자와 동일"));
    BtnClose = button(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));

    GridDay = new qz::ui::DataGrid(this);
    GridDay->setObjectName(QStringLiteral("GridDay"));
    GridDay->setColumns({GridColumn::text(QStringLiteral("CARNO"), QStringLiteral("차량번호"), 110),
                         GridColumn::date(QStringLiteral("GYEYAKDATE"), QStringLiteral("계약일"), 90)});
    GridDay->setQuery(&QyOldData);
    GridDay->hide();
    LbOldData = new QLabel(QStringLiteral("이전자료 닫기 : ESC키"), this);
    LbOldData->hide();

    PlJaeGyeYak = new QFrame(this);
    PlJaeGyeYak->setObjectName(QStringLiteral("PlJaeGyeYak"));
    PlJaeGyeYak->setFrameShape(QFrame::Box);
    PlJaeGyeYak->setAutoFillBackground(true);
    DeJaeGyeYak = new qz::ui::DateEdit(PlJaeGyeYak);
    DeJaeGyeYak->setObjectName(QStringLiteral("DeJaeGyeYak"));
    fitWholeDate(DeJaeGyeYak);
    BtnJaeGyeYak = NamedButton(PlJaeGyeYak, QStringLiteral("BtnJaeGyeYak"), QStringLiteral("갱 신"));
    BtnJaeClose = NamedButton(PlJaeGyeYak, QStringLiteral("BtnJaeClose"), QStringLiteral("닫 기"));
    {
        auto *lay = new QGridLayout(PlJaeGyeYak);
        lay->addWidget(new QLabel(QStringLiteral("차량 보험을 재 갱신하고자 하는 경우 재계약일을\n입력하세요."), PlJaeGyeYak), 0, 0, 1, 3);
        lay->addWidget(new QLabel(QStringLiteral("재계약일"), PlJaeGyeYak), 1, 0);
        lay->addWidget(DeJaeGyeYak, 1, 1, 1, 2);
        lay->addWidget(BtnJaeGyeYak, 2, 1);
        lay->addWidget(BtnJaeClose, 2, 2);
    }
    PlJaeGyeYak->hide();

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
    GridNabBu->setStyleRule([](int, int column) {
        qz::ui::CellStyle s;
        if (column == 5) s.background = QColor(0xE8, 0xE8, 0xE8);
        return s;
    });
    DeNabBu = date(QStringLiteral("DeNabBu"));
    CeNabBuMoney = money(QStringLiteral("CeNabBuMoney"));
    RgPayWay = new qz::ui::RadioGroup(QStringLiteral("결제 수단"), {QStringLiteral("현금"), QStringLiteral("카드(어음)")}, 2, this);
    RgPayWay->setObjectName(QStringLiteral("RgPayWay"));
    RgPayWay->setItemIndex(0);
    EdBiGo = edit(QStringLiteral("EdBiGo"), 100);
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("보험료 삭제(&D)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기"));
    DeChangeDate = date(QStringLiteral("DeChangeDate"));
    EdMemo = edit(QStringLiteral("EdMemo"), 100);
    CeChangeMoney = money(QStringLiteral("CeChangeMoney"));
    CeChangeMoney->setNegativeAllowed(true);
    CeChangeMoney->setToolTip(QStringLiteral("환급:-30000\n추가: 30000"));
    BtnDel2 = button(QStringLiteral("BtnDel2"), QStringLiteral("보험변경삭제(&D)"));
    BtnClear2 = button(QStringLiteral("BtnClear2"), QStringLiteral("화면지우기"));

    CbMiSaYong = VehicleLookup::MakeInUseBox(this);
    CbMiSaYong->hide();
    Lookup = new VehicleLookup(VehicleLookup::Kind::CostEntry, EdCarNo, EdCarName, CbMiSaYong, this);

    // ---- layout ----
    auto *top = new QHBoxLayout;
    for (QPushButton *b : {BtnSearch, BtnOldData, btnSave, BtnBoDel, BitBtn1, BtnPicture, btnFresh, BtnSameAdd, BtnClose})
        top->addWidget(b);
    top->addStretch();
    auto *form = new QGridLayout;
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
        form->addLayout(period, r, 1, 1, 3);
        pair(r++, 2, QStringLiteral("비 고"), EdBiGo2);
    }
    pair(r, 0, QStringLiteral("가입 경력"), CeGaIb);
    pair(r, 1, QStringLiteral("대인I할인"), CeDaeIn);
    pair(r++, 2, QStringLiteral("임의 할인"), CeImui);
    pair(r++, 0, QStringLiteral("표 준 율"), CeStand);
    auto *cover = new QGridLayout;
    for (int i = 0; i < Coverages; ++i) {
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
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(cover);
    left->addWidget(new QLabel(QStringLiteral("특별약관"), this));
    left->addWidget(MmYakKwan);
    left->addLayout(totals);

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
    auto *ledgerInputs = new QHBoxLayout;
    ledgerInputs->addWidget(pay);
    ledgerInputs->addWidget(change);
    auto *right = new QVBoxLayout;
    right->addWidget(GridNabBu, 1);
    right->addLayout(ledgerInputs);
    auto *olds = new QVBoxLayout;
    olds->addWidget(LbOldData);
    olds->addWidget(GridDay, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(olds);
    body->addLayout(right, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(body, 1);
    resize(1400, 820);

    // ---- keys ----
    QList<QWidget *> order{DeGyeYakDay, EdInSuNo, EdInSuCompany, EdInSuUser, EdInSuTel, EdGyeYakJa, EdGyeYakJaNo,
                           EdPiBoHeomJa, EdPiBoHeomJaNo, EdZipCode, EdJuSo, DeGiGan1, MeStart, DeGiGan2, MeEnd, EdBiGo2,
                           CeGaIb, CeDaeIn, CeImui, CeStand};
    for (qz::ui::MoneyEdit *e : CeCoverage) order << e;
    order << DeNabBu << CeNabBuMoney << EdBiGo << DeChangeDate << EdMemo << CeChangeMoney << CeSumNabIb << CeAddNabIb
          << DeBunNab;
    for (int i = 0; i < order.size(); ++i) {
        qz::ui::KeyNavOptions keys;
        if (order[i] == CeChangeMoney)
            keys.onEnter = keys.onDown = [this] {
                CeSumNabIb->setFocus();
                return true;
            };
        if (order[i] == CeSumNabIb)
            keys.onUp = [this] {
                CeChangeMoney->setFocus();
                return true;
            };
        qz::ui::KeyNav::install(order[i], keys);
        if (i > 0) setTabOrder(order[i - 1], order[i]);
    }
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::addEscapeHandler(this, [this] {
        const bool open = GridDay->isVisible() || Lookup->isOpen();
        const bool fromList = GridDay->hasFocus() || GridDay->view()->hasFocus();
        GridDay->hide();
        LbOldData->hide();
        QyOldData.close();
        Lookup->close();
        if (fromList) EdCarNo->setFocus();
        return open;
    });

    // ---- handlers ----
    for (int i = 0; i < Coverages; ++i) {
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
                } else if (i + 1 < Coverages) {
                    qz::ui::RadioGroup *next = RgCoverage[i + 1];
                    next->item(std::max(0, next->itemIndex()))->setFocus(Qt::TabFocusReason);
                } else {
                    DeNabBu->setFocus(Qt::TabFocusReason);
                }
            });
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        Lb_ConsulCode->setVisible(now == EdCarName);
    });
    for (qz::ui::MoneyEdit *e : CeCoverage) connect(e, &qz::ui::MoneyEdit::valueChanged, this, [this] { updateSum(); });
    connect(Lookup, &VehicleLookup::picked, this, [this] {
        DeGyeYakDay->setFocus();
        if (DeGyeYakDay->isEmpty()) DeGyeYakDay->setDateText(today());
        BtnSearchClick();
    });
    connect(BtnSearch, &QPushButton::clicked, this, &TFmBoHeom::BtnSearchClick);
    connect(btnSave, &QPushButton::clicked, this, &TFmBoHeom::btnSaveClick);
    connect(BtnBoDel, &QPushButton::clicked, this, &TFmBoHeom::BtnBoDelClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmBoHeom::BitBtn1Click);
    connect(BtnJaeGyeYak, &QPushButton::clicked, this, &TFmBoHeom::BtnJaeGyeYakClick);
    connect(BtnJaeClose, &QPushButton::clicked, PlJaeGyeYak, &QWidget::hide);
    connect(BtnOldData, &QPushButton::clicked, this, &TFmBoHeom::BtnOldDataClick);
    connect(btnFresh, &QPushButton::clicked, this, &TFmBoHeom::btnFreshClick);
    connect(BtnSameAdd, &QPushButton::clicked, this, &TFmBoHeom::BtnSameAddClick);
    connect(BtnPicture, &QPushButton::clicked, this, &TFmBoHeom::BtnPictureClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFmBoHeom::BtnDelClick);
    connect(BtnDel2, &QPushButton::clicked, this, &TFmBoHeom::BtnDel2Click);
    connect(BtnClear, &QPushButton::clicked, this, &TFmBoHeom::BtnClearClick);
    connect(BtnClear2, &QPushButton::clicked, this, &TFmBoHeom::BtnClear2Click);
    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(GridNabBu, &qz::ui::DataGrid::rowChosen, this, &TFmBoHeom::GridNabBuDblClick);
    connect(GridDay, &qz::ui::DataGrid::rowChosen, this, [this](int row) {
        const QString car = GridDay->model()->field(row, QStringLiteral("CARNO")).asText().trimmed();
        const QString day = GridDay->model()->field(row, QStringLiteral("GYEYAKDATE")).asText().trimmed();
        GridDay->hide();
        LbOldData->hide();
        EdCarNo->setText(car);
        EdCarName->clear();
        DeGyeYakDay->setDateText(day);
        BtnSearchClick();
    });
    // Another window had to reopen the lost connection: the loaded contract is read again.
    connect(&qz::app::changes(), &qz::app::ChangeNotifier::connectionRestored, this, [this](QObject *by) {
        if (by != this && QyBoHeom.isOpen() && !EdCarNo->text().trimmed().isEmpty()) BtnSearchClick();
    });

    DeGyeYakDay->setDateText(today());
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BitBtn1, BtnBoDel, btnSave, BtnDel2, BtnClear, BtnClear2, BtnDel}) b->setEnabled(false);
    ReconnectPending = false;
    try {
        EnsureContractKeys(DM->AdoConnR);
    } catch (const std::exception &e) {
        // Nothing is lost: the older rows stay as they are, and a save, which needs the
        // keys, is refused with its message (and writes nothing) until they exist.
        qz::db::logEngineText(e, "insurance contract keys");
    }
    FmBoHeom = this;
}

TFmBoHeom::~TFmBoHeom() {
    // The fields go after this window's members, and the one with the focus loses it as
    // it goes: the application's focus signal must not reach this window any more.
    disconnect(qApp, nullptr, this, nullptr);
    GridNabBu->setQuery(nullptr);
    GridDay->setQuery(nullptr);
}

void TFmBoHeom::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    MaximiseInWorkspace(this);
    if (m_first) {
        m_first = false;
        btnFreshClick();
    }
}

qint64 TFmBoHeom::LoadedKey() const { return Lb_ConsulCode->text().trimmed().toLongLong(); }

void TFmBoHeom::updateSum() {
    qint64 sum = 0;
    for (qz::ui::MoneyEdit *e : CeCoverage) sum += e->value();
    CeSum->setValue(sum);
}

void TFmBoHeom::BtnSameAddClick() {
    EdPiBoHeomJa->setText(EdGyeYakJa->text());
    EdPiBoHeomJaNo->setText(EdGyeYakJaNo->text());
}

void TFmBoHeom::BtnPictureClick() { qz::app::OpenWindow(QStringLiteral("TFmBoHeomSt")); }

void TFmBoHeom::clearContractFields() {
    for (QLineEdit *e : {EdInSuNo, EdInSuCompany, EdInSuUser, EdInSuTel, EdGyeYakJa, EdGyeYakJaNo, EdPiBoHeomJa,
                         EdPiBoHeomJaNo, EdZipCode, EdJuSo, MeStart, MeEnd, EdBiGo2})
        e->clear();
    RgUserAge->setItemIndex(-1);
    clearTerms();
}

void TFmBoHeom::clearTerms() {
    DeGiGan1->clearDate();
    DeGiGan2->clearDate();
    MeStart->clear();
    MeEnd->clear();
    EdBiGo2->clear();
    DeBunNab->clearDate();
    for (qz::ui::DecimalEdit *e : {CeGaIb, CeDaeIn, CeImui, CeStand}) e->setValue(0);
    for (int i = 0; i < Coverages; ++i) {
        RgCoverage[i]->setItemIndex(1);
        CeCoverage[i]->setValue(0);
    }
    MmYakKwan->clear();
    for (qz::ui::MoneyEdit *e : {CeSum, CeSumNabIb, CeAddNabIb, CeUseNabIb, CeHwanKeub, CeRealSum}) e->setValue(0);
}

void TFmBoHeom::fillFromContract() {
    const auto f = [this](const QString &column) { return QyBoHeom.field(column); };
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
    EdBiGo2->setText(f(QStringLiteral("BIGO2")).asText());
    CeGaIb->setValueText(text("GAIBPERCENT"));
    CeDaeIn->setValueText(text("DAEINPERCENT"));
    CeImui->setValueText(text("IMUIPERCENT"));
    CeStand->setValueText(text("STANDPERCENT"));
    int age = -1;
    for (int i = 0; i < int(std::size(kAgeItems)); ++i)
        if (text("USERAGE") == ageStored(i)) age = i;
    RgUserAge->setItemIndex(age);
    for (int i = 0; i < Coverages; ++i) {
        RgCoverage[i]->setItemIndex(f(CoverageColumn(i)).asInt() == 1 ? 0 : 1);
        CeCoverage[i]->setValue(f(CoverageColumn(i) + QStringLiteral("COIN")).asMoney());
    }
    MmYakKwan->setPlainText(f(QStringLiteral("YAKKWAN")).asText());
    updateSum();
    CeSumNabIb->setValue(f(QStringLiteral("SUMNABIB")).asInt());
    CeAddNabIb->setValue(f(QStringLiteral("ADDNABIB")).asInt());
    CeUseNabIb->setValue(f(QStringLiteral("USENABIB")).asInt());
    CeHwanKeub->setValue(f(QStringLiteral("HWANKEUB")).asMoney());
    CeRealSum->setValue(f(QStringLiteral("REALCOIN")).asMoney());
    DeBunNab->setDateText(text("BUNNABDATE"));
}

void TFmBoHeom::openLedger(qint64 addNo) {
    GridNabBu->reload([this, addNo] {
        QyNabBu.close();
        QyNabBu.bindInt(QStringLiteral("ADDNO"), addNo);
        QyNabBu.open();
    });
}

void TFmBoHeom::loadLatestLedgerRows() {
    BtnClearClick();
    BtnClear2Click();
    bool pay = false, change = false;
    for (int r = GridNabBu->rowCount() - 1; r >= 0 && !(pay && change); --r) {
        const QString kind = GridNabBu->model()->field(r, QStringLiteral("GUBUN")).asText().trimmed();
        if ((kind == PaymentKind() && !pay) || (kind == ChangeKind() && !change)) {
            GridNabBu->setCurrentRow(r);
            GridNabBuDblClick();
            (kind == PaymentKind() ? pay : change) = true;
        }
    }
    if (GridNabBu->rowCount() > 0) GridNabBu->setCurrentRow(0);
}

void TFmBoHeom::GridNabBuDblClick() {
    if (!QyNabBu.isOpen() || !GridNabBu->hasCurrentRow()) return;
    const int row = GridNabBu->currentRow();
    const auto f = [&](const char *name) { return GridNabBu->model()->field(row, QString::fromLatin1(name)); };
    const QString kind = f("GUBUN").asText().trimmed();
    if (kind == PaymentKind()) {
        DeNabBu->setDateText(f("YOUNGSUDATE").asText().trimmed());
        CeNabBuMoney->setValue(f("NABBUMONEY").asMoney());
        const QString way = f("PAYWAY").asText().trimmed();
        RgPayWay->setItemIndex(way == QStringLiteral("현금") ? 0 : way == QStringLiteral("카드") ? 1 : -1);
        EdBiGo->setText(f("BIGO").asText().trimmed());
    } else if (kind == ChangeKind()) {
        DeChangeDate->setDateText(f("YOUNGSUDATE").asText().trimmed());
        CeChangeMoney->setValue(f("CHANGEMONEY").asMoney());
        EdMemo->setText(f("BIGO").asText().trimmed());
    }
}

void TFmBoHeom::BtnClearClick() {
    DeNabBu->clearDate();
    CeNabBuMoney->setValue(0);
    RgPayWay->setItemIndex(0);
    EdBiGo->clear();
    if (isVisible()) DeNabBu->setFocus();
}

void TFmBoHeom::BtnClear2Click() {
    DeChangeDate->clearDate();
    CeChangeMoney->setValue(0);
    EdMemo->clear();
}

TFmBoHeom::Typed TFmBoHeom::typedLedger() const {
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

void TFmBoHeom::BtnSearchClick() {
    Lookup->removeHint();
    const QString car = EdCarNo->text().trimmed();
    if (car.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량 번호가 누락이 되어 있습니다."));
        EdCarNo->setFocus();
        return;
    }
    if (!DeGyeYakDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("계약일을 바르게 입력하세요"));
        DeGyeYakDay->setFocus();
        return;
    }
    search(car, DeGyeYakDay->dateText(), true);
}

bool TFmBoHeom::search(const QString &car, const QString &date, bool tellLatest) {
    if (CurrentUserGrade != GradeB()) btnSave->setEnabled(true);
    bool movedToLatest = false;
    QString carName;
    const auto openContract = [&](const QString &day) {
        QyBoHeom.close();
        QyBoHeom.setSql(QStringLiteral("Select * From BoHeom Where CarNo=:CARNO") + UserRowFilter()
                        + QStringLiteral(" and GyeYakDate=:DAY"));
        QyBoHeom.bind(QStringLiteral("CARNO"), car).bind(QStringLiteral("DAY"), day);
        if (!SeeAllUsers) QyBoHeom.bind(QStringLiteral("USERNO"), CurrentUserId);
        QyBoHeom.open();
    };
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR,
        [&] {
            movedToLatest = false;
            openContract(date);
            if (QyBoHeom.isEmpty()) {
                qz::db::Query latest(DM->AdoConnR, QStringLiteral("Select Max(GyeYakDate) From BoHeom Where CarNo=:CARNO")
                                                        + UserRowFilter());
                latest.bind(QStringLiteral("CARNO"), car);
                if (!SeeAllUsers) latest.bind(QStringLiteral("USERNO"), CurrentUserId);
                latest.open();
                const QString day = latest.at(0, 0).asText().trimmed();
                if (!day.isEmpty()) {
                    movedToLatest = true;
                    openContract(day);
                }
            }
            qz::db::Query name(DM->AdoConnR, QStringLiteral("Select CarName From Car Where CarNo=:CARNO"));
            name.bind(QStringLiteral("CARNO"), car);
            name.open();
            carName = name.isEmpty() ? QString() : name.at(0, 0).asText().trimmed();
            openLedger(QyBoHeom.isEmpty() ? 0 : QyBoHeom.field(QStringLiteral("ADDNO")).asInt());
        },
        QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"검색\"을 눌러 다시 자료를 불러오세요."), 2,
        qz::ui::ReconnectOn::AnyError);
    if (found.reconnected) ReconnectPending = true;
    if (!found.ok) return false;
    if (movedToLatest && tellLatest)
        MessageBox::information(this, QStringLiteral("해당 계약일의 자료가 없어서 최근 계약건을 불러옵니다."));
    if (EdCarName->text().trimmed().isEmpty()) EdCarName->setText(carName);
    const bool has = !QyBoHeom.isEmpty();
    Lb_ConsulCode->setText(has ? QString::number(QyBoHeom.field(QStringLiteral("ADDNO")).asInt()) : QStringLiteral("0"));
    if (has) {
        DeGyeYakDay->setDateText(QyBoHeom.field(QStringLiteral("GYEYAKDATE")).asText().trimmed());
        fillFromContract();
    } else {
        clearContractFields();
    }
    loadLatestLedgerRows();
    m_loadedLedger = typedLedger();
    m_hasLoaded = has;
    EdInSuNo->setFocus();
    if (ReconnectPending) {
        ReconnectPending = false;
        emit qz::app::changes().connectionRestored(this);
    }
    return true;
}

void TFmBoHeom::BtnOldDataClick() {
    Lookup->close();
    const QString car = EdCarNo->text().trimmed();
    const bool ok = qz::ui::guarded(this, DM->AdoConnR,
                                    QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 "
                                                   "시도하세요."),
                                    [&] {
                                        GridDay->reload([&] {
                                            QyOldData.close();
                                            QString sql = QStringLiteral("Select CarNo, GyeYakDate From BoHeom Where 1=1");
                                            if (!car.isEmpty()) sql += QStringLiteral(" and CarNo=:CARNO");
                                            QyOldData.setSql(sql + UserRowFilter()
                                                             + QStringLiteral(" Order By GyeYakDate Desc, CarNo"));
                                            if (!car.isEmpty()) QyOldData.bind(QStringLiteral("CARNO"), car);
                                            if (!SeeAllUsers) QyOldData.bind(QStringLiteral("USERNO"), CurrentUserId);
                                            QyOldData.open();
                                        });
                                    });
    if (!ok) {
        LbOldData->hide();
        return;
    }
    if (QyOldData.isEmpty()) {
        GridDay->hide();
        LbOldData->hide();
        MessageBox::information(this, car.isEmpty() ? QStringLiteral("등록된 자료가 없습니다.")
                                                    : car + QStringLiteral(" 차량 관련 자료가 없습니다.\r\r모든 차량의 이전자료를 "
                                                                           "불러오려면 화면지우기를 누른후에 클릭해 주세요."));
        return;
    }
    GridDay->show();
    LbOldData->show();
    GridDay->setCurrentRow(0);
    GridDay->view()->setFocus();
}

void TFmBoHeom::btnFreshClick() {
    Lookup->close();
    GridDay->hide();
    LbOldData->hide();
    PlJaeGyeYak->hide();
    Lb_ConsulCode->setText(QStringLiteral("0"));
    QyBoHeom.close();
    GridNabBu->model()->clear();
    QyNabBu.close();
    clearContractFields();
    BtnClearClick();
    BtnClear2Click();
    m_hasLoaded = false;
    EdCarNo->clear();
    EdCarName->clear();
    DeGyeYakDay->setDateText(today());
    EdCarNo->setFocus();
    Lookup->showHint();
}

void TFmBoHeom::BitBtn1Click() {
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("재계약하고자 하는 이전 보험 내역을 불러오기 하세요."));
        return;
    }
    Lookup->close();
    GridDay->hide();
    LbOldData->hide();
    PlJaeGyeYak->adjustSize();
    PlJaeGyeYak->move(rect().center() - PlJaeGyeYak->rect().center());
    PlJaeGyeYak->raise();
    PlJaeGyeYak->show();
    DeJaeGyeYak->setDateText(today());
    DeJaeGyeYak->setFocus();
}

void TFmBoHeom::BtnJaeGyeYakClick() {
    if (!DeJaeGyeYak->isValidDate()) {
        MessageBox::information(this, QStringLiteral("재계약일을 바르게 입력하세요"));
        DeJaeGyeYak->setFocus();
        return;
    }
    const QString day = DeJaeGyeYak->dateText();
    const QString car = EdCarNo->text().trimmed();
    DeGyeYakDay->setDateText(day);
    std::optional<ContractOwner> holder;
    if (!qz::ui::guarded(this, DM->AdoConnR, VehicleLookup::FailMessage(),
                         [&] { holder = ContractOn(DM->AdoConnR, car, day); }))
        return;
    if (holder) {
        PlJaeGyeYak->hide();
        MessageBox::information(this, QStringLiteral("재계약일에 해당하는 자료가 있습니다. 불러옵니다."));
        search(car, day, false);
        return;
    }
    // A new contract on screen: the parties and the vehicle stay, the rest starts again.
    Lb_ConsulCode->setText(QStringLiteral("0"));
    EdInSuNo->clear();
    clearTerms();
    PlJaeGyeYak->hide();
    BtnClear2Click();
    BtnClearClick();
    GridNabBu->model()->clear();
    QyNabBu.close();
    m_hasLoaded = false;
    DeGiGan1->setFocus();
}

void TFmBoHeom::bindContract(qz::db::Query &q) const {
    const auto text = [&](const char *p, const QString &v) { q.bind(QString::fromLatin1(p), v); };
    text("CARNO", EdCarNo->text().trimmed());
    text("GYEYAKDATE", DeGyeYakDay->dateText());
    text("INSUNO", EdInSuNo->text().trimmed());
    text("INSUCOMPANY", EdInSuCompany->text().trimmed());
    text("INSUUSER", EdInSuUser->text().trimmed());
    text("INSUTEL", EdInSuTel->text().trimmed());
    text("GYEYAKJA", EdGyeYakJa->text().trimmed());
    text("GYEYAKJANO", EdGyeYakJaNo->text().trimmed());
    text("PIBOHEOMJA", EdPiBoHeomJa->text().trimmed());
    text("PIBOHEOMJANO", EdPiBoHeomJaNo->text().trimmed());
    if (RgUserAge->itemIndex() >= 0) text("USERAGE", ageStored(RgUserAge->itemIndex()));
    else q.bindNull(QStringLiteral("USERAGE"));
    text("ZIPCODE", maskText(EdZipCode));
    text("JUSO", EdJuSo->text().trimmed());
    text("GIGANDATE1", DeGiGan1->dateText());
    text("GIGANTIME1", maskText(MeStart));
    text("GIGANDATE2", DeGiGan2->dateText());
    text("GIGANTIME2", maskText(MeEnd));
    text("BIGO2", EdBiGo2->text());
    text("GAIBPERCENT", CeGaIb->valueText());
    text("DAEINPERCENT", CeDaeIn->valueText());
    text("IMUIPERCENT", CeImui->valueText());
    text("STANDPERCENT", CeStand->valueText());
    for (int i = 0; i < Coverages; ++i) {
        q.bindInt(CoverageColumn(i), RgCoverage[i]->itemIndex() == 0 ? 1 : 0);
        q.bindMoney(CoverageColumn(i) + QStringLiteral("COIN"), CeCoverage[i]->value());
    }
    q.bindBlobText(QStringLiteral("YAKKWAN"), MmYakKwan->toPlainText());
    q.bindMoney(QStringLiteral("TOTALCOIN"), CeSum->value());
    q.bindInt(QStringLiteral("SUMNABIB"), CeSumNabIb->value());
    q.bindInt(QStringLiteral("ADDNABIB"), CeAddNabIb->value());
    text("BUNNABDATE", DeBunNab->isEmpty() ? QStringLiteral("-  -") : DeBunNab->dateText());
}

namespace {

const QStringList &contractColumns() {
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("CARNO"),      QStringLiteral("GYEYAKDATE"),   QStringLiteral("INSUNO"),
                      QStringLiteral("INSUCOMPANY"), QStringLiteral("INSUUSER"),    QStringLiteral("INSUTEL"),
                      QStringLiteral("GYEYAKJA"),   QStringLiteral("GYEYAKJANO"),   QStringLiteral("PIBOHEOMJA"),
                      QStringLiteral("PIBOHEOMJANO"), QStringLiteral("USERAGE"),    QStringLiteral("ZIPCODE"),
                      QStringLiteral("JUSO"),       QStringLiteral("GIGANDATE1"),   QStringLiteral("GIGANTIME1"),
                      QStringLiteral("GIGANDATE2"), QStringLiteral("GIGANTIME2"),   QStringLiteral("BIGO2"),
                      QStringLiteral("GAIBPERCENT"), QStringLiteral("DAEINPERCENT"), QStringLiteral("IMUIPERCENT"),
                      QStringLiteral("STANDPERCENT"), QStringLiteral("YAKKWAN"),    QStringLiteral("TOTALCOIN"),
                      QStringLiteral("SUMNABIB"),   QStringLiteral("ADDNABIB"),     QStringLiteral("BUNNABDATE")};
        for (int i = 0; i < TFmBoHeom::Coverages; ++i)
            c << TFmBoHeom::CoverageColumn(i) << TFmBoHeom::CoverageColumn(i) + QStringLiteral("COIN");
        return c;
    }();
    return columns;
}

} // namespace

void TFmBoHeom::btnSaveClick() {
    if (!qz::app::ProbeConnection(this, QStringLiteral("서버와의 네트웍연결이 잠시 끊긴것 같습니다. 네트웍 연결을 확인해 보신 후\r\r"
                                                       "\"검색\"을 클릭하여 다시 자료를 불러오세요.")))
        return;
    const QString car = EdCarNo->text().trimmed();
    if (car.isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량번호를 반드시 입력하세요."));
        EdCarNo->setFocus();
        return;
    }
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("작업영역을 설정하지 않았습니다. 차량번호, 계약일을 선택하여 등록(F2) 버튼을 "
                                                     "눌러주세요."));
        return;
    }
    const auto refuse = [this](QWidget *w, const QString &text) {
        MessageBox::information(this, text);
        w->setFocus();
        return false;
    };
    const QString period = QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요");
    if (!DeGyeYakDay->isValidDate()) return void(refuse(DeGyeYakDay, QStringLiteral("계약일을 바르게 입력하세요")));
    if (!DeGiGan1->isValidDate()) return void(refuse(DeGiGan1, period));
    if (!DeGiGan2->isValidDate()) return void(refuse(DeGiGan2, period));
    if (DeGiGan1->date() > DeGiGan2->date())
        return void(refuse(DeGiGan2, QStringLiteral("보험 종료일이 보험 시작일보다 앞설 수 없습니다. 바르게 입력하세요")));
    if (!DeChangeDate->isEmpty() && !DeChangeDate->isValidDate())
        return void(refuse(DeChangeDate, QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")));
    // A payment needs its date; nothing paid needs none.
    if ((CeNabBuMoney->value() != 0 || !DeNabBu->isEmpty()) && !DeNabBu->isValidDate())
        return void(refuse(DeNabBu, QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")));
    if (!DeBunNab->isEmpty() && !DeBunNab->isValidDate())
        return void(refuse(DeBunNab, QStringLiteral("차회 보험 분납일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")));

    const QString day = DeGyeYakDay->dateText();
    const qint64 loaded = LoadedKey();
    std::optional<ContractOwner> holder;
    LinkedAlarmMoves expiryMoves, instalmentMoves;
    bool update = false;
    const Typed typed = typedLedger();
    bool writePayment = typed.paid > 0;
    bool writeChange = !typed.changeDate.isEmpty();
    // Read and ask first: no transaction waits on the user.
    bool gone = false;          // the loaded contract was deleted on another PC
    bool paymentToNothing = false;
    const bool ready = qz::ui::guarded(this, DM->AdoConnR, saveFailed(), [&] {
        if (loaded != 0 && !ContractExists(DM->AdoConnR, loaded)) {
            gone = true;
            return;
        }
        holder = ContractOn(DM->AdoConnR, car, day);
        update = holder && loaded != 0 && holder->addNo == loaded;
        if (holder && !update) return;
        // A save writes no payment of nothing: a paid row of the date would stay as it is while the save says it changed.
        if (update && typed.paid == 0 && !typed.payDate.isEmpty()) {
            const std::optional<qint64> stored = PaymentOn(DM->AdoConnR, loaded, typed.payDate);
            if (stored && *stored != 0) {
                paymentToNothing = true;
                return;
            }
        }
        if (!update && m_hasLoaded) {
            // A new contract made from a loaded one takes only what was typed since.
            if (typed.payDate == m_loadedLedger.payDate && typed.paid == m_loadedLedger.paid
                && typed.payWay == m_loadedLedger.payWay && typed.payRemark == m_loadedLedger.payRemark)
                writePayment = false;
            if (typed.changeDate == m_loadedLedger.changeDate && typed.change == m_loadedLedger.change
                && typed.changeRemark == m_loadedLedger.changeRemark)
                writeChange = false;
        }
        const ContractDates saved{update ? loaded : -1, day, DeGiGan2->dateText(), DeBunNab->dateText()};
        const LatestInsuranceDates latest = LatestDatesAfter(DM->AdoConnR, car, saved);
        expiryMoves = DecideLinkedAlarmMoves(this, DM->AdoConnR, car, InsuranceExpiryAlarmLink(), latest.expiry);
        instalmentMoves = DecideLinkedAlarmMoves(this, DM->AdoConnR, car, InsuranceInstalmentAlarmLink(), latest.instalment);
    });
    if (!ready) return;
    if (gone) return contractGone();
    if (paymentToNothing) {
        MessageBox::information(this, QStringLiteral("이미 등록된 납부일의 납부 금액을 0으로 저장할 수 없습니다.\r\r이 납부 자료를 지우려면 "
                                                     "목록에서 선택한 후 \"보험료 삭제\"를 누르세요."));
        CeNabBuMoney->setFocus();
        return;
    }
    if (holder && !update) {
        // The vehicle and date belong to another contract: shown when the user may see it.
        const bool visible = SeeAllUsers || holder->userNo == CurrentUserId;
        if (!visible) {
            MessageBox::information(this, QStringLiteral("동일한 일자의 계약건이 다른 사용자에게 등록되어 있습니다. 계약일을 바꾸어 "
                                                         "입력하세요."));
            return;
        }
        MessageBox::information(this, dateTaken());
        search(car, day, false);
        return;
    }

    qint64 key = update ? loaded : 0;
    const bool saved =
        qz::ui::Guarded::save(this, DM->AdoConnR, saveFailed())
            .whenConnectionLost(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 저장해 주십시오."),
                                [this] { BtnSearchClick(); })
            .whenDuplicate(QStringLiteral("동일한 일자의 계약건이 존재합니다."))
            .run([&] {
                if (!update) key = NextContractKey(DM->AdoConnR);
                const QStringList &columns = contractColumns();
                QString sql;
                if (update) {
                    QStringList sets;
                    for (const QString &c : columns)
                        sets << (c == QLatin1String("USERAGE") ? QStringLiteral("USERAGE=coalesce(:USERAGE, USERAGE)")
                                                               : c + QStringLiteral("=:") + c);
                    sql = QStringLiteral("update BoHeom set ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" where AddNo=:ADDNO");
                } else {
                    QStringList params;
                    for (const QString &c : columns) params << QStringLiteral(":") + c;
                    sql = QStringLiteral("insert into BoHeom (ADDNO, USERNO, ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(") values (:ADDNO, :USERNO, ") + params.join(QStringLiteral(", "))
                          + QStringLiteral(")");
                }
                qz::db::Query q(DM->AdoConnR, sql);
                bindContract(q);
                q.bindInt(QStringLiteral("ADDNO"), key);
                if (!update) q.bind(QStringLiteral("USERNO"), CurrentUserId);
                if (q.exec() == 0) {
                    // Deleted on another PC after the check above: nothing is written.
                    gone = true;
                    return;
                }
                if (writeChange) StoreChange(DM->AdoConnR, key, typed.changeDate, typed.change, typed.changeRemark);
                if (writePayment) StorePayment(DM->AdoConnR, key, typed.payDate, typed.paid, typed.payWay, typed.payRemark);
                RecomputeLedger(DM->AdoConnR, key);
                WriteLinkedAlarmMoves(DM->AdoConnR, expiryMoves);
                WriteLinkedAlarmMoves(DM->AdoConnR, instalmentMoves);
            });
    if (!saved) return;
    if (gone) return contractGone();
    const QString payDate = typed.payDate;
    search(car, day, false);
    // The ledger stands on the payment just written.
    for (int r = 0; r < GridNabBu->rowCount(); ++r)
        if (GridNabBu->model()->field(r, QStringLiteral("GUBUN")).asText().trimmed() == PaymentKind()
            && GridNabBu->model()->field(r, QStringLiteral("YOUNGSUDATE")).asText().trimmed() == payDate)
            GridNabBu->setCurrentRow(r);
    MessageBox::information(this, update ? QStringLiteral("수정하였습니다.") : QStringLiteral("추가하였습니다."));
}

void TFmBoHeom::contractGone() {
    MessageBox::information(this, QStringLiteral("불러온 보험 계약이 다른 PC에서 삭제되어 저장하지 않았습니다.\r\r다시 저장하면 화면의 "
                                                 "내용으로 새 계약을 추가합니다."));
    // What is on screen is kept: the next save adds it as a new contract with every ledger input typed.
    Lb_ConsulCode->setText(QStringLiteral("0"));
    m_hasLoaded = false;
    GridNabBu->model()->clear();
    QyNabBu.close();
}

void TFmBoHeom::BtnBoDelClick() {
    if (!QyBoHeom.isOpen()) {
        MessageBox::information(this, QStringLiteral("보험 자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 보험 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    const qint64 key = LoadedKey();
    if (key == 0 || QyBoHeom.isEmpty()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const QString car = QyBoHeom.field(QStringLiteral("CARNO")).asText().trimmed();
    LinkedAlarmMoves expiryMoves, instalmentMoves;
    if (!qz::ui::guarded(this, DM->AdoConnR, qz::ui::Guarded::DeleteFailedText(), [&] {
            const LatestInsuranceDates latest = LatestDatesAfter(DM->AdoConnR, car, std::nullopt, key);
            // The dates leave with the contract: alarms still waiting for them are offered for release.
            expiryMoves = DecideLinkedAlarmMoves(this, DM->AdoConnR, car, InsuranceExpiryAlarmLink(), latest.expiry,
                                                 NoDateLeft::OfferRelease);
            instalmentMoves = DecideLinkedAlarmMoves(this, DM->AdoConnR, car, InsuranceInstalmentAlarmLink(),
                                                     latest.instalment, NoDateLeft::OfferRelease);
        }))
        return;
    const bool removed = qz::ui::Guarded::remove(this, DM->AdoConnR)
                             .afterConnectionLost([this] { BtnSearchClick(); })
                             .run([&] {
                                 qz::db::Query ledger(DM->AdoConnR, QStringLiteral("delete from NabBuKeum where AddNo=:ADDNO"));
                                 ledger.bindInt(QStringLiteral("ADDNO"), key);
                                 ledger.exec();
                                 qz::db::Query q(DM->AdoConnR, QStringLiteral("delete from BoHeom where AddNo=:ADDNO"));
                                 q.bindInt(QStringLiteral("ADDNO"), key);
                                 q.exec();
                                 WriteLinkedAlarmMoves(DM->AdoConnR, expiryMoves);
                                 WriteLinkedAlarmMoves(DM->AdoConnR, instalmentMoves);
                             });
    if (!removed) return;
    btnFreshClick();
    DeGyeYakDay->clearDate();
}

void TFmBoHeom::BtnDelClick() { deleteLedgerRow(PaymentKind()); }
void TFmBoHeom::BtnDel2Click() { deleteLedgerRow(ChangeKind()); }

void TFmBoHeom::deleteLedgerRow(const QString &kind) {
    if (!QyNabBu.isOpen() || LoadedKey() == 0) {
        MessageBox::information(this, QStringLiteral("보험 자료를 먼저 검색하세요."));
        return;
    }
    const int row = GridNabBu->currentRow();
    const QString rowKind = row >= 0 ? GridNabBu->model()->field(row, QStringLiteral("GUBUN")).asText() : QString();
    const QString rowDate = row >= 0 ? GridNabBu->model()->field(row, QStringLiteral("YOUNGSUDATE")).asText() : QString();
    // Each button deletes its own kind of row only.
    if (row >= 0 && rowKind.trimmed() != kind) {
        MessageBox::information(this, kind == PaymentKind() ? QStringLiteral("목록에서 삭제할 보험료 납부 자료를 선택하세요.")
                                                            : QStringLiteral("목록에서 삭제할 보험 변경 자료를 선택하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (GridNabBu->rowCount() == 0 || row < 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    const qint64 key = LoadedKey();
    LedgerSummary summary;
    const bool removed =
        qz::ui::Guarded::remove(this, DM->AdoConnR)
            .whenConnectionLost(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. \r\r네트웍을 확인하시고 \"검색\"을 눌러 "
                                               "재접속후 다시 시도하세요."))
            .afterCommit([&] { openLedger(key); })
            .run([&] {
                qz::db::Query q(DM->AdoConnR, QStringLiteral("delete from NabBuKeum where AddNo=:ADDNO and GuBun=:KIND "
                                                             "and YoungSuDate=:DAY"));
                q.bindInt(QStringLiteral("ADDNO"), key).bind(QStringLiteral("KIND"), rowKind).bind(QStringLiteral("DAY"), rowDate);
                q.exec();
                summary = RecomputeLedger(DM->AdoConnR, key);
            });
    if (!removed) return;
    // Inputs that still hold the deleted row would write it back with the next save.
    if (rowKind.trimmed() == PaymentKind() && DeNabBu->dateText() == rowDate.trimmed()) BtnClearClick();
    if (rowKind.trimmed() == ChangeKind() && DeChangeDate->dateText() == rowDate.trimmed()) BtnClear2Click();
    CeUseNabIb->setValue(summary.payments);
    CeHwanKeub->setValue(summary.changes);
    CeRealSum->setValue(summary.realTotal);
    if (GridNabBu->rowCount() > 0) GridNabBu->setCurrentRow(0);
}
