/*
 * Builds the option dialog of four check boxes, each tied through the kSettings table to a key of
 * the [VESK] section of KELM.INI. FormShow reads every key at construction and ticks the boxes
 * with their signals blocked, so loading never runs the click handlers. After that each toggle
 * goes to writeBox, which writes YES or NO at once and quietly flips the box back when the write
 * fails. Only the vehicle-management box also switches the feature, and only after its key was
 * stored.
 */
#include "shell/FMOption.h"

#include "platform/os/Profile.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "app/VehicleManagement.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using qz::os::Profile;

namespace {

// The path is asked of TDM::SettingsFile on every call, so each read and write goes to whatever
// path it gives at that moment.
QString kelm() { return TDM::SettingsFile(QStringLiteral("KELM.INI")); }
const QString kOptionSection = QStringLiteral("VESK");
const QString kYes = QStringLiteral("YES");

// One row of the table: a pointer to the dialog's box member, the key under [VESK], and the value
// used when the key is absent.
struct Setting {
    QCheckBox *TFMOption::*box;
    const char *key;
    const char *defaultValue;
};

// FormShow walks these rows in order. A default of "YES" means a file without the key shows the
// box ticked, and FormShow then writes the key.
const Setting kSettings[] = {
    {&TFMOption::CbAutoBackup, "AUTOBACKUP", "YES"},
    {&TFMOption::CbMileManage, "MILEAGEMANAGE", "YES"},
    {&TFMOption::CbCar, "CARMANAGE", "NO"},
    {&TFMOption::cbBigo, "BIGOSHOW", "NO"},
};

} // namespace

// The boxes are created and connected before FormShow runs, so FormShow finds every member set,
// and its signal blockers keep those connections silent during the load.
TFMOption::TFMOption(QWidget *parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMOption"));
    setWindowTitle(QStringLiteral("옵션 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    const auto box = [panel](const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    CbAutoBackup = box("CbAutoBackup", QStringLiteral("서버 PC 프로그램 종료시 자동 백업하기"));
    CbMileManage = box("CbMileManage", QStringLiteral("출발/도착 마일리지(Km) 기록 관리하기"));
    CbCar = box("CbCar", QStringLiteral("차량관리(정비/주유/경비/보험) 기능 사용"));
    cbBigo = box("cbBigo", QStringLiteral("거래명세서 비고란 비우기"));
    // The mileage box is still built, laid out and loaded from its key, but stays hidden.
    CbMileManage->setVisible(false);
    Btn_Close = NamedButton(panel, QStringLiteral("Btn_Close"), QStringLiteral("종   료(F12)"));
    auto *col = new QVBoxLayout(panel);
    for (QCheckBox *b : {CbAutoBackup, CbMileManage, CbCar, cbBigo}) col->addWidget(b);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Btn_Close);
    col->addLayout(row);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(panel);
    resize(348, 176);

    connect(CbAutoBackup, &QCheckBox::toggled, this, &TFMOption::CbAutoBackupClick);
    connect(CbMileManage, &QCheckBox::toggled, this, &TFMOption::CbMileManageClick);
    connect(CbCar, &QCheckBox::toggled, this, &TFMOption::CbCarClick);
    connect(cbBigo, &QCheckBox::toggled, this, &TFMOption::cbBigoClick);
    connect(Btn_Close, &QPushButton::clicked, this, &TFMOption::close);
    qz::ui::KeyNav::installCloseOnF12(this);
    FormShow();
}

TFMOption::~TFMOption() = default;

void TFMOption::FormShow() {
    for (const Setting &s : kSettings) {
        const QString value = Profile::readString(kelm(), kOptionSection, QString::fromLatin1(s.key),
                                                  QString::fromLatin1(s.defaultValue));
        // Only the exact word counts; "yes" in lower case is off.
        const bool on = value == kYes;
        // Pointer-to-member access picks the box this row names; for example, &TFMOption::CbCar
        // yields this->CbCar.
        QCheckBox *b = this->*s.box;
        {
            const QSignalBlocker quiet(b);
            b->setChecked(on);
        }
        // A ticked box is written back, so that a key missing from the file gets its
        // "YES". The box shows the setting as read either way.
        if (on) Profile::writeString(kelm(), kOptionSection, QString::fromLatin1(s.key), kYes);
    }
    // The main window hears the switch and shows its entries.
    if (CbCar->isChecked()) qz::app::SetVehicleManagementOn(true);
}

// Writes YES or NO for the box's current state. On a failed write the box is flipped back with its
// signals blocked, so the reversal does not reach the click handler and write again. For example,
// ticking CbCar with an unwritable file leaves it unticked, and the method returns false.
bool TFMOption::writeBox(QCheckBox *box, const QString &key) {
    if (Profile::writeString(kelm(), kOptionSection, key, box->isChecked() ? kYes : QStringLiteral("NO"))) return true;
    {
        const QSignalBlocker quiet(box);
        box->setChecked(!box->isChecked());
    }
    qz::ui::MessageBox::error(this, QStringLiteral("설정 화일(KELM.INI)에 저장하지 못해서 설정을 바꾸지 않았습니다.\r\r")
                                        + kelm());
    return false;
}

void TFMOption::CbAutoBackupClick() { writeBox(CbAutoBackup, QStringLiteral("AUTOBACKUP")); }
void TFMOption::CbMileManageClick() { writeBox(CbMileManage, QStringLiteral("MILEAGEMANAGE")); }
void TFMOption::cbBigoClick() { writeBox(cbBigo, QStringLiteral("BIGOSHOW")); }

// The feature is switched only after its key was stored, so the running program and the file
// agree.
void TFMOption::CbCarClick() {
    if (!writeBox(CbCar, QStringLiteral("CARMANAGE"))) return;
    qz::app::SetVehicleManagementOn(CbCar->isChecked());
}
