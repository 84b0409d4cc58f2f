// The server lost and back under open windows, as a user met it: the program talks
// to the real Firebird server on 127.0.0.1:3050 through a relay that the test cuts
// (every open connection dropped at once, as when the server was killed) and then
// lets through again (the server restarted).

#include "data/dispatch/CarMileRecord.h"
#include "dispatch/DispatchEntry.h"
#include "dispatch/FmCarRun.h"
#include "dispatch/FmFixPrint.h"
#include "dispatch/StatisticsForm.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "registers/FmBusiness.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/ServerLink.h"
#include "support/TestServer.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using qz::ui::Guarded;
using qz::ui::MessageBox;

namespace {

const QString kDay = QStringLiteral("2026-03-10");

class ServerLoss : public ::testing::Test {
protected:
    void SetUp() override {
        QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
        folder = std::make_unique<qz::test::ProgramFolder>();
        // The server runs as its own user and must reach the file.
        QFile::setPermissions(folder->dir(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(folder->file(QStringLiteral("DATA")), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(folder->databaseFile(), QFileDevice::Permissions(0x6666));
        folder->setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QStringLiteral("127.0.0.1"));
        folder->setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DBUSER"), QStringLiteral("SYSDBA"));
        folder->setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DBPASSWORD"), password);
        link = std::make_unique<qz::test::ServerLink>();

        ClearLoginState();
        DM = new TDM;
        // The program's own settings, with the relay's port in place of the server's.
        DM->AdoConnR.setBeforeConnect([this](qz::db::Connection &c) {
            DM->AdoConnRBeforeConnect(c);
            qz::db::ConnectionParams p = c.params();
            p.port = link->port();
            c.setParams(p);
        });
        DM->AdoConnR.connect();
        qz::test::AppFixture::addUserTo(DM->AdoConnR, QStringLiteral("KIM"), QStringLiteral("pw"), QStringLiteral("HI"));
        LoginOk = true;
        CurrentUserId = QStringLiteral("KIM");
        CurrentUserGrade = QStringLiteral("HI");
        SeeAllUsers = true;
        exec(QStringLiteral("insert into Business (CarNo, CustNo) values ('대한건설', '2026-01-02-00001')"));
    }

    void TearDown() override {
        delete daily.data();
        delete stats.data();
        delete clients.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DM;
        DM = nullptr;
        ClearLoginState();
        link.reset();
        folder.reset();
    }

    void exec(const QString &sql) {
        qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, sql);
        q.exec();
    }
    int count(const QString &table) {
        qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("select count(*) from ") + table);
        q.open();
        return int(q.field(0).asInt());
    }

    // The server killed and started again: every connection of the program is gone.
    void serverRestarted() {
        link->cut();
        link->restore();
    }

    static void type(QWidget *edit, const QString &text) {
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit)) line->selectAll();
        qz::test::typeText(edit, text);
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QStringList shown() { return MessageBox::Script::shownTexts(); }
    // Whatever was shown, none of it is the engine's own (English) text.
    static void expectNoEngineText() {
        for (const QString &t : shown()) EXPECT_FALSE(t.contains(QLatin1String("connection"), Qt::CaseInsensitive)) << t.toStdString();
    }

    void openDaily() {
        daily = new TFmCarRun;
        daily->resize(1300, 800);
        daily->DeStartDay->setDateText(kDay);
        daily->show();
        QApplication::setActiveWindow(daily);
        ASSERT_TRUE(QTest::qWaitForWindowActive(daily));
    }
    void typeDispatch(qint64 billed) {
        TDispatchEntry *e = daily->Panel3;
        type(e->EdEnterName, QStringLiteral("대한건설"));
        type(e->EdJobSpot, QStringLiteral("판교 현장"));
        type(e->ceReqKeum, QString::number(billed));
        QTest::keyClick(e->ceReqKeum, Qt::Key_Return);
    }

    std::unique_ptr<qz::test::ProgramFolder> folder;
    std::unique_ptr<qz::test::ServerLink> link;
    MessageBox::Script script;
    QPointer<TFmCarRun> daily;
    QPointer<TFmFixPrint> stats;
    QPointer<TFmBusiness> clients;
};

} // namespace

// A save of the daily window that meets the lost server says so as a save (never
// "press 검색"), keeps what was typed and leaves the list as it was; so does every save
// while the server stays away; the first save after the server is back goes through,
// with nothing typed again.
TEST_F(ServerLoss, TheDailyWindowsSavesTellTheLossAsASaveAndTheFirstOneAfterTheServerIsBackGoesThrough) {
    exec(QStringLiteral("insert into CarMile (StartDay, EnterName, ReqKeum, WorkMan, UserNo) values ('2026-03-10', '대한건설', 1000, '홍길동', 'KIM')"));
    openDaily();
    TDispatchEntry *e = daily->Panel3;
    const auto workMen = [&] {
        qz::db::Query q(DM->AdoConnR, qz::db::kStatementKey, QStringLiteral("select WorkMan from CarMile order by ID"));
        q.open();
        QStringList men;
        for (int r = 0; r < q.rowCount(); ++r) men << q.at(r, 0).asText().trimmed();
        return men;
    };
    struct Step {
        const char *what;
        QPushButton *button;
        QString workMan;
        int savesWhileAway;   // 0: the server was killed and started again before the save
        QStringList stored;
    };
    const Step steps[] = {
        {"수정 저장 after a restart", e->BtnESave, QStringLiteral("김철수"), 0, {QStringLiteral("김철수")}},
        {"추가 저장 after a restart", e->btnASave, QStringLiteral("이영희"), 0, {QStringLiteral("김철수"), QStringLiteral("이영희")}},
        {"수정 저장 while away", e->BtnESave, QStringLiteral("박민수"), 2, {QStringLiteral("박민수"), QStringLiteral("이영희")}},
        {"추가 저장 while away", e->btnASave, QStringLiteral("최지우"), 2,
         {QStringLiteral("박민수"), QStringLiteral("이영희"), QStringLiteral("최지우")}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        daily->GridCarFix->setCurrentRow(0);
        daily->GridCarFixDblClick();
        ASSERT_EQ(e->LoadedId(), daily->GridCarFix->currentKey().toLongLong());
        type(e->edWorkMan, s.workMan);
        const int listed = daily->GridCarFix->rowCount();
        // The save's own network message, never the engine's, and only that; nothing was
        // written, the entry and the list stay.
        const auto lostSave = [&](int save) {
            MessageBox::Script::clear();
            click(s.button);
            EXPECT_EQ(shown().join(u'|').toStdString(), Guarded::SaveLostText().toStdString()) << "save " << save;
            expectNoEngineText();
            EXPECT_EQ(e->edWorkMan->text(), s.workMan) << "save " << save;
            EXPECT_EQ(daily->GridCarFix->rowCount(), listed) << "save " << save;
        };
        link->cut();
        for (int save = 0; save < s.savesWhileAway; ++save) lostSave(save);
        link->restore();
        // Killed and started again: the first save meets the dropped connection.
        if (s.savesWhileAway == 0) lostSave(0);
        // The user saves again, as told: the connection is opened again and the save goes through.
        MessageBox::Script::clear();
        click(s.button);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        EXPECT_EQ(workMen(), s.stored);
    }
}

// A delete of ticked rows that meets the lost server says so as a delete, once, and
// deletes nothing, and the list keeps its rows and ticks (no search follows the loss);
// the first delete after the server is back goes through.
TEST_F(ServerLoss, TheDailyWindowsDeleteTellsTheLossAndTheFirstOneAfterTheServerIsBackGoesThrough) {
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("insert into CarMile (StartDay, EnterName, ReqKeum, UserNo) values ('2026-03-10', '대한건설', %1, 'KIM')")
                 .arg(1000 * (i + 1)));
    const QString question = QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?");
    openDaily();
    qz::ui::GridModel *model = daily->GridCarFix->model();
    int stored = count(QStringLiteral("CarMile"));
    for (const int deletesWhileAway : {0, 2}) {
        SCOPED_TRACE(deletesWhileAway);
        const int listed = daily->GridCarFix->rowCount();
        const QString key = model->key(0);
        model->setData(model->index(0, model->tickColumn()), Qt::Checked, Qt::CheckStateRole);
        const auto deleteTicked = [&] {
            MessageBox::Script::clear();
            MessageBox::Script::queueYes();
            click(daily->BtnDel);
        };
        const auto lostDelete = [&](int del) {
            deleteTicked();
            EXPECT_EQ(shown(), (QStringList{question, Guarded::DeleteLostText()})) << "delete " << del;
            expectNoEngineText();
            EXPECT_EQ(daily->GridCarFix->rowCount(), listed) << "delete " << del;
            EXPECT_EQ(model->tickedKeys(), QStringList{key}) << "delete " << del;
        };
        link->cut();
        for (int del = 0; del < deletesWhileAway; ++del) lostDelete(del);
        link->restore();
        // Killed and started again: the first delete meets the dropped connection.
        if (deletesWhileAway == 0) lostDelete(0);
        deleteTicked();
        EXPECT_EQ(shown(), (QStringList{question, QStringLiteral("선택한 자료를 삭제하였습니다.")}));
        EXPECT_EQ(count(QStringLiteral("CarMile")), --stored);
        EXPECT_EQ(model->rowOfKey(key), -1);
        EXPECT_EQ(model->tickedCount(), 0);
    }
}

TEST_F(ServerLoss, SearchesAndOpeningsReconnectWithoutAWord) {
    exec(QStringLiteral("insert into CarMile (StartDay, EnterName, ReqKeum, UserNo) values ('2026-03-10', '대한건설', 1000, 'KIM')"));
    // The statistics search.
    stats = new TFmFixPrint;
    stats->resize(1600, 900);
    stats->show();
    MessageBox::Script::clear();
    qz::test::typeDate(stats->Form->DeGiGan1, QStringLiteral("2026-03-01"));
    qz::test::typeDate(stats->Form->DeGiGan2, QStringLiteral("2026-03-31"));
    serverRestarted();
    click(stats->Form->btnPreview);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(stats->Form->GridCarFix->rowCount(), 1);

    // The opening of the daily window.
    serverRestarted();
    openDaily();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(daily->GridCarFix->rowCount(), 1);
}

TEST_F(ServerLoss, TheClientRegisterTellsOnceAndThenSavesAndAServerThatStaysAwayIsToldBriefly) {
    clients = new TFmBusiness;
    clients->resize(1000, 640);
    clients->show();
    QApplication::setActiveWindow(clients);
    ASSERT_TRUE(QTest::qWaitForWindowActive(clients));
    MessageBox::Script::clear();

    type(clients->KeraeEdit, QStringLiteral("새건설"));
    serverRestarted();
    click(clients->AddBtn);
    EXPECT_EQ(shown(), QStringList{Guarded::SaveLostText()});
    EXPECT_TRUE(DM->AdoConnR.isLost());
    MessageBox::Script::clear();
    // Not "repeat" for ever: the next save opens the connection first.
    click(clients->AddBtn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("Business")), 2);

    // The server stays away: each try says so at once (no reconnect loop), nothing is written.
    type(clients->KeraeEdit, QStringLiteral("다른건설"));
    link->cut();
    for (int i = 0; i < 2; ++i) {
        MessageBox::Script::clear();
        QElapsedTimer t;
        t.start();
        click(clients->AddBtn);
        EXPECT_EQ(shown(), QStringList{Guarded::SaveLostText()});
        EXPECT_LT(t.elapsed(), 10000);
    }
    link->restore();
    MessageBox::Script::clear();
    click(clients->AddBtn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("Business")), 3);
}
