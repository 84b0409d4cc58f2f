// The backup window driven in a process of its own, so that a test can start it
// under another locale (LANG=C): the engine's client library reads the locale
// once, when it first converts a name, so it cannot be changed inside a test
// program that has already used it.
//
//   qz_backup_child FOLDER backup        the weekday backup, as the shut-down makes it
//   qz_backup_child FOLDER restore FBK   the by-date restore of FBK, its offer accepted
//
// FOLDER is the program folder. Every message box shown is printed on a line of
// its own ("\r" written as "\\r"), then "ok" or "failed".

#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "shell/FmBackup.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using qz::ui::FileDialog;
using qz::ui::MessageBox;

namespace {

void say(const QString &line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    TDM::SetAppFolder(args.at(1));
    MessageBox::Script boxes;
    FileDialog::Script files;
    DM = new TDM;
    DM->AdoConnR.connect();
    auto *window = new TFmBackup({});
    window->show();
    bool ok = false;
    if (args.at(2) == QLatin1String("backup")) {
        window->SelectKind(TFmBackup::Weekday);
        ok = window->Btn_BackupClick(true).ok;
    } else if (args.at(2) == QLatin1String("restore") && args.size() > 3) {
        window->Rg_Copy->setItemIndex(TFmBackup::ByDate);
        files.queueAnswer(args.at(3));
        MessageBox::Script::queueYes();
        MessageBox::Script::queueYes();
        QTest::mouseClick(window->Btn_Restore, Qt::LeftButton);
        ok = MessageBox::Script::shownTexts().last().startsWith(QStringLiteral("복구한 자료로 바꾸었습니다."));
    }
    for (const QString &text : MessageBox::Script::shownTexts()) say(QString(text).replace(u'\r', QStringLiteral("\\r")));
    say(ok ? QStringLiteral("ok") : QStringLiteral("failed"));
    delete window;
    delete DM;
    DM = nullptr;
    return ok ? 0 : 1;
}
