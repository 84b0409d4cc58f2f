#include "platform/db/Connection.h"
#include "platform/db/Cp949.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/os/TerminationSignals.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "KitDb.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "platform/db/key/StatementKey.h"

#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <ibase.h>

using qz::test::KitDb;
using qz::test::LogCapture;
using qz::ui::Guarded;
using qz::ui::MessageBox;

namespace {

const QString kSaveFailed = QStringLiteral("등록이 안된 거래처명를 입력 하셨거나 기타 다른 이유로 저장할 수 없습니다.");
const QString kNetworkLost = QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 추가 혹은 수정해 주십시오.");
const QString kSearchLost = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고\r\r\"검색\"을 눌러 다시 자료를 불러오세요.");

// A run of Latin letters long enough to be an English word of the engine's.
bool hasEnglish(const QString &text) { return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}"))); }

class GuardedTest : public ::testing::Test {
protected:
    void insert(int id, const QString &name = QStringLiteral("행")) {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("insert into kit_rows (id, name, amount, qty) values (:id, :n, 0, 0)"));
        q.bindInt(QStringLiteral("id"), id).bind(QStringLiteral("n"), name);
        q.exec();
    }
    void cutConnection() { qz::test::breakConnection(db.conn()); }
    QStringList shown() { return MessageBox::Script::shownTexts(); }

    KitDb db;
    MessageBox::Script script;
    QWidget window;
};

} // namespace

TEST_F(GuardedTest, AnyErrorBecomesTheCallersMessageAndTheWorkIsRolledBack) {
    struct Case {
        const char *what;
        std::function<void()> fail;
        QString callerMessage;
        QString expected;
    };
    const Case cases[] = {
        {"database error", [] { throw qz::db::DbError(QStringLiteral("violation of PRIMARY KEY"), -803, isc_unique_key_violation); },
         kSaveFailed, kSaveFailed},
        {"database error, no caller text", [] { throw qz::db::DbError(QStringLiteral("violation of PRIMARY KEY")); }, QString(),
         QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다.")},
        {"std exception in English", [] { throw std::runtime_error("disk full"); }, QString(),
         QStringLiteral("프로그램 처리 중 오류가 발생하였습니다.")},
        {"a text written for the user stands", [] { throw qz::db::DbError(QStringLiteral("등록되지 않은 차량번호입니다.")); },
         QString(), QStringLiteral("등록되지 않은 차량번호입니다.")},
        {"anything else", [] { throw 42; }, QString(), QStringLiteral("알 수 없는 오류가 발생하였습니다.")},
        {"text CP949 cannot hold", [] { qz::db::Cp949::encode(QStringLiteral("현장😀")); }, kSaveFailed, QString()},
    };
    int id = 1;
    for (const Case &c : cases) {
        script.clear();
        bool cleaned = false;
        const bool ok = Guarded(&window, c.callerMessage)
                            .inTransaction(db.conn())
                            .onFailure([&] { cleaned = true; })
                            .run([&] {
                                insert(id++);
                                insert(id++);
                                c.fail();
                            });
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(cleaned) << c.what;
        EXPECT_EQ(db.count(), 0) << c.what << ": nothing of the action stays";
        EXPECT_FALSE(db.conn().inTransaction()) << c.what;
        ASSERT_EQ(shown().size(), 1) << c.what;
        if (!c.expected.isEmpty()) EXPECT_EQ(shown().at(0), c.expected) << c.what;
        else EXPECT_TRUE(shown().at(0).contains(QStringLiteral("😀"))) << "the refusal names the character";
    }
}

TEST_F(GuardedTest, CommitsWhatItStartedAndLeavesAnOuterTransactionAlone) {
    EXPECT_TRUE(Guarded(&window).inTransaction(db.conn()).run([&] { insert(1); }));
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_EQ(db.count(), 1);

    // The action may commit by itself; nothing is committed twice.
    EXPECT_TRUE(Guarded(&window).inTransaction(db.conn()).run([&] {
        insert(2);
        db.conn().commit();
    }));
    EXPECT_EQ(db.count(), 2);

    // Joined to a transaction its caller owns: neither committed nor rolled back here.
    db.conn().startTransaction();
    EXPECT_TRUE(Guarded(&window).inTransaction(db.conn()).run([&] { insert(3); }));
    EXPECT_TRUE(db.conn().inTransaction());
    EXPECT_FALSE(Guarded(&window, kSaveFailed).inTransaction(db.conn()).run([&] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(db.conn().inTransaction());
    db.conn().rollback();
    EXPECT_EQ(db.count(), 2);

    // Watching only: a transaction the action opened and left behind is rolled back.
    EXPECT_FALSE(Guarded(&window).watching(db.conn()).run([&] {
        db.conn().startTransaction();
        insert(4);
        throw std::runtime_error("x");
    }));
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_EQ(db.count(), 2);
}

TEST_F(GuardedTest, AFailureAfterTheCommitIsNotReportedAsAFailedSave) {
    bool refreshed = false;
    const bool ok = Guarded(&window, kSaveFailed)
                        .inTransaction(db.conn())
                        .afterCommit(
                            [&] {
                                refreshed = true;
                                throw qz::db::DbError(QStringLiteral("목록을 다시 불러오지 못했습니다."));
                            },
                            QStringLiteral("저장되었으나 목록을 다시 불러오지 못했습니다. 검색을 눌러 주십시오."))
                        .run([&] { insert(1); });
    EXPECT_TRUE(ok) << "the save went through";
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(db.count(), 1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("저장되었으나 목록을 다시 불러오지 못했습니다. 검색을 눌러 주십시오.")});
}

// A lost server: one message, and nothing of the window runs after it (its lists
// are not read again, which would clear what was typed or meet the server still away
// with a second message); the next action opens the connection again and goes through.
TEST_F(GuardedTest, ALostConnectionShowsItsMessageOnceAndTheNextActionWrites) {
    insert(1);
    db.conn().setReportsChanges(true);   // as the program's connection: its reopens are told
    int refreshes = 0;
    qz::ui::TableWatch watch(&window, {u"KIT_ROWS"}, [&] { ++refreshes; });
    window.show();
    qz::ui::ActionFailure told = qz::ui::ActionFailure::Other;
    int next = 10;
    const auto saveCut = [&] {
        next += 2;
        return Guarded(&window, kSaveFailed)
            .inTransaction(db.conn())
            .whenConnectionLost(kNetworkLost)
            .onFailure([&](qz::ui::ActionFailure kind) { told = kind; })
            .run([&] {
                insert(next);
                cutConnection();
                insert(next + 1);
            });
    };
    EXPECT_FALSE(saveCut());
    EXPECT_EQ(told, qz::ui::ActionFailure::ConnectionLost);
    EXPECT_EQ(shown(), QStringList{kNetworkLost});
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_TRUE(db.conn().isLost());
    qz::test::settle();
    EXPECT_EQ(refreshes, 0);

    // The next action opens the connection again and goes through; the window's own
    // save shows its work, so nothing is read again for the reopen.
    script.clear();
    EXPECT_TRUE(Guarded::save(&window, db.conn(), kSaveFailed).run([&] { insert(2); }));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(db.count(), 2) << "the cut transaction left nothing behind, the next save wrote once";
    qz::test::settle();
    EXPECT_EQ(refreshes, 0);

    // An action that reopens it and writes nothing: what the window shows may be older
    // than the outage, and is read again once (on a later turn).
    EXPECT_FALSE(saveCut());
    script.clear();
    EXPECT_FALSE(Guarded::save(&window, db.conn(), kSaveFailed).run([] { throw std::runtime_error("refused"); }));
    EXPECT_EQ(refreshes, 0) << "not from inside the action";
    qz::test::settle();
    EXPECT_EQ(refreshes, 1);

    // A search of the window's lists that reopens it reads them itself: not twice.
    EXPECT_FALSE(saveCut());
    EXPECT_TRUE(qz::ui::searchWithReconnect(&window, db.conn(), [&] { db.count(); }, kSaveFailed).ok);
    qz::test::settle();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(GuardedTest, NoExceptionReachesTheEventLoop) {
    QPushButton button(QStringLiteral("삭 제(&D)"), &window);
    int runs = 0;
    QObject::connect(&button, &QPushButton::clicked, &window, [&] {
        qz::ui::guarded(&window, QStringLiteral("자료를 삭제시 오류가 발생하였습니다."), [&] {
            ++runs;
            qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("delete from no_such_table"));
            q.exec();
        });
    });
    window.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(shown(), QStringList(2, QStringLiteral("자료를 삭제시 오류가 발생하였습니다.")));

    // Hooks of the caller are guarded as well.
    EXPECT_FALSE(qz::ui::runReported(&window, [] { throw std::logic_error("hook"); }));
    EXPECT_EQ(shown().last(), QStringLiteral("프로그램 처리 중 오류가 발생하였습니다.")) << "a program's English text is not shown";
}

TEST_F(GuardedTest, ASearchReconnectsABoundedNumberOfTimes) {
    insert(1);
    int runs = 0;
    auto count = [&] {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select count(*) from kit_rows"));
        q.open();
    };
    auto search = [&] {
        ++runs;
        count();
    };

    // The connection went away since the last search: one reconnect and the search goes through.
    cutConnection();
    qz::ui::SearchOutcome out = qz::ui::searchWithReconnect(&window, db.conn(), search, kSearchLost);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.reconnected);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(shown().isEmpty());

    // An error that a reconnect cannot mend is shown at once, without reconnecting.
    runs = 0;
    out = qz::ui::searchWithReconnect(&window, db.conn(), [&] {
        ++runs;
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from no_such_table"));
        q.open();
    }, kSearchLost);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.reconnected);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().at(0).startsWith(QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다.")))
        << shown().at(0).toStdString();
    EXPECT_FALSE(shown().at(0).contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive)) << "the engine's text is logged only";
    script.clear();

    // A search that keeps losing the connection stops after the bound.
    runs = 0;
    out = qz::ui::searchWithReconnect(&window, db.conn(), [&] {
        ++runs;
        cutConnection();
        count();
    }, kSearchLost, 2);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.reconnected);
    EXPECT_EQ(runs, 3) << "the first run and two reconnects";
    EXPECT_EQ(shown(), QStringList{kSearchLost});

    // A server that cannot be reached: a closed connection is opened first, that
    // fails, and the message comes without the search running (or a reconnect reported).
    script.clear();
    db.conn().disconnect();
    qz::db::ConnectionParams unreachable = db.db.params();
    unreachable.database = db.db.dir() + QStringLiteral("/missing.fdb");
    db.conn().setParams(unreachable);
    runs = 0;
    out = qz::ui::searchWithReconnect(&window, db.conn(), search, kSearchLost);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.reconnected);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shown(), QStringList{kSearchLost});
    db.conn().setParams(db.db.params());
    db.conn().connect();
}

// The user is told only that the connection is away; why it could not be opened again
// (here: the database file is not there) goes to the log, whichever path reopened it.
TEST_F(GuardedTest, AReconnectThatFailsLogsWhy) {
    insert(1);
    qz::db::ConnectionParams unreachable = db.db.params();
    unreachable.database = db.db.dir() + QStringLiteral("/missing.fdb");
    const auto count = [&] {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select count(*) from kit_rows"));
        q.open();
    };
    const auto closeAndMove = [&] {
        db.conn().disconnect();
        db.conn().setParams(unreachable);
    };
    struct Case {
        const char *what;
        std::function<void()> before;
        std::function<void()> run;
        QString shown;
    };
    const Case cases[] = {
        {"an action on a closed connection", closeAndMove,
         [&] { EXPECT_FALSE(Guarded(&window).inTransaction(db.conn()).run(count)); }, Guarded::LostText()},
        {"a search on a closed connection", closeAndMove,
         [&] { EXPECT_FALSE(qz::ui::searchWithReconnect(&window, db.conn(), count, kSearchLost).ok); }, kSearchLost},
        {"a search that loses the connection", [] {},
         [&] {
             const auto search = [&] {
                 cutConnection();
                 db.conn().setParams(unreachable);
                 count();
             };
             EXPECT_FALSE(qz::ui::searchWithReconnect(&window, db.conn(), search, kSearchLost).ok);
         },
         kSearchLost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        c.before();
        {
            LogCapture log;
            c.run();
            const QString logged = LogCapture::text();
            EXPECT_TRUE(logged.contains(QStringLiteral("reconnect: ")) && logged.contains(QStringLiteral("missing.fdb")))
                << logged.toStdString();
        }
        EXPECT_EQ(shown(), QStringList{c.shown});
        EXPECT_FALSE(shown().at(0).contains(QStringLiteral("missing.fdb"))) << "the reason is for the log only";
        db.conn().setParams(db.db.params());
        db.conn().connect();
    }
}

TEST_F(GuardedTest, SaveAndDeletePresetsCarryTheStandardMessages) {
    struct Case {
        const char *what;
        std::function<Guarded()> make;
        bool cut;
        QString expected;
    };
    const Case cases[] = {
        {"save fails", [&] { return Guarded::save(&window, db.conn()); }, false, QStringLiteral("자료를 저장 중 오류가 발생하였습니다.")},
        {"save with the window's text", [&] { return Guarded::save(&window, db.conn(), kSaveFailed); }, false, kSaveFailed},
        {"delete fails", [&] { return Guarded::remove(&window, db.conn()); }, false, QStringLiteral("자료를 삭제시 오류가 발생하였습니다.")},
        {"save loses the connection", [&] { return Guarded::save(&window, db.conn(), kSaveFailed); }, true, kNetworkLost},
        {"delete loses the connection", [&] { return Guarded::remove(&window, db.conn()); }, true,
         QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 다시 삭제해 주십시오.")},
    };
    int id = 1;
    for (const Case &c : cases) {
        script.clear();
        const bool ok = c.make().run([&] {
            insert(id++);
            if (c.cut) cutConnection();
            insert(id);   // a duplicate key, or a statement on the cut connection
            insert(id);
        });
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(shown(), QStringList{c.expected}) << c.what;
        EXPECT_EQ(db.conn().isLost(), c.cut) << c.what;
        if (c.cut) db.conn().reconnect();
        EXPECT_EQ(db.count(), 0) << c.what;
    }
}

TEST_F(GuardedTest, ATerminationSignalDuringTheActionIsNeverReportedAsSaved) {
    struct Case {
        const char *what;
        bool loopClosedTheConnection;   // the event loop saw the signal and closed the connection
    };
    for (const Case c : {Case{"the signal only marked", false}, Case{"the connection closed for the end", true}}) {
        script.clear();
        bool ok = true;
        {
            qz::os::TerminationSignals endSignals;
            endSignals.install();
            ok = Guarded::save(&window, db.conn()).run([&] {
                insert(1);
                ::raise(SIGTERM);
                if (c.loopClosedTheConnection) db.conn().disconnect();
            });
            // Nothing new starts while the program ends.
            EXPECT_FALSE(Guarded::save(&window, db.conn()).run([&] { insert(2); })) << c.what;
        }
        { qz::os::TerminationSignals fresh; }   // nothing received, for what follows
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(shown().isEmpty()) << c.what;
        if (!db.conn().isConnected()) db.conn().connect();
        EXPECT_EQ(db.count(), 0) << c.what;
    }
}

TEST_F(GuardedTest, ASearchThatReconnectsOnAnyErrorTriesOnceMoreThenShowsItsMessage) {
    using qz::ui::ReconnectOn;
    struct Case {
        const char *what;
        int failingRuns;   // runs that fail before one goes through
        bool ok;
        int runs;
        QStringList messages;
    };
    const Case cases[] = {
        {"fails once: reconnected, tried again, found", 1, true, 2, {}},
        {"fails every time: the window's message, never the error's text", 99, false, 2, {kSearchLost}},
    };
    for (const Case &c : cases) {
        script.clear();
        int runs = 0;
        const unsigned before = db.conn().generation();
        const qz::ui::SearchOutcome out = qz::ui::searchWithReconnect(&window, db.conn(), [&] {
            if (runs++ < c.failingRuns) {
                qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("select * from no_such_table"));
                q.open();
            }
        }, kSearchLost, 1, ReconnectOn::AnyError);
        EXPECT_EQ(out.ok, c.ok) << c.what;
        EXPECT_TRUE(out.reconnected) << c.what;
        EXPECT_EQ(db.conn().generation(), before + 1) << c.what << ": closed and opened once";
        EXPECT_EQ(runs, c.runs) << c.what;
        EXPECT_EQ(shown(), c.messages) << c.what;
    }
}

TEST_F(GuardedTest, EngineFailuresAreToldInKoreanAndTheEnginesTextGoesToTheLog) {
    insert(1);
    struct Case {
        const char *what;
        QString sql;
        QString callerMessage;
        QString expectedStart;
        QString logged;   // a word of the engine's own text
    };
    const Case cases[] = {
        {"text longer than its column", QStringLiteral("insert into kit_rows (id, name) values (2, '%1')").arg(QString(41, u'가')),
         QString(), QStringLiteral("입력한 글이 칸의 길이보다 깁니다."), QStringLiteral("truncation")},
        {"a second row with the key", QStringLiteral("insert into kit_rows (id, name) values (1, 'x')"), QString(),
         QStringLiteral("같은 자료가 이미 등록되어 있어서"), QStringLiteral("PRIMARY")},
        {"a number too large for its column", QStringLiteral("insert into kit_rows (id, qty) values (3, 99999999999)"), QString(),
         QStringLiteral("입력한 숫자가 너무 큽니다."), QStringLiteral("numeric")},
        {"any other failure, with its number", QStringLiteral("select * from no_such_table"), QString(),
         QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다. (오류 번호 3355"), QStringLiteral("NO_SUCH_TABLE")},
        {"the window's text around it", QStringLiteral("select * from no_such_table"),
         QStringLiteral("%1\r\r자료를 삭제할 수 없습니다. 다시 시도해 보세요."),
         QStringLiteral("데이터베이스 처리 중 오류가 발생하였습니다."), QStringLiteral("NO_SUCH_TABLE")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        LogCapture log;
        EXPECT_FALSE(Guarded(&window, c.callerMessage).inTransaction(db.conn()).run([&] {
            qz::db::Query q(db.conn(), qz::db::kStatementKey, c.sql);
            q.exec();
        }));
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().at(0).startsWith(c.expectedStart)) << shown().at(0).toStdString();
        EXPECT_FALSE(hasEnglish(shown().at(0))) << shown().at(0).toStdString();
        if (!c.callerMessage.isEmpty()) {
            EXPECT_TRUE(shown().at(0).endsWith(QStringLiteral("자료를 삭제할 수 없습니다. 다시 시도해 보세요.")));
        }
        EXPECT_TRUE(LogCapture::text().contains(c.logged, Qt::CaseInsensitive)) << LogCapture::text().toStdString();
    }
    EXPECT_EQ(db.count(), 1);
}

TEST_F(GuardedTest, ADeleteThatMeetsAnotherPCsLockSaysAnotherPCIsUsingTheRow) {
    insert(1);
    insert(2);
    // Another PC in the middle of its own save of row 1.
    qz::db::Connection other;
    other.setParams(db.db.params());
    other.connect();
    other.startTransaction();
    qz::db::Query hold(other, qz::db::kStatementKey, QStringLiteral("update kit_rows set name='다른 PC' where id=1"));
    hold.exec();

    const auto deleteRow1 = [&] {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("delete from kit_rows where id in (2, 1)"));
        q.exec();
    };
    struct Case {
        const char *what;
        std::function<Guarded()> make;
    };
    const Case cases[] = {
        {"the standard delete", [&] { return Guarded::remove(&window, db.conn()); }},
        {"a delete with the window's own failure text",
         [&] { return Guarded::remove(&window, db.conn(), QStringLiteral("%1\r\r자료를 삭제할 수 없습니다. 다시 시도해 보세요.")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        EXPECT_FALSE(c.make().run(deleteRow1));
        EXPECT_EQ(shown(), QStringList{Guarded::DeleteLockedText()});
        EXPECT_EQ(db.count(), 2) << "nothing of the delete stays";
        EXPECT_FALSE(db.conn().isLost());
    }
    // A save that meets it says so in Korean where the window gives no text of its own.
    script.clear();
    EXPECT_FALSE(Guarded(&window).inTransaction(db.conn()).run([&] {
        qz::db::Query q(db.conn(), qz::db::kStatementKey, QStringLiteral("update kit_rows set name='이 PC' where id=1"));
        q.exec();
    }));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().at(0).startsWith(QStringLiteral("다른 PC에서 이 자료를 사용하고 있습니다."))) << shown().at(0).toStdString();

    // The other PC is done: the delete goes through.
    other.rollback();
    script.clear();
    EXPECT_TRUE(Guarded::remove(&window, db.conn()).run(deleteRow1));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(db.count(), 0);
}

TEST_F(GuardedTest, AnActionGivenNoConnectionWatchesTheSharedOne) {
    insert(1);
    Guarded::setSharedConnection(&db.conn());
    struct Unshare {
        ~Unshare() { Guarded::setSharedConnection(nullptr); }
    } unshare;
    const auto read = [&] { db.count(); };

    // The first step after the loss meets it: the lost message, the connection marked.
    cutConnection();
    EXPECT_FALSE(qz::ui::guarded(&window, QString(), read));
    EXPECT_EQ(shown(), QStringList{Guarded::LostText()});
    EXPECT_TRUE(db.conn().isLost());
    // The next one opens it again first, and goes through.
    script.clear();
    EXPECT_TRUE(qz::ui::guarded(&window, QString(), read));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_FALSE(db.conn().isLost());
    // A transaction the step opened and left is rolled back.
    EXPECT_FALSE(Guarded(&window).run([&] {
        db.conn().startTransaction();
        insert(2);
        throw std::runtime_error("x");
    }));
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_EQ(db.count(), 1);

    // The server stays away: a step given no connection says so and does not run; a
    // step that touches no database runs all the same.
    script.clear();
    db.conn().disconnect();
    qz::db::ConnectionParams unreachable = db.db.params();
    unreachable.database = db.db.dir() + QStringLiteral("/missing.fdb");
    db.conn().setParams(unreachable);
    bool ran = false;
    EXPECT_FALSE(qz::ui::guarded(&window, QString(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(shown(), QStringList{Guarded::LostText()});
    script.clear();
    EXPECT_TRUE(Guarded(&window).withoutConnection().run([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    db.conn().setParams(db.db.params());
    db.conn().connect();
}

// A write refused over another PC's change, or because its row is gone: the refusal
// alone is shown, the window (and its panels, not a dialog it owns) reads what it shows
// again at once as its table watches do, and nothing of the action stays. Any other
// failure reads nothing again.
TEST_F(GuardedTest, ARefusedWriteHasTheWindowReadItsListsAgain) {
    insert(1);
    const qz::db::RowVersion loaded = qz::db::CurrentRowVersion(qz::db::kStatementKey, db.conn(), QStringLiteral("kit_rows"), QStringLiteral("id"), 1);
    {
        // Another PC's change since the row was loaded.
        qz::db::Connection other;
        other.setParams(db.db.params());
        other.connect();
        qz::db::Query q(other, qz::db::kStatementKey, QStringLiteral("update kit_rows set name='다른 PC' where id=1"));
        q.exec();
    }
    QWidget panel(&window);
    QDialog owned(&window);
    int refreshes = 0, panelRefreshes = 0, dialogRefreshes = 0;
    new qz::ui::TableWatch(&window, {u"KIT_ROWS"}, [&] { ++refreshes; });
    new qz::ui::TableWatch(&panel, {u"OTHER_ROWS"}, [&] { ++panelRefreshes; });
    new qz::ui::TableWatch(&owned, {u"KIT_ROWS"}, [&] { ++dialogRefreshes; });
    // A window that only searches once (an editor of one record) has nothing to read again.
    qz::ui::TableWatch::onFirstShow(&window, [] {});
    window.show();
    QCoreApplication::processEvents();

    struct Case {
        const char *what;
        std::function<void()> fail;
        qz::ui::ActionFailure kind;
        QString shown;
        int refreshes;
    };
    const QString gone = QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다.");
    const Case cases[] = {
        {"another PC's change",
         [&] { qz::db::ClaimLoadedRow(qz::db::kStatementKey, db.conn(), QStringLiteral("kit_rows"), QStringLiteral("id"), 1, loaded); },
         qz::ui::ActionFailure::Refused, qz::db::RowChangedText(qz::db::RowPurpose::Change), 1},
        {"the row gone", [&] { throw qz::ui::RowGone(gone); }, qz::ui::ActionFailure::Refused, gone, 1},
        {"any other failure", [] { throw std::runtime_error("x"); }, qz::ui::ActionFailure::Other, kSaveFailed, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        refreshes = panelRefreshes = dialogRefreshes = 0;
        qz::ui::ActionFailure told = qz::ui::ActionFailure::Stopped;
        EXPECT_FALSE(Guarded::save(&window, db.conn(), kSaveFailed)
                         .onFailure([&](qz::ui::ActionFailure kind) { told = kind; })
                         .run([&] {
                             insert(2);
                             c.fail();
                         }));
        EXPECT_EQ(told, c.kind);
        EXPECT_EQ(shown(), QStringList{c.shown});
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(panelRefreshes, c.refreshes);
        EXPECT_EQ(dialogRefreshes, 0) << "a dialog the window owns is another window";
        EXPECT_EQ(db.count(), 1);
        EXPECT_FALSE(db.conn().inTransaction());
    }

    // A read again that fails says nothing more: the refusal is the one message.
    script.clear();
    qz::ui::TableWatch failing(&panel, {u"KIT_ROWS"}, [] { throw qz::db::DbError(QStringLiteral("목록을 읽지 못했습니다.")); });
    EXPECT_FALSE(Guarded::save(&window, db.conn()).run([&] { throw qz::ui::RowGone(gone); }));
    EXPECT_EQ(shown(), QStringList{gone});
}
