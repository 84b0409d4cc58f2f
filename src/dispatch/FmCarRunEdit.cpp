#include "dispatch/FmCarRunEdit.h"

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/DispatchEntry.h"
#include "dispatch/DispatchRights.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::MessageBox;

TFmCarRunEdit::TFmCarRunEdit(qint64 rowId, QWidget *parent)
    : QDialog(parent), Panel3(new TDispatchEntry(EntryHost::RecordEditor, this)), QyCarMile(DM->AdoConnR),
      m_rowId(rowId) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmCarRunEdit"));
    setWindowTitle(QStringLiteral("배차 현황"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(qz::ui::Fonts::gulimChe(12));

    cbJobTime = Panel3->cbJobTime;
    BtnESave = Panel3->BtnESave;
    BtnClose = new QPushButton(QStringLiteral("종  료(F12)"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);
    Panel3->buttonColumn()->addWidget(BtnClose);
    Panel3->buttonColumn()->addStretch();

    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    lay->addWidget(Panel3);
    Panel3->setMinimumWidth(900);

    connect(BtnESave, &QPushButton::clicked, this, &TFmCarRunEdit::BtnESaveClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installCloseOnF12(this);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    // Esc closes the pick lists only; a stray Esc must not drop the user's changes.
    qz::ui::KeyNav::addEscapeHandler(this, [] { return true; });

    // The panels open once the row is read; no key is checked against a list.
    Panel3->setPanelHost({[this] { return QyCarMile.isOpen(); }, {}});

    m_jobTimesRead = qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { Panel3->FillJobTimes(); });
    Panel3->ApplyGrade();
    // The row is the user's work once loaded: nothing refreshes it. What the opening could
    // not read (the server away) is read once it is back, before the save, keeping what
    // was typed meanwhile.
    new qz::ui::TableWatch(this, {u"CARMILE", u"CARGUBUN"}, [this] {
        if (!m_jobTimesRead) m_jobTimesRead = Panel3->RefillJobTime();
        if (QyCarMile.isOpen()) return;
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
            ReadCarMileRowList(QyCarMile, m_rowId, DispatchRowOwner());
            if (!QyCarMile.isEmpty())
                Panel3->LoadRowKeepingTyped(CarMileRowAt(QyCarMile, 0), QyCarMile.field(QStringLiteral("ID")).asInt(),
                                            qz::db::RowVersionAt(QyCarMile, 0));
        });
    });
}

TFmCarRunEdit::~TFmCarRunEdit() = default;

void TFmCarRunEdit::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // The opening met the server away and said so: the row is read once it is back.
    if (m_jobTimesRead) BtnSearchClick();
}

void TFmCarRunEdit::BtnSearchClick() {
    if (Panel3->RefusedWhilePanelOpen()) return;
    const qint64 id = m_rowId;
    // The row with its state as read: the save writes only over that state.
    const qz::ui::SearchOutcome found = qz::ui::searchWithReconnect(
        this, DM->AdoConnR, [&] { ReadCarMileRowList(QyCarMile, id, DispatchRowOwner()); },
        qz::app::LostConnectionPressSearchMessage(), 1,
        qz::ui::ReconnectOn::AnyError);
    if (!found.ok) return;
    // A row deleted meanwhile leaves the fields empty; a save then finds it gone.
    if (!QyCarMile.isEmpty())
        Panel3->LoadRow(CarMileRowAt(QyCarMile, 0), QyCarMile.field(QStringLiteral("ID")).asInt(),
                        qz::db::RowVersionAt(QyCarMile, 0));
    Panel3->EdEnterName->setFocus();
}

void TFmCarRunEdit::BtnESaveClick() {
    if (Panel3->RefusedWhilePanelOpen()) return;
    const qint64 id = m_rowId;
    // The row as it is now, whoever loaded or changed it since: the save's first step, so
    // that a lost server says what the save says.
    std::optional<QString> stored;
    if (!qz::ui::Guarded::checkBeforeSave(this).run([&] { stored = ReadCarMileOwner(DM->AdoConnR, id); })) return;
    if (!stored) {
        MessageBox::information(this, TDispatchEntry::RowGoneMessage());
        return;
    }

    EntrySaveSteps steps;
    steps.adding = false;
    steps.id = id;
    steps.listOpen = QyCarMile.isOpen();
    // Checked against the row in the database: the editor may be given any ID.
    steps.checkRow = [this, owner = *stored] {
        if (TDispatchEntry::SeesOnlyOwnRows() && owner != CurrentUserId) {
            MessageBox::information(this, TDispatchEntry::OwnRowsMessage());
            return false;
        }
        return true;
    };
    steps.afterCommit = [this](qint64) {
        QyCarMile.close();
        QyCarMile.open();
    };
    steps.afterCommitFailMessage = QStringLiteral("자료는 저장되었으나 다시 불러오지 못했습니다.");

    switch (Panel3->SaveEntry(steps)) {
    case EntrySaved::Saved:
        MessageBox::information(this, QStringLiteral("수정하였습니다."));
        close();
        break;
    case EntrySaved::RowChanged:   // F2 loads the row as the other PC left it
    case EntrySaved::Refused:
    case EntrySaved::Failed:
        break;
    }
}

bool TFmCarRunEdit::RefillJobTime() { return Panel3->RefillJobTime(); }
