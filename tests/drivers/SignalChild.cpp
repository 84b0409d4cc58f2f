// The program's own main() for the signal tests, with one addition: it says on its
// standard output when it has reached the moment the test interrupts. Everything
// else is the real start-up and the real end (RunProgram).
//
//   qz_signal_child login        waits at the login window
//   qz_signal_child transaction  waits at the login window with a row written in an open transaction
//   qz_signal_child main ID PW   logs in, and with the main window up writes a row in an open transaction

#include "platform/db/Query.h"
#include "app/DM.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "app/WindowOpen.h"
#include "shell/Startup.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString id = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString password = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    auto *poll = new QTimer(&app);
    poll->setInterval(10);
    bool typed = false;
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        TFmLogIn *login = qz::app::OpenedWindow<TFmLogIn>();
        const bool atLogin = login && login->isVisible();
        if (mode == QLatin1String("main")) {
            if (atLogin && !typed) {
                typed = true;
                QTest::keyClicks(login->Ed_id, id);
                QTest::keyClicks(login->Ed_Pass, password);
                QTest::mouseClick(login->OkBtn, Qt::LeftButton);
                return;
            }
            const TFmMain *main = qz::app::OpenedWindow<TFmMain>();
            if (!main || !main->isVisible()) return;
        } else if (!atLogin) {
            return;
        }
        poll->stop();
        if (mode != QLatin1String("login")) {
            DM->AdoConnR.startTransaction();
            qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("insert into COMUSER (COMNAME) values ('HALF WRITTEN')"));
            q.exec();
        }
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll->start();
    return RunProgram(app);
}
