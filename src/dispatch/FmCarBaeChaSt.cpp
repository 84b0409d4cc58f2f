/*
 * A dialog that previews one day's dispatch report. The user picks a day, and the preview button
 * checks that date first. It then checks that a member of the dispatch team exists and reads the
 * day's rows into QyMaeChulList. Finally it hands that open query to TFmPrDayBaecha for the
 * preview. Each database step runs through qz::ui::guarded, and the method stops when a step
 * reports failure.
 */
#include "dispatch/FmCarBaeChaSt.h"

#include "dispatch/FmPrDayBaecha.h"
#include "data/dispatch/Performance.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using qz::ui::MessageBox;

// QyMaeChulList is bound to the read connection DM->AdoConnR. Because of WA_DeleteOnClose, closing
// the dialog (BtnClose or the title bar) also destroys it and its query.
TfmCarBaeChaSt::TfmCarBaeChaSt(QWidget *parent) : QDialog(parent), QyMaeChulList(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmCarBaeChaSt"));
    setWindowTitle(QStringLiteral("일일 배차 현황"));
    setFont(qz::ui::Fonts::gulim(12));
    setFixedSize(345, 180);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(221, 221, 221));
    setPalette(pal);

    DeStartDay = new qz::ui::DateEdit(this);
    DeStartDay->setObjectName(QStringLiteral("DeStartDay"));
    DeStartDay->setDate(qz::os::today());
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("일일배차현황 미리보기"));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종 료(F12)"));

    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("배차일자"), this), 0, 0);
    lay->addWidget(DeStartDay, 0, 1);
    lay->addWidget(btnPreview, 1, 0, 1, 2);
    lay->addWidget(BtnClose, 2, 0, 1, 2);

    connect(btnPreview, &QPushButton::clicked, this, &TfmCarBaeChaSt::btnPreviewClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
}

TfmCarBaeChaSt::~TfmCarBaeChaSt() = default;

void TfmCarBaeChaSt::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Every show, not just the first, puts focus on the preview button.
    btnPreview->setFocus();
}

void TfmCarBaeChaSt::btnPreviewClick() {
    if (!DeStartDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        DeStartDay->setFocus();
        return;
    }
    const QString day = DeStartDay->dateText();
    bool team = false;
    // When guarded returns false, the failure has already been handled by guarded and the click
    // ends here. When it returns true, team holds what HasDispatchTeam answered.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { team = performance::HasDispatchTeam(DM->AdoConnR); })) return;
    if (!team) {
        MessageBox::information(this, QStringLiteral("담당자등록 메뉴에서 부서를 '배차팀'으로 하는 담당자를 등록하신후 이용하세요"));
        return;
    }
    const bool read = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        performance::ReadDailyResultList(QyMaeChulList, day);
    });
    if (!read) return;
    // An empty result is closed before the message, so the query is not left open on no rows.
    if (QyMaeChulList.isEmpty()) {
        QyMaeChulList.close();
        MessageBox::information(this, QStringLiteral("등록된 배차자료가 없습니다."));
        return;
    }
    // The report object lives only inside this lambda and reads the still-open QyMaeChulList. The
    // day passed to it is the same text the rows were read for.
    qz::ui::runReported(this, [&] {
        TFmPrDayBaecha report(QyMaeChulList);
        report.setDay(day);
        qz::report::preview(report.QuickRep1, this);
    });
}
