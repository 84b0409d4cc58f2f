/*
 * Builds the shared frame of the year and month reports in two steps. The constructor makes the
 * boxes and the buttons; the report then makes its table and calls setTable, which lays everything
 * out and wires the buttons, F2 and F12 to the report's pure virtual handlers. On the first show
 * the frame calls firstShown, then shows the timed note; tableReady guards the outputs.
 */
#include "registers/YearMonthDialog.h"

#include "export/ExcelExport.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WindowKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using qz::ui::MessageBox;

TYearMonthDialog::TYearMonthDialog(const YearMonthFrame &frame, QWidget *parent) : QDialog(parent), m_frame(frame) {
    // Closing, by the button or by F12, deletes the dialog, so no caller may keep its pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(frame.objectName);
    setWindowTitle(frame.caption);
    setFont(qz::ui::Fonts::gulim(12));
    // Only the width comes from the frame; the height is always 771.
    resize(frame.width, 771);

    cbYear_1 = NamedCombo(this, QStringLiteral("cbYear_1"));
    m_second = NamedCombo(this, frame.secondName);
    btnSearch = NamedButton(this, QStringLiteral("btnSearch"), QStringLiteral("검 색(F2)"));
    btnPreview = NamedButton(this, QStringLiteral("btnPreview"), QStringLiteral("미리 보기(&V)"));
    btnPrint = NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("인 쇄(&P)"));
    BtnExcel = NamedButton(this, QStringLiteral("BtnExcel"), QStringLiteral("엑셀 변환"));
    btnClose = NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("종 료(F12)"));
}

TYearMonthDialog::~TYearMonthDialog() = default;

void TYearMonthDialog::setTable(QWidget *table) {
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(m_frame.periodCaption, this));
    top->addWidget(cbYear_1);
    // The second box is added even when it has no caption label.
    if (!m_frame.secondCaption.isEmpty()) top->addWidget(new QLabel(m_frame.secondCaption, this));
    top->addWidget(m_second);
    top->addStretch();
    for (QPushButton *b : {btnSearch, btnPreview, btnPrint, BtnExcel, btnClose}) top->addWidget(b);
    // Passing this installs the dialog's layout, so setTable is meant to run once.
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(table, 1);

    PlProcess = new qz::ui::ProgressPanel(this, QStringLiteral("PlProcess"));
    // makeTimedNote sets Timer1 through its last argument, so the connect below must come after
    // it.
    PlDisplay = qz::ui::makeTimedNote(this, QStringLiteral("검색버튼을 누르면 자료가 불러옵니다."), &Timer1);
    connect(Timer1, &QTimer::timeout, PlDisplay, &QWidget::hide);

    connect(btnSearch, &QPushButton::clicked, this, &TYearMonthDialog::btnSearchClick);
    connect(btnPreview, &QPushButton::clicked, this, &TYearMonthDialog::btnPreviewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TYearMonthDialog::btnPrintClick);
    connect(BtnExcel, &QPushButton::clicked, this, &TYearMonthDialog::BtnExcelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { btnSearchClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);
}

void TYearMonthDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Later shows, such as after the dialog is hidden and shown again, neither call firstShown nor
    // show the note.
    if (m_shownOnce) return;
    m_shownOnce = true;
    firstShown();
    qz::ui::showTimedNote(PlDisplay, Timer1);
}

ExcelExport TYearMonthDialog::sheetNamed(const QString &name) {
    ExcelExport how;
    how.sheetName = name;
    how.title = name;
    how.titleColumn = 5;
    how.cutTitles = false;
    return how;
}

bool TYearMonthDialog::tableReady(bool read, bool hasRows) {
    // A table never read is checked before an empty one; only the empty case moves the focus to
    // the search button.
    if (!read) {
        MessageBox::information(this, QStringLiteral("먼저 자료를 불러오세요"));
        return false;
    }
    if (!hasRows) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요"));
        btnSearch->setFocus();
        return false;
    }
    return true;
}
