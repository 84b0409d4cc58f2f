#include "app/ConnectionProbe.h"

#include "app/DM.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "data/registers/ConnectionCheck.h"

namespace qz::app {

namespace {
// A reconnect that raises while the connection says it is open starts the check
// again; three rounds are enough for a link that is coming back.
constexpr int kProbeRounds = 3;
} // namespace

QString LostConnectionMessage() {
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");
}

QString LostConnectionTryAgainMessage() {
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.");
}

QString LostConnectionSearchAgainMessage() {
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 검색하세요.");
}

QString LostConnectionPressSearchMessage(const QString &button) {
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"%1\"을 눌러 다시 자료를 불러오세요.").arg(button);
}

bool ProbeConnection(QWidget *parent, const QString &message) {
    if (!DM) return false;
    for (int round = 0; round < kProbeRounds; ++round) {
        // A connection known to be broken is not asked first: it is opened again.
        bool lost = DM->AdoConnR.isLost() || !DM->AdoConnR.isConnected();
        if (!lost) {
            try {
                ProbeDatabase(DM->AdoConnR);
            } catch (const qz::db::DbError &) {
                lost = true;   // whatever the cause, a reconnect is the remedy
            }
        }
        if (!lost) {
            qz::ui::TableWatch::readIfUnread(parent);
            return true;
        }
        try {
            // The other windows read their lists again; the caller goes on with its action,
            // once what its window could not read is read.
            {
                const qz::ui::TableWatch::ReopenedBy by(parent);
                DM->AdoConnR.reconnect();
            }
            qz::ui::TableWatch::readIfUnread(parent);
            return true;
        } catch (const qz::db::DbError &e) {
            // The user's message says only that the connection is away.
            qz::db::logEngineText(e, "reconnect");
            if (!DM->AdoConnR.isConnected()) break;
            // Raised, yet the connection says it is open: check again from the start.
        }
    }
    qz::ui::MessageBox::information(parent, message);
    return false;
}

bool ConnectionAnswers() {
    if (!DM) return false;
    try {
        ProbeDatabase(DM->AdoConnR);
        return true;
    } catch (const std::exception &) {
        return false;   // the caller says what to do
    }
}

void KeepConnectionAlive() {
    if (!DM) return;
    try {
        ProbeDatabase(DM->AdoConnR);
    } catch (const qz::db::DbError &) {
        // Only keeps an idle link from timing out. A lost connection is found and
        // reopened by the next window that probes it; nobody here could be told.
    }
}

} // namespace qz::app
