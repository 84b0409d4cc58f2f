#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "shell/FmLoGo.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "app/LoginState.h"
#include "shell/Startup.h"
#include "support/TestServer.h"
#include "support/AppFixture.h"
#include "upgrade/SchemaUpgrade.h"
#include "support/Opened.h"
#include "support/SamePicture.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QTemporaryDir>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using qz::ui::MessageBox;

namespace {

// Records which of our windows were shown at all, since the splash is gone again
// before anything can look at it.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            shown << QString::fromLatin1(o->metaObject()->className());
        return false;
    }
    QStringList shown;
};

// Answers the login window as soon as it is up: with credentials, or Cancel when id is empty.
void answerLogin(const QString &id, const QString &password) {
    auto *poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, id, password] {
        if (!qz::test::opened<TFmLogIn>() || !qz::test::opened<TFmLogIn>()->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        if (id.isEmpty()) {
            QTest::mouseClick(qz::test::opened<TFmLogIn>()->CacelBtn, Qt::LeftButton);
            return;
        }
        QTest::keyClicks(qz::test::opened<TFmLogIn>()->Ed_id, id);
        QTest::keyClicks(qz::test::opened<TFmLogIn>()->Ed_Pass, password);
        QTest::mouseClick(qz::test::opened<TFmLogIn>()->OkBtn, Qt::LeftButton);
    });
    poll->start();
}

bool noWindowLeft() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) return false;
    return true;
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { ClearLoginState(); }
    void TearDown() override {
        delete qz::test::opened<TFmMain>();
        delete DM;
        DM = nullptr;
        ClearLoginState();
    }
    void addUser(const QString &id, const QString &pw) {
        TDM dm;
        dm.AdoConnR.connect();
        qz::test::AppFixture::addUserTo(dm.AdoConnR, id, pw, QStringLiteral("HI"));
    }

    MessageBox::Script script;
};

} // namespace

TEST_F(Startup, MissingSovelIniEndsBeforeAnyWindow) {
    qz::test::ProgramFolder folder;
    folder.removeFile(QStringLiteral("SOVEL.INI"));
    ShownWindows seen;
    EXPECT_FALSE(RunStartup());
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("SOVEL.INI 화일이 존재하지 않아 더 이상 진행을 할 수 없습니다.")});
    EXPECT_EQ(MessageBox::Script::shown().first().caption, QStringLiteral("QINT reze"));
    EXPECT_EQ(DM, nullptr);
    EXPECT_TRUE(qz::test::opened<TFmMain>().isNull());
    EXPECT_TRUE(seen.shown.isEmpty());
}

TEST_F(Startup, SplashIsAPictureWithTheWaitingTextOverIt) {
    TFmLoGo splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_EQ(splash.size(), QSize(394, 331));
    EXPECT_EQ(splash.Image1->geometry(), splash.rect());
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(394, 331));
    EXPECT_EQ(splash.LbCompany->text(), QStringLiteral("서버와 연결중이니 잠시만 기다려 주세요."));
    EXPECT_EQ(splash.LbCompany->alignment(), Qt::AlignCenter);
    // The text is drawn over the picture, not under it.
    const QList<QObject *> order = splash.children();
    EXPECT_GT(order.indexOf(splash.LbCompany), order.indexOf(splash.Image1));
    // What is painted is the picture: away from the text it shows through unchanged.
    const QImage shown = splash.grab().toImage();
    const QImage picture = splash.Image1->pixmap().toImage();
    EXPECT_TRUE(qz::test::sameColour(shown.pixelColor(197, 40), picture.pixelColor(197, 40)));
    EXPECT_TRUE(qz::test::sameColour(shown.pixelColor(100, 300), picture.pixelColor(100, 300)));
}

TEST_F(Startup, ServerThatDoesNotAnswerEndsWithThePortMessage) {
    // The start-up always probes port 3050. The test server listens on 127.0.0.1 only,
    // so on 127.0.0.2 the port is closed and the probe is refused at once.
    if (TDM::ProbeServerPort(QStringLiteral("127.0.0.2"), QStringLiteral("3050"), 500))
        GTEST_SKIP() << "something listens on 127.0.0.2:3050 on this machine";
    qz::test::ProgramFolder folder;
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QStringLiteral("127.0.0.2"));
    ShownWindows seen;
    EXPECT_FALSE(RunStartup());
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("서버와 접속시 에러(포트연결실패)가 발생하였습니다.\r\r"
                                         "서버의 IP주소가 맞는지 또는 접속포트를 허용했는지 확인해 주세요.")});
    EXPECT_TRUE(seen.shown.contains(QStringLiteral("TFmLoGo")));
    EXPECT_EQ(DM, nullptr);
    EXPECT_TRUE(qz::test::opened<TFmMain>().isNull());
    EXPECT_TRUE(qz::test::opened<TFmLoGo>().isNull());
    EXPECT_TRUE(noWindowLeft());
}

TEST_F(Startup, FailedConnectionShowsServerAndDatabaseError) {
    qz::test::ProgramFolder folder;
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), folder.dir() + QStringLiteral("/NOWHERE/"));
    EXPECT_FALSE(RunStartup());
    const QStringList texts = MessageBox::Script::shownTexts();
    ASSERT_EQ(texts.size(), 1);
    const QString head = QStringLiteral("서버 IP : \r\rFirebird 데이터베이스와 접속시 에러가 발생 하였습니다.\r"
                                        "서버 IP 주소가 맞는지 또는 서버 PC의 Firebird 데이터베이스가 가동 중인지 확인하세요."
                                        "\r\r에러 메세지 : ");
    EXPECT_TRUE(texts.first().startsWith(head)) << texts.first().toStdString();
    // What went wrong follows in Korean; the engine's own text goes to the log only.
    EXPECT_EQ(texts.first().mid(head.size()),
              QStringLiteral("데이터베이스 화일을 열 수 없습니다. 화일이 있는지와 자료 경로(DATAPATH) 설정을 확인하세요."));
    EXPECT_EQ(DM, nullptr);
    EXPECT_TRUE(qz::test::opened<TFmMain>().isNull());
    EXPECT_TRUE(noWindowLeft());
}

TEST_F(Startup, StandAloneShowsSplashAndCancelledLoginEndsWithoutMainWindow) {
    qz::test::ProgramFolder folder;
    ShownWindows seen;
    answerLogin(QString(), QString());
    EXPECT_FALSE(RunStartup());
    EXPECT_TRUE(seen.shown.contains(QStringLiteral("TFmLoGo")));
    EXPECT_TRUE(seen.shown.contains(QStringLiteral("TFmLogIn")));
    EXPECT_FALSE(seen.shown.contains(QStringLiteral("TFmMain")));
    EXPECT_FALSE(LoginOk);
    EXPECT_TRUE(qz::test::opened<TFmMain>().isNull());
    EXPECT_EQ(DM, nullptr);
    EXPECT_TRUE(MessageBox::Script::shownTexts().isEmpty());
}

TEST_F(Startup, GoodLoginShowsTheMainWindowMaximised) {
    qz::test::ProgramFolder folder;
    addUser(QStringLiteral("KIM"), QStringLiteral("pw1"));
    answerLogin(QStringLiteral("kim"), QStringLiteral("pw1"));
    ASSERT_TRUE(RunStartup());
    EXPECT_TRUE(LoginOk);
    EXPECT_EQ(CurrentUserId, QStringLiteral("KIM"));
    ASSERT_FALSE(qz::test::opened<TFmMain>().isNull());
    EXPECT_TRUE(qz::test::opened<TFmMain>()->isVisible());
    EXPECT_TRUE(qz::test::opened<TFmMain>()->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(DM->AdoConnR.isConnected());
}

TEST_F(Startup, AlarmsThatCannotBeReadAreToldAndTheMainWindowComes) {
    qz::test::ProgramFolder folder;
    addUser(QStringLiteral("KIM"), QStringLiteral("pw1"));
    {
        TDM dm;
        dm.AdoConnR.connect();
        dm.AdoConnR.executeRaw(qz::db::kStatementKey, QStringLiteral("drop view MAXMILE"));
    }
    answerLogin(QStringLiteral("kim"), QStringLiteral("pw1"));
    ASSERT_TRUE(RunStartup());
    ASSERT_EQ(MessageBox::Script::shown().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts().first().startsWith(QStringLiteral("정비 알람 자료를 읽는 중 오류가 발생하여")));
    ASSERT_FALSE(qz::test::opened<TFmMain>().isNull());
    EXPECT_TRUE(qz::test::opened<TFmMain>()->isVisible());
}

// A database of an older program: the start-up brings it up to date right after the
// connection opens, says what a step had to say, and the login comes after. A step
// that fails ends the start-up with its message before the login.
TEST_F(Startup, AnOlderDatabaseIsBroughtUpToDateBeforeTheLogin) {
    struct Case {
        const char *what;
        QStringList older;            // statements that make the fresh database older
        bool goesOn;
        QString told;                 // the start of the one message shown; empty: none
        int versionAfter;             // -1: the current one
    };
    const Case cases[] = {
        {"columns missing", {QStringLiteral("alter table CarMile drop SMBIGO")}, true, {}, -1},
        {"a ledger's key repeated",
         {QStringLiteral("alter table CarAcc drop constraint PK_CARACC"),
          QStringLiteral("insert into CarAcc (RUN_ID, CARNO, SUKEUM, MISUKEUM) values ('2024-03-05-00001', '가', 1, 0)"),
          QStringLiteral("insert into CarAcc (RUN_ID, CARNO, SUKEUM, MISUKEUM) values ('2024-03-05-00001', '나', 1, 0)")},
         true, QStringLiteral("CarAcc 테이블의 일련번호(RUN_ID)가 겹치는 자료가 있어 고유 색인을 만들 수 없습니다."), -1},
        {"a step that cannot succeed",
         {QStringLiteral("alter table CarMile drop PAYYN"), QStringLiteral("drop domain VARCH4")}, false,
         QStringLiteral("데이터베이스를 이 프로그램에 맞게 고치는 중에 에러가 발생하여 프로그램을 시작할 수 없습니다.\r\r"
                        "4단계: CarMile테이블의 PayYN 필드 생성"),
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearLoginState();
        MessageBox::Script::clear();
        qz::test::ProgramFolder folder;
        addUser(QStringLiteral("KIM"), QStringLiteral("pw1"));
        {
            TDM dm;
            dm.AdoConnR.connect();
            dm.AdoConnR.executeRaw(qz::db::kStatementKey, QStringLiteral("drop table DBVERSION"));
            for (const QString &sql : c.older) dm.AdoConnR.executeRaw(qz::db::kStatementKey, sql);
        }
        ShownWindows seen;
        // A start that ends before the login leaves no one waiting for a login window.
        if (c.goesOn) answerLogin(QStringLiteral("kim"), QStringLiteral("pw1"));
        EXPECT_EQ(RunStartup(), c.goesOn);
        const QStringList shown = MessageBox::Script::shownTexts();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(c.told)) << shown[0].toStdString();
        }
        EXPECT_EQ(seen.shown.contains(QStringLiteral("TFmLogIn")), c.goesOn);
        EXPECT_EQ(LoginOk, c.goesOn);
        TDM dm;
        dm.AdoConnR.connect();
        EXPECT_EQ(ReadSchemaVersion(dm.AdoConnR).version, c.versionAfter < 0 ? CurrentSchemaVersion() : c.versionAfter);
        dm.AdoConnR.disconnect();
        delete qz::test::opened<TFmMain>();
        delete DM;
        DM = nullptr;
    }
}

// The server PC: SERVERNAME "localhost" in any case, blanks around it. Needs the
// server the test script starts, since the connection goes through it.
TEST_F(Startup, LocalhostInAnyCaseMeansNoSplashNoProbeAndTheServer) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    qz::test::ProgramFolder folder;
    // The server runs as its own user and must reach the file.
    QFile::setPermissions(folder.dir(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(folder.file(QStringLiteral("DATA")), QFileDevice::Permissions(0x7777));
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QStringLiteral("  LocalHost "));
    folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DBPASSWORD"), password);
    addUser(QStringLiteral("LEE"), QStringLiteral("pw2"));
    ShownWindows seen;
    answerLogin(QStringLiteral("lee"), QStringLiteral("pw2"));
    ASSERT_TRUE(RunStartup()) << MessageBox::Script::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(seen.shown.contains(QStringLiteral("TFmLoGo")));
    EXPECT_EQ(qz::db::Connection::connectString(DM->AdoConnR.params()).left(15), QStringLiteral("LocalHost/3050:"));
}

// Qt's own dialogs and buttons speak Korean from the start (the test programs set
// the application up as the program does).
TEST(QtTexts, StandardButtonsAndFileDialogsAreKorean) {
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_TRUE(InstallQtTranslations()) << "a second call keeps the one translator";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    EXPECT_NE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Save"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

// The program's locale is Korean whatever the machine's (the test programs run with
// the machine's, C.UTF-8 or LANG=C): Qt's own file dialog shows its files' dates,
// sizes and kinds as a Korean user reads them.
TEST(QtTexts, TheFileDialogShowsKoreanDatesSizesAndKinds) {
    EXPECT_EQ(QLocale().language(), QLocale::Korean);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("사진")));
    const QString file = dir.filePath(QStringLiteral("명세서.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("123456");
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    }
    struct Row {
        QString size, kind, date;
    } shownFile, shownFolder;
    qz::test::whenModal<QFileDialog>([&](QFileDialog *dialog) {
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        auto *list = view ? qobject_cast<QAbstractProxyModel *>(view->model()) : nullptr;
        auto *files = list ? qobject_cast<QFileSystemModel *>(list->sourceModel()) : nullptr;
        if (files) {
            const auto row = [&](const QString &path) {
                const QModelIndex i = list->mapFromSource(files->index(path));
                return Row{i.siblingAtColumn(1).data().toString(), i.siblingAtColumn(2).data().toString(),
                           i.siblingAtColumn(3).data().toString()};
            };
            // The list is read in the background.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !row(file).date.isEmpty() && !row(dir.filePath(QStringLiteral("사진"))).kind.isEmpty(); }));
            shownFile = row(file);
            shownFolder = row(dir.filePath(QStringLiteral("사진")));
        }
        dialog->reject();
    });
    EXPECT_TRUE(qz::ui::FileDialog::openFile(nullptr, QStringLiteral("화일 선택"), file, QStringLiteral("모든 화일 (*)")).isEmpty());
    EXPECT_EQ(shownFile.date, QStringLiteral("24. 3. 5. 오후 2:07"));
    EXPECT_EQ(shownFile.size, QStringLiteral("6 바이트"));
    EXPECT_EQ(shownFolder.kind, QStringLiteral("폴더"));
    EXPECT_EQ(shownFolder.date, QLocale(QLocale::Korean).toString(QFileInfo(dir.filePath(QStringLiteral("사진"))).lastModified(),
                                                                   QLocale::ShortFormat));
}

// Every window carries the program's own icon, drawn from its title picture, not Qt's logo.
TEST(ProgramLook, EveryWindowCarriesTheProgramsIcon) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}));
    QWidget window;
    for (const int size : {16, 32, 48, 256}) {
        const QImage drawn(QStringLiteral(":/shell/icon-%1.png").arg(size));
        ASSERT_EQ(drawn.size(), QSize(size, size));
        EXPECT_TRUE(qz::test::samePicture(window.windowIcon().pixmap(QSize(size, size)).toImage(), drawn)) << size;
    }
}
