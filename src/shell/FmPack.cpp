/*
 * A modal, self-deleting dialog whose Execute button looks for TARVO.MDB and its lock file
 * TARVO.ldb in the folder of TDM::DatabaseFile(). The file names are matched in any letter case.
 * Each outcome is reported on the status bar: a missing database or a present lock file stops the
 * run, and otherwise a failure is reported along with a message box. No file is ever changed.
 */
#include "shell/FmPack.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A file of the data folder by its name in any letter case (the older program's
// files came from a system that did not tell cases apart).
QString dataFile(const QString &name) {
    // The data folder is whichever folder holds the configured database file, not the working
    // directory.
    const QDir dir(QFileInfo(TDM::DatabaseFile()).absolutePath());
    const QStringList found = dir.entryList({name}, QDir::Files);   // name filters ignore case
    // If names differing only in case both exist, the first one entryList returns is used. An
    // empty string means none was found.
    return found.isEmpty() ? QString() : dir.filePath(found.first());
}

} // namespace

TFmPack::TFmPack(QWidget *parent) : QDialog(parent) {
    // Closing frees the dialog, so whoever opens it must not keep a plain pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmPack"));
    setWindowTitle(QStringLiteral("자료 검사/압축"));
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));
    Note = new QLabel(QStringLiteral("이전 프로그램의 자료(TARVO.MDB)를 검사하고 압축합니다.\r\n"
                                     "이 작업은 다른 사용자가 자료를 사용하지 않을 때 하십시오."),
                      this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setWordWrap(true);
    btnExe = NamedButton(this, QStringLiteral("btnExe"), QStringLiteral("실    행    "));
    BtnClose = NamedButton(this, QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnExe);
    row->addWidget(BtnClose);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Note, 1);
    lay->addLayout(row);
    lay->addWidget(StatusBar1);
    resize(420, 200);

    connect(btnExe, &QPushButton::clicked, this, &TFmPack::btnExeClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFmPack::close);
    qz::ui::KeyNav::installCloseOnF12(this);
    // Run once at construction, so the status bar starts empty.
    FormShow();
}

TFmPack::~TFmPack() = default;

void TFmPack::FormShow() { StatusBar1->clearMessage(); }

void TFmPack::btnExeClick() {
    qz::ui::MessageBox::information(this, QStringLiteral("TARVO.MDB 데이터를 검사하고 압축을 진행합니다."));
    StatusBar1->showMessage(QStringLiteral("TARVO.MDB 데이터를 검사하고 압축하는 중입니다. 기다려 주세요."));
    // The database check comes first. Without TARVO.MDB, the lock-file check is never made.
    if (dataFile(QStringLiteral("TARVO.MDB")).isEmpty()) {
        StatusBar1->showMessage(QStringLiteral("TARVO.MDB 데이터 원본을 찾을수가 없습니다."));
        return;
    }
    // The mere presence of the lock file is taken to mean another user has the database open; its
    // contents are not read.
    if (!dataFile(QStringLiteral("TARVO.ldb")).isEmpty()) {
        StatusBar1->showMessage(QStringLiteral("다른 사용자가 사용중이므로 실행할 수 없습니다."));
        return;
    }
    // Compacting needs the Jet engine of another system; the file is left untouched.
    StatusBar1->showMessage(QStringLiteral("검사 및 압축중에 에러발생"));
    qz::ui::MessageBox::information(this, QStringLiteral("이 PC에는 TARVO.MDB(Jet 데이터베이스)를 검사하고 압축하는 "
                                                         "프로그램이 없어서 압축하지 못했습니다. 자료는 그대로 있습니다."));
}
