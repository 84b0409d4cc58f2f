#include "registers/FmUser.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/MessageBox.h"
#include "data/registers/CompanyRecords.h"
#include "platform/ui/WindowKit.h"
#include "registers/SealPicture.h"
#include "app/VehicleManagement.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qz::ui::MessageBox;

TFmUser::TFmUser(QWidget *parent)
    : QDialog(parent), Fields(this, true),
      QyCarUser(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmUser"));
    setWindowTitle(QStringLiteral("사용자 기초 자료"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    PageControl1 = new QTabWidget(this);
    auto *page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral("사용자 내역"));
    Seal = new TSealBox(QStringLiteral("BtnDel"), page);
    auto *pageLay = new QGridLayout(page);
    pageLay->addLayout(Fields.layout(), 0, 0);
    pageLay->addWidget(Seal, 0, 1, Qt::AlignTop);
    pageLay->addWidget(new QLabel(QStringLiteral("다음 단계 :  Enter키. 하향 화살표키(↓),  이전단계 : 상 화살표키(↑)"), page),
                       1, 0, 1, 2);

    SaveButton = NamedButton(this, QStringLiteral("SaveButton"), QStringLiteral("저 장(&S)"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("종료(F12)"));
    btnAdd = NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("상호추가"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addStretch();
    for (QPushButton *b : {SaveButton, BitBtn1}) buttons->addWidget(b);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PageControl1);
    lay->addLayout(buttons);
    resize(620, 430);

    connect(SaveButton, &QPushButton::clicked, this, &TFmUser::SaveButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmUser::close);
    connect(btnAdd, &QPushButton::clicked, this, &TFmUser::btnAddClick);
    connect(Seal, &TSealBox::removed, this, [this] {
        MessageBox::information(this, QStringLiteral("아래 저장버튼을 눌러야 사진 삭제된것이 적용됩니다."));
    });
    // However the dialog ends (its button, F12, Esc, the title bar).
    connect(this, &QDialog::finished, this, &TFmUser::FormCloseQuery);
    qz::ui::KeyNav::installCloseOnF12(this);

    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {SaveButton, Seal->BtnOpen, Seal->BtnRemove}) b->setEnabled(false);

    // Another PC's save shows in the fields nobody typed into; a window opened while the
    // server was away reads the row once it is back, before its save.
    new qz::ui::TableWatch(this, {u"CARUSER"}, [this] { loadRecord(); });
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { loadRecord(); });
    Fields.EdSangHo->setFocus();
}

TFmUser::~TFmUser() = default;

void TFmUser::loadRecord() {
    ReadOwnFirm(QyCarUser);
    // What the user typed (or chose) stays; the rest shows the row as it is now. The
    // fields stand for this version of the row unless they were typed into over an
    // earlier one that was read: a save then still claims that earlier one.
    const bool typed = Fields.anyTyped() || Seal->isChosen();
    if (!typed || !m_loadedVersion.isKnown())
        m_loadedVersion = QyCarUser.isEmpty() ? qz::db::RowVersion::none() : qz::db::RowVersionAt(QyCarUser, 0);
    if (QyCarUser.isEmpty()) return;
    Fields.loadUntyped(QyCarUser, 0);
    const qz::db::Field stamp = QyCarUser.at(0, QStringLiteral("STAMP"));
    if (!Seal->isChosen()) Seal->setData(stamp.isNull() ? QByteArray() : stamp.asBytes());
}

void TFmUser::SaveButtonClick() {
    if (!qz::ui::Guarded::readBeforeSave(this)) return;
    if (!Fields.check(this)) return;
    qz::db::RowVersion written;
    const bool saved =
        qz::ui::Guarded::save(this, DM->AdoConnR,
                              QStringLiteral("자료를 저장하는중 오류가 발생하여 저장할 수 없습니다. 다시 시도 해 보십시요"))
            .run([&] {
                SetOwnFirm(DM->AdoConnR, Fields.record(Seal->data()), m_loadedVersion);
                written = qz::db::WrittenVersion(DM->AdoConnR);
            });
    if (!saved) return;
    // The fields now stand for the row as this save left it.
    m_loadedVersion = written;
    Fields.markStored();
    Seal->markStored();
    MessageBox::information(this, QStringLiteral("자료를 저장 하였습니다."));
}

void TFmUser::btnAddClick() {
    if (!qz::app::ProbeConnection(this, QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 "
                                                         "재접속 하신후 다시 불러오세요.")))
        return;
    qz::app::OpenWindow(QStringLiteral("TFmUserList"), qz::app::Over(this));
}

void TFmUser::TakeChosenCompany(const QStringList &fields, const QByteArray &seal) {
    Fields.setTexts(fields);
    // A name without a seal leaves the main record's seal as it is.
    if (!seal.isEmpty()) Seal->choose(seal);
}

void TFmUser::FormCloseQuery() {
    QyCarUser.close();
}
