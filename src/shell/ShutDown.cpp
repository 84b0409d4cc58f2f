// What closing the program does after the exit confirmation: the backups of the
// server PC and of a stand-alone PC.

#include "shell/FmMain.h"

#include "platform/os/Today.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/DM.h"
#include "shell/BackupPlan.h"
#include "shell/DatabaseBackup.h"
#include "shell/DatabaseRestore.h"
#include "shell/FmBackup.h"
#include "app/WindowOpen.h"
#include "shell/WindowPlacer.h"

#include <QFileInfo>
#include <QProgressBar>

using qz::ui::MessageBox;

namespace {

const QString kWindowsOpen = QStringLiteral(
    "주의) 작업하고 있는 창이 열려 있어서 백업/복구 작업을 진행 할 수 없습니다. \r먼저 작업하고 있는 창을 닫아주세요.");

} // namespace

bool TFmMain::ShutDown() {
    const QString server = TDM::ReadServerName().trimmed();
    if (server.compare(QLatin1String("LOCALHOST"), Qt::CaseInsensitive) == 0) {
        if (!backupplan::AutoBackupOn()) return true;
        if (m_windows->ChildWindowsOpen()) {
            MessageBox::information(this, kWindowsOpen);
            return false;
        }
        if (!MessageBox::question(this, QStringLiteral("자동으로 백업 처리 하시겠습니까?"), QStringLiteral("백업 유무"), true))
            return true;
        // The window shows what goes on; its buttons are not for the user now.
        QPointer<TFmBackup> backup = new TFmBackup({}, this);
        qz::app::KeepWindow(backup);
        backup->setModal(false);
        backup->show();
        backup->DisableButtons();
        backup->SelectKind(TFmBackup::Weekday);
        backup->Btn_BackupClick();
        const QDate today = qz::os::today();
        if (backup && today >= backupplan::MonthlyDueDate(today)) {
            MessageBox::information(this, QStringLiteral("자동적으로 월별 단위 백업을 진행합니다."));
            backup->SelectKind(TFmBackup::Monthly);
            backup->Btn_BackupClick();
        }
        if (backup) backup->close();
        return true;
    }
    if (server.isEmpty()) {
        if (!QFileInfo::exists(TDM::DatabaseFile())) {
            MessageBox::information(this, QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다."));
            return false;
        }
        DM->AdoConnR.disconnect();
        const QDate today = qz::os::today();
        BackupResult result;
        {
            // Waited for behind the busy panel: the program ends only after the backup.
            qz::ui::Progress progress(this, QStringLiteral("자료를 백업 하는중. 잠시 기다려 주세요."), 0);
            result = BackupDatabase(TDM::ConnectionParamsFromSettings(),
                                    backupplan::WeekdayFolder(backupplan::RootFolder(), backupplan::WeekdayIndex(today)),
                                    backupplan::BackupFileName(today), [&](qint64) { progress.step(); });
        }
        if (!result.ok)
            MessageBox::error(this, QStringLiteral("프로그램 종료시 자동 백업 중에 오류가 발생하여 백업하지 못했습니다.\r\r")
                                        + result.error + QStringLiteral("\r\r기록 화일: ") + result.log);
        return true;
    }
    // A client PC: the server PC makes the backups.
    return true;
}
