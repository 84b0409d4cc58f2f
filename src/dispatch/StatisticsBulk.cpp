#include "dispatch/StatisticsBulk.h"
#include "dispatch/DispatchRights.h"

#include "data/dispatch/CarMileRecord.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/DM.h"

using qz::ui::MessageBox;

bool StatisticsBulk::Run(Action action, const QList<qz::db::ShownRow> &ticked, const QString &day, QWidget *frozen,
                         const std::function<void()> &committed) {
    QString working, failed, done;
    switch (action) {
    case Action::Collect:
        working = QStringLiteral("수금처리를 하는중입니다. 잠시 대기하세요.");
        failed = QStringLiteral("수금처리중 오류가 발생하였습니다. 다시 시도하세요.");
        done = QStringLiteral("선택한 자료를 수금처리하였습니다.");
        break;
    case Action::Pay:
        working = QStringLiteral("지급처리를 하는중입니다. 잠시 대기하세요.");
        failed = QStringLiteral("지급처리중 오류가 발생하였습니다. 다시 시도하세요.");
        done = QStringLiteral("선택한 자료를 지금처리하였습니다.");
        break;
    case Action::Delete:
        working = QStringLiteral("선택한 자료를 삭제하는 중입니다. 잠시 대기하세요.");
        failed = QStringLiteral("삭제처리중 오류가 발생하였습니다. 다시 시도하세요.");
        done = QStringLiteral("선택한 자료를 삭제하였습니다.");
        break;
    }

    qz::ui::Progress progress(m_host.progress, working, int(ticked.size()), {.frozen = frozen});
    // A C-grade user changes only his own rows, whatever was ticked.
    const QString owner = DispatchRowOwner();
    const auto step = [&] { progress.step(); };
    QList<qint64> ids;
    for (const qz::db::ShownRow &row : ticked) ids << row.key.toLongLong();
    // A delete refused because ticked rows were changed on another PC says so itself,
    // with how many; the general words of a failure would only blur it. A lost server is
    // told as such, never laid at another PC's door: as a delete's or a save's loss, for
    // the same action to be run again.
    const bool written =
        qz::ui::Guarded(m_host.window, failed)
            .inTransaction(DM->AdoConnR)
            .whenConnectionLost(action == Action::Delete ? qz::ui::Guarded::DeleteLostText() : qz::ui::Guarded::SaveLostText())
            .onFailure([&](qz::ui::ActionFailure kind) {
                progress.end();
                if (kind != qz::ui::ActionFailure::ConnectionLost && kind != qz::ui::ActionFailure::Refused)
                    MessageBox::information(m_host.window,
                                            QStringLiteral("선택한 자료가 다른PC에서 변경되어 변경된 최신자료를 불러옵니다"));
            })
            .run([&] {
                switch (action) {
                case Action::Collect: MarkCarMileCollected(DM->AdoConnR, ids, day, step, owner); break;
                case Action::Pay: MarkCarMilePaid(DM->AdoConnR, ids, day, step, owner); break;
                case Action::Delete: DeleteCarMileRows(DM->AdoConnR, ticked, step, owner); break;
                }
            });
    if (!written) return false;

    // The rows are changed for good; what follows only shows them.
    if (committed) committed();
    progress.end();
    MessageBox::information(m_host.window, done);
    return true;
}
