#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"
#include "shell/BackupPlan.h"
#include "shell/DatabaseBackup.h"
#include "shell/DatabaseRestore.h"
#include "shell/FmBackup.h"
#include "shell/FmMain.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/TempDb.h"
#include "support/TestServer.h"
#include "platform/db/Schema.h"
#include "upgrade/SchemaUpgrade.h"
#include "platform/db/key/StatementKey.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>

using qz::db::Connection;
using qz::db::Query;
using qz::ui::FileDialog;
using qz::ui::MessageBox;

namespace {

const QString kRestoreQuestion = QStringLiteral("정말로 자료를 복구 하시겠습니까?");

// Every row of every table of the program, as text, in a fixed order: what a
// restore must bring back.
QStringList dumpAll(Connection &conn) {
    Query tables(conn, qz::db::kStatementKey, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where "
                                      "coalesce(RDB$SYSTEM_FLAG,0)=0 and RDB$VIEW_BLR is null order by 1"));
    tables.open();
    QStringList out;
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString table = tables.at(t, 0).asText();
        Query q(conn, qz::db::kStatementKey, QStringLiteral("select * from ") + table);
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) cells << q.at(r, c).asText();
            rows << cells.join(u'|');
        }
        rows.sort();
        out << table + QStringLiteral(": ") + rows.join(u'\n');
    }
    return out;
}

void addSomeRows(Connection &conn, const QString &tag) {
    Query client(conn, qz::db::kStatementKey, QStringLiteral("insert into BUSINESS (CARNO, CUSTNO, TEL) values (:N, :K, '02-1234')"));
    Query car(conn, qz::db::kStatementKey, QStringLiteral("insert into CAR (CARNO, CARNAME, USERNO) values (:N, '25톤 크레인', 'MASTER')"));
    Query run(conn, qz::db::kStatementKey, QStringLiteral("insert into CARMILE (STARTDAY, ENTERNAME, CARNO, REQKEUM, USERNO, BIGO) values "
                                   "('2025-03-01', :N, :C, 150000, 'MASTER', :B)"));
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("(주)%1건설%2").arg(tag).arg(i);
        client.bind(QStringLiteral("N"), name).bind(QStringLiteral("K"), QStringLiteral("2025-03-01-%1-%2").arg(tag).arg(i)).exec();
        car.bind(QStringLiteral("N"), QStringLiteral("경기%1가-%2").arg(tag).arg(i)).exec();
        run.bind(QStringLiteral("N"), name).bind(QStringLiteral("C"), QStringLiteral("경기%1가-%2").arg(tag).arg(i))
            .bind(QStringLiteral("B"), QStringLiteral("메모 %1\r\n둘째 줄").arg(i))
            .exec();
    }
}

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A zip archive with the given entries (name, bytes).
void writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries) {
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto &[name, bytes] : entries) {
        QuaZipFile f(&zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        f.write(bytes);
        f.close();
    }
    zip.close();
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BackupRestore : public ::testing::Test {
protected:
    void SetUp() override {
        root = app.file(QStringLiteral("BACKUP"));
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("Backup_DIR"), root);
        addSomeRows(app.conn(), QStringLiteral("가"));
    }
    void TearDown() override {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
        EXPECT_EQ(FileDialog::Script::unscripted(), 0);
    }

    TFmBackup *open(const QString &status = {}) {
        qz::app::WindowArgs args;
        if (!status.isEmpty()) args.insert(QStringLiteral("status"), status);
        delete window.data();
        window = new TFmBackup(args);
        window->show();
        return window;
    }

    // A backup made by the window itself, as the shut-down drives it.
    QString backupWeekday() {
        TFmBackup *w = open();
        w->SelectKind(TFmBackup::Weekday);
        const BackupResult r = w->Btn_BackupClick(true);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        delete w;
        MessageBox::Script::clear();
        return r.file;
    }

    QString weekdayFolder() const {
        return backupplan::WeekdayFolder(root, backupplan::WeekdayIndex(qz::os::today()));
    }

    QStringList dataFiles() { return filesIn(app.file(QStringLiteral("DATA"))); }

    // Backup files and folders are named after today.
    qz::os::FixedToday day{QDate(2026, 4, 30)};
    qz::test::AppFixture app;
    MessageBox::Script script;
    FileDialog::Script files;
    QString root;
    QPointer<TFmBackup> window;
};

} // namespace

TEST_F(BackupRestore, WindowStartsFromTheSettings) {
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTO_BACKUP_DAY"), QStringLiteral("15"));
    TFmBackup *w = open(QStringLiteral("프로그램 종료시에 자동 백업됩니다."));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("자료  백업/복구"));
    EXPECT_EQ(w->EdDirectory->text(), root);
    EXPECT_EQ(w->EdWonBon->text(), app.file(QStringLiteral("DATA/")));
    EXPECT_EQ(w->Ce_Day->value(), 15);
    EXPECT_EQ(w->Rg_Copy->itemIndex(), TFmBackup::ByDate);
    EXPECT_EQ(w->DriveBox->currentIndex(), TFmBackup::HardDisk);
    // AUTOBACKUP (by default "YES"): only the by-date kind can be chosen; from the menu no backup.
    EXPECT_FALSE(w->Rg_Copy->item(TFmBackup::Weekday)->isEnabled());
    EXPECT_FALSE(w->Rg_Copy->item(TFmBackup::Monthly)->isEnabled());
    EXPECT_TRUE(w->Rg_Copy->item(TFmBackup::ByDate)->isEnabled());
    EXPECT_FALSE(w->Btn_Backup->isEnabled());
    EXPECT_EQ(w->Rg_ToDay->itemIndex(), backupplan::WeekdayIndex(qz::os::today()));
    EXPECT_EQ(w->Me_Year->text(), QString::number(qz::os::today().year()));

    // The date field moves the weekday; Enter in the day field stores the monthly day.
    w->De_Today->setDate(QDate(2025, 3, 2));
    EXPECT_EQ(w->Ed_Day->text(), QStringLiteral("일요일"));
    EXPECT_EQ(w->Rg_ToDay->itemIndex(), 0);
    w->Ce_Day->setFocus();
    w->Ce_Day->setValue(20);
    QTest::keyClick(w->Ce_Day, Qt::Key_Return);
    EXPECT_EQ(backupplan::MonthlyDay(), 20);

    // The folder button: a folder chosen is stored; cancel changes nothing.
    files.queueAnswer(app.file(QStringLiteral("OTHER")));
    QTest::mouseClick(w->BtnBackup, Qt::LeftButton);
    EXPECT_EQ(w->EdDirectory->text(), app.file(QStringLiteral("OTHER")));
    EXPECT_EQ(backupplan::RootFolder(), app.file(QStringLiteral("OTHER")));
    files.queueCancel();
    QTest::mouseClick(w->BtnBackup, Qt::LeftButton);
    EXPECT_EQ(backupplan::RootFolder(), app.file(QStringLiteral("OTHER")));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

// The round trip: a backup, later changes, and the restore from the weekday
// folder brings every table back as it was; the live file is kept aside.
TEST_F(BackupRestore, WeekdayBackupAndRestoreBringBackEveryTable) {
    const QStringList before = dumpAll(app.conn());
    const QString file = backupWeekday();
    EXPECT_EQ(QFileInfo(file).fileName(), backupplan::BackupFileName(qz::os::today()));
    EXPECT_TRUE(QFileInfo::exists(weekdayFolder() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".LOG")));
    EXPECT_EQ(filesIn(weekdayFolder()).size(), 2);   // the backup and its log, no temporary file

    // Work goes on after the backup.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("delete from CARMILE where ENTERNAME like '%5'"));
    addSomeRows(app.conn(), QStringLiteral("나"));
    ASSERT_NE(dumpAll(app.conn()), before);

    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));
    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::Weekday);
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    const QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], kRestoreQuestion);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("정상적으로 복구를 완료 하였습니다."))) << shown[1].toStdString();

    ASSERT_TRUE(app.conn().isConnected());
    EXPECT_EQ(dumpAll(app.conn()), before);
    // The file in use before is kept beside the new one.
    const QStringList data = dataFiles();
    EXPECT_EQ(data.size(), 2) << data.join(u' ').toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("tarvo.fdb")));
    EXPECT_EQ(data.filter(QStringLiteral("tarvo-before-restore-")).size(), 1);
}

// A backup of a database older than the program: once restored, it goes through the
// start-up's upgrade steps before any window reads it.
TEST_F(BackupRestore, ARestoredOlderDatabaseIsBroughtUpToDate) {
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("drop table DBVERSION"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("alter table CARMILE drop SMBIGO"));
    backupWeekday();
    ASSERT_TRUE(UpgradeDatabase(app.conn()).ok);
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));

    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::Weekday);
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    const QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("정상적으로 복구를 완료 하였습니다."))) << shown[1].toStdString();
    ASSERT_TRUE(app.conn().isConnected());
    EXPECT_EQ(ReadSchemaVersion(app.conn()).version, CurrentSchemaVersion());
    EXPECT_TRUE(qz::db::Schema::columnExists(app.conn(), QStringLiteral("CARMILE"), QStringLiteral("SMBIGO")));
}

// The files are swapped but the connection does not open at once: the restore
// is done and said to be done (not "failed" while the restored data is in use);
// the next open finds the restored data.
TEST_F(BackupRestore, ARestoreStandsWhenTheConnectionReopensLater) {
    const QStringList before = dumpAll(app.conn());
    backupWeekday();
    addSomeRows(app.conn(), QStringLiteral("바"));
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));

    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::Weekday);
    app.conn().setBeforeConnect([](Connection &) {
        throw qz::db::DbError(QStringLiteral("network error"), 0, 0, QStringLiteral("connect"));
    });
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    app.conn().setBeforeConnect([](Connection &c) { DM->AdoConnRBeforeConnect(c); });
    const QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("정상적으로 복구를 완료 하였습니다."))) << shown[1].toStdString();
    EXPECT_EQ(dataFiles().filter(QStringLiteral("tarvo-before-restore-")).size(), 1);
    EXPECT_FALSE(app.conn().isConnected());
    app.conn().connect();
    EXPECT_EQ(dumpAll(app.conn()), before);
}

TEST_F(BackupRestore, RefusedWhereTheDatabaseDoesNotLiveOrWhileOthersHoldIt) {
    backupWeekday();
    const QStringList before = dumpAll(app.conn());
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));

    // Another attachment (another program on the database).
    Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::Weekday);
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 2);
    EXPECT_TRUE(MessageBox::Script::shownTexts()[1].startsWith(QStringLiteral("다른 PC나 프로그램이 자료를 사용하고 있어서")));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});

    // The program's own connection lost: it is opened again to look, and the holder
    // found before anything is restored.
    app.conn().disconnect();
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 2);
    EXPECT_TRUE(MessageBox::Script::shownTexts()[1].startsWith(QStringLiteral("다른 PC나 프로그램이 자료를 사용하고 있어서")));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});

    // It cannot be opened again, so the holder is found only when the database is shut
    // down for the swap: refused there, and the file restored for the swap is not left
    // behind in the data folder.
    app.conn().disconnect();
    app.conn().setBeforeConnect([](Connection &) {
        throw qz::db::DbError(QStringLiteral("network error"), 0, 0, QStringLiteral("connect"));
    });
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    app.conn().setBeforeConnect([](Connection &c) { DM->AdoConnRBeforeConnect(c); });
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 2);
    EXPECT_TRUE(MessageBox::Script::shownTexts()[1].startsWith(QStringLiteral("다른 PC나 프로그램이 자료를 사용하고 있어서")));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});
    other.disconnect();
    if (!app.conn().isConnected()) app.conn().connect();

    // A client PC restores nothing.
    MessageBox::Script::clear();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QStringLiteral("127.0.0.2"));
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{kRestoreQuestion, QStringLiteral("자료 복구는 자료가 있는 PC(서버 PC 또는 단독 PC)에서만 할 수 있습니다.")}));
    EXPECT_EQ(dumpAll(app.conn()), before);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});

    // Answered No: nothing at all.
    MessageBox::Script::clear();
    MessageBox::Script::queueNo();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kRestoreQuestion});
}

// A valid Firebird database that is not the program's: one table of its own (CAR)
// and none of the others. `backup`: its backup instead of the file.
QByteArray foreignDatabase(const QString &folder, bool backup) {
    const qz::db::ConnectionParams p = qz::test::embeddedParams(folder + QStringLiteral("/foreign.fdb"));
    QFile::remove(p.database);
    Connection::createDatabase(p, false);
    {
        Connection c;
        c.setParams(p);
        c.connect();
        c.executeRaw(qz::db::kStatementKey, QStringLiteral("create table CAR (CARNO varchar(30))"));
    }
    QByteArray bytes;
    if (backup) qz::db::services::backup(p, [&](const char *data, qsizetype size) { bytes.append(data, size); });
    else bytes = fileBytes(p.database);
    QFile::remove(p.database);
    return bytes;
}

// What is in the weekday folder decides: a damaged database copy, one of the older
// engine, a valid database (or its backup) without the program's tables, and an
// empty folder are refused with the program's own words (the engine's go to the
// log), and the live database stays.
TEST_F(BackupRestore, DamagedForeignAndOlderFilesAreRefused) {
    const QStringList before = dumpAll(app.conn());
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));
    const QString folder = weekdayFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString restoreLog = root + QStringLiteral("/RESTORE.LOG");
    QTemporaryDir scratch;

    // An older engine's database: the header says on-disk structure 11.
    QByteArray older = fileBytes(app.databaseFile());
    older[18] = char(0x0b);
    older[19] = char(0x80);
    const QString notOurs = QStringLiteral("이 프로그램의 자료가 아닙니다. 없는 테이블: COMUSER, USERID, CARUSER, BUSINESS, BALJUCHER, CARMILE");
    struct Case {
        const char *what;
        QString file;
        QByteArray bytes;
        QString message;   // as shown, before the log's name
        bool engineWords;  // the log has the engine's own account besides
    };
    const Case cases[] = {
        {"nothing", {}, {}, QStringLiteral("백업 폴더 안에 TARVO.FDB 백업 화일이 없어서 복구를 진행할 수 없습니다."), false},
        {"junk database", QStringLiteral("TARVO.FDB"), QByteArray(300000, 'x'),
         QStringLiteral("복구할 자료가 손상되었거나 이 프로그램의 자료가 아니라서 열 수 없습니다."), true},
        {"older engine", QStringLiteral("tarvo.fdb"), older,
         QStringLiteral("이전 프로그램(Firebird 2)의 자료라서 이 프로그램의 데이터베이스로 바로 열 수 없습니다.\r\r"
                        "이전 서버의 gbak으로 백업한 뒤 이 PC에서 gbak -c 로 복구하여 사용하세요.\r"
                        "(README의 \"Databases from the older program\")"),
         true},
        {"junk backup", backupplan::BackupFileName(qz::os::today()), QByteArray(300000, 'y'),
         QStringLiteral("백업 화일이 손상되었거나 이 프로그램의 백업이 아니라서 복구하지 못했습니다."), true},
        {"another program's database", QStringLiteral("TARVO.FDB"), foreignDatabase(scratch.path(), false), notOurs, false},
        {"another program's backup", QStringLiteral("250301TARVO.FBK"), foreignDatabase(scratch.path(), true), notOurs, false},
    };
    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::Weekday);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &f : filesIn(folder)) QFile::remove(folder + QLatin1Char('/') + f);
        QFile::remove(restoreLog);
        if (!c.file.isEmpty()) {
            QFile f(folder + QLatin1Char('/') + c.file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        MessageBox::Script::clear();
        MessageBox::Script::queueYes();
        QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
        const QStringList shown = MessageBox::Script::shownTexts();
        ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown[1], c.file.isEmpty() ? c.message : c.message + QStringLiteral("\r\r기록 화일: ") + restoreLog);
        EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});
        ASSERT_TRUE(app.conn().isConnected());
        EXPECT_EQ(dumpAll(app.conn()), before);
        if (c.file.isEmpty()) continue;
        // The log: the refusal, then, indented, what the engine said of it.
        const QStringList log = QString::fromUtf8(fileBytes(restoreLog)).split(u'\n', Qt::SkipEmptyParts);
        const qsizetype refusal = log.indexOf(QRegularExpression(QStringLiteral(".* 복구 실패: ") + QRegularExpression::escape(
                                                                     QString(c.message).replace(u'\r', u' '))));
        ASSERT_GE(refusal, 0) << log.join(u'\n').toStdString();
        EXPECT_EQ(refusal + 1 < log.size() && log[refusal + 1].contains(QStringLiteral("   ")), c.engineWords)
            << log.join(u'\n').toStdString();
    }
}

// The by-date restore's file dialog (Qt's own, in Korean) shows the size and the date
// of each backup whole: Qt sizes those columns for shorter texts than the Korean ones.
TEST_F(BackupRestore, TheRestoreFileDialogShowsSizesAndDatesWhole) {
    const QString folder = backupplan::DateFolder(root);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(backupWeekday(), folder + QStringLiteral("/250301TARVO.FBK")));
    // A backup of a large database, made late on a day of two-digit month and day: its
    // size and date have the most digits (a sparse file takes no room).
    QFile large(folder + QStringLiteral("/250302TARVO.FBK"));
    ASSERT_TRUE(large.open(QIODevice::ReadWrite) && large.resize((qint64(1023) << 20) + (qint64(511) << 10)));
    ASSERT_TRUE(large.setFileTime(QDateTime(QDate(2025, 12, 28), QTime(22, 58)), QFileDevice::FileModificationTime));
    large.close();
    FileDialog::Script::end();   // the real dialog
    // A Korean desktop's own font, as the dialog takes the desktop's.
    const QFont desktop = QApplication::font();
    QApplication::setFont(qz::ui::Fonts::gulim(13));
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(desktop); });

    QStringList cut;
    int shownRows = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        watch.stop();
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // Each size and date text with the item's margins fits its column.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const auto cutTexts = [&] {
            QStringList out;
            QAbstractItemModel *m = view->model();
            shownRows = m->rowCount(view->rootIndex());
            for (int r = 0; r < shownRows; ++r)
                for (const int column : {1, 3}) {
                    const QString text = m->index(r, column, view->rootIndex()).data().toString();
                    if (text.isEmpty() || view->fontMetrics().horizontalAdvance(text) + margin > view->header()->sectionSize(column))
                        out << QStringLiteral("%1 (%2 px)").arg(text).arg(view->header()->sectionSize(column));
                }
            return out;
        };
        (void)QTest::qWaitFor([&] { return cutTexts().isEmpty() && shownRows == 2; }, 60000);   // judged below
        cut = cutTexts();
        dialog->reject();
    });
    watch.start(20);
    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::ByDate);
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    EXPECT_FALSE(watch.isActive()) << "no file dialog was shown";
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{kRestoreQuestion});
}

// By date: only a file named yyMMddTARVO.FBK, restored into yyMMddTARVO.FDB beside
// the live database, then offered as the database to use.
TEST_F(BackupRestore, ByDateRestoreMakesANewFileAndOffersIt) {
    const QStringList before = dumpAll(app.conn());
    const QString made = backupWeekday();
    const QString dated = backupplan::DateFolder(root) + QStringLiteral("/250301tarvo.fbk");
    ASSERT_TRUE(QDir().mkpath(backupplan::DateFolder(root)));
    ASSERT_TRUE(QFile::copy(made, dated));
    addSomeRows(app.conn(), QStringLiteral("다"));
    const QStringList changed = dumpAll(app.conn());

    TFmBackup *w = open();
    // A file of another name is not taken.
    files.queueAnswer(QFileInfo(made).absolutePath() + QStringLiteral("/../other.FBK"));
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              (QStringList{kRestoreQuestion, QStringLiteral("복구할 수 있는 백업 화일은 이름이 yyMMddTARVO.FBK 인 화일입니다.")}));
    EXPECT_EQ(FileDialog::Script::startFiles().last(), backupplan::DateFolder(root) + QLatin1Char('/'));

    // The dated file; the offer declined: the live database is as it was.
    MessageBox::Script::clear();
    files.queueAnswer(dated);
    MessageBox::Script::queueYes();
    MessageBox::Script::queueNo();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    const QString restored = app.file(QStringLiteral("DATA/250301TARVO.FDB"));
    QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("정상적으로 복구를 완료 하였습니다.\r\r복구한 자료: ") + restored);
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("복구한 자료(250301TARVO.FDB)를 지금부터 사용할 자료로 바꾸시겠습니까?")));
    EXPECT_EQ(dumpAll(app.conn()), changed);
    {
        Connection c;
        c.setParams(qz::test::embeddedParams(restored));
        c.connect();
        EXPECT_EQ(dumpAll(c), before);
    }
    EXPECT_EQ(dataFiles(), (QStringList{QStringLiteral("250301TARVO.FDB"), QStringLiteral("tarvo.fdb")}));

    // The same again: the new file exists already and is left alone.
    MessageBox::Script::clear();
    files.queueAnswer(dated);
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("같은 이름의 자료 화일이 이미 있어서 복구하지 않았습니다")));

    // Accepted this time: the restored file becomes the database in use.
    QFile::remove(restored);
    MessageBox::Script::clear();
    files.queueAnswer(dated);
    MessageBox::Script::queueYes();
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 4) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("복구한 자료로 바꾸었습니다."))) << shown[3].toStdString();
    EXPECT_EQ(dumpAll(app.conn()), before);
    EXPECT_EQ(dataFiles().filter(QStringLiteral("tarvo-before-restore-")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(restored));
}

// By date, while another PC holds the database: refused before anything is restored.
// A restore whose swap is refused all the same (the program could not look first)
// leaves its file, and the next restore of the date replaces that file; a file of the
// name that the program did not leave so, or that was used since, is never touched.
TEST_F(BackupRestore, ByDateRestoreLooksForOtherPcsFirstAndReplacesOnlyItsOwnLeftover) {
    const QStringList before = dumpAll(app.conn());
    const QString made = backupWeekday();
    const QString dated = backupplan::DateFolder(root) + QStringLiteral("/250301TARVO.FBK");
    ASSERT_TRUE(QDir().mkpath(backupplan::DateFolder(root)));
    ASSERT_TRUE(QFile::copy(made, dated));
    addSomeRows(app.conn(), QStringLiteral("사"));
    const QStringList changed = dumpAll(app.conn());
    const QString restored = app.file(QStringLiteral("DATA/250301TARVO.FDB"));
    const QString restoreLog = root + QStringLiteral("/RESTORE.LOG");
    const QString inUse = QStringLiteral("다른 PC나 프로그램이 자료를 사용하고 있어서 복구할 수 없습니다.\r"
                                         "다른 PC의 프로그램을 모두 종료한 뒤 다시 복구하세요.\r\r기록 화일: ")
                          + restoreLog;
    const QString sameName = QStringLiteral("같은 이름의 자료 화일이 이미 있어서 복구하지 않았습니다: ") + restored
                             + QStringLiteral("\r\r기록 화일: ") + restoreLog;
    const QString done = QStringLiteral("정상적으로 복구를 완료 하였습니다.\r\r복구한 자료: ") + restored;
    const auto allDataFiles = [&] {
        return QDir(app.file(QStringLiteral("DATA"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    TFmBackup *w = open();
    // The by-date restore of `dated`, the offer to use it answered Yes.
    const auto restoreByDate = [&] {
        MessageBox::Script::clear();
        files.queueAnswer(dated);
        MessageBox::Script::queueYes();
        MessageBox::Script::queueYes();
        QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
        return MessageBox::Script::shownTexts().mid(1);
    };
    // The program's own connection lost and not to be had again: nobody can look for other PCs.
    const auto loseTheConnection = [&] {
        app.conn().disconnect();
        app.conn().setBeforeConnect([](Connection &) {
            throw qz::db::DbError(QStringLiteral("network error"), 0, 0, QStringLiteral("connect"));
        });
    };
    const auto connectionBack = [&] { app.conn().setBeforeConnect([](Connection &c) { DM->AdoConnRBeforeConnect(c); }); };

    Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    EXPECT_EQ(restoreByDate(), QStringList{inUse});
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});
    EXPECT_FALSE(fileBytes(restoreLog).contains("복구 시작")) << "nothing was restored";

    // Refused only at the swap: the restored file stays, known as this program's own.
    loseTheConnection();
    EXPECT_EQ(restoreByDate(), (QStringList{done, QStringLiteral("복구한 자료(250301TARVO.FDB)를 지금부터 사용할 자료로 바꾸시겠습니까?"
                                                                  "\r\r지금 사용하는 자료는 다른 이름으로 보관됩니다."),
                                           inUse}));
    connectionBack();
    EXPECT_EQ(allDataFiles(), (QStringList{QStringLiteral(".250301TARVO.FDB.restore-left"), QStringLiteral("250301TARVO.FDB"),
                                           QStringLiteral("tarvo.fdb")}));
    app.conn().connect();
    EXPECT_EQ(dumpAll(app.conn()), changed);

    // The retry replaces it, and this time the swap is made.
    other.disconnect();
    QFile::remove(restoreLog);
    QStringList shown = restoreByDate();
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], done);
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("복구한 자료로 바꾸었습니다."))) << shown[2].toStdString();
    EXPECT_EQ(dumpAll(app.conn()), before);
    QStringList data = allDataFiles();
    ASSERT_EQ(data.size(), 2) << data.join(u' ').toStdString();
    EXPECT_EQ(data[1], QStringLiteral("tarvo.fdb"));
    EXPECT_TRUE(data[0].startsWith(QStringLiteral("tarvo-before-restore-")));
    // The log keeps what was done, not the engine's line for every table.
    const QString log = QString::fromUtf8(fileBytes(restoreLog));
    EXPECT_TRUE(log.contains(QStringLiteral("복구 완료: ") + restored)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("gbak"), Qt::CaseInsensitive)) << log.toStdString();
    EXPECT_LT(log.count(u'\n'), 8) << log.toStdString();

    // A file the user put there under that name, one left by a refused swap but opened
    // since, and a link to the database in use: each is left alone and the restore refused.
    struct Case {
        const char *what;
        std::function<void()> place;
    };
    const auto leaveARefusedOne = [&] {
        other.connect();
        loseTheConnection();
        ASSERT_EQ(restoreByDate().size(), 3);
        connectionBack();
        other.disconnect();
        app.conn().connect();
        ASSERT_TRUE(QFileInfo::exists(restored));
    };
    const Case cases[] = {
        {"a file of the user's", [&] {
             QFile f(restored);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("the user's own file");
         }},
        {"a leftover opened since", [&] {
             leaveARefusedOne();
             Connection c;
             c.setParams(qz::test::embeddedParams(restored));
             c.connect();
             addSomeRows(c, QStringLiteral("아"));
         }},
        {"a link to the database in use", [&] { ASSERT_TRUE(QFile::link(app.databaseFile(), restored)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const QStringList live = dumpAll(app.conn());
        const QByteArray placed = fileBytes(restored);
        EXPECT_EQ(restoreByDate(), QStringList{sameName});
        EXPECT_EQ(fileBytes(restored), placed);
        EXPECT_EQ(dumpAll(app.conn()), live);
        QFile::remove(restored);
        QFile::remove(app.file(QStringLiteral("DATA/.250301TARVO.FDB.restore-left")));
    }
}

// A ZIP archive in place of the diskette: entries are taken by their bare name only.
TEST_F(BackupRestore, ZipArchiveRestore) {
    const QStringList before = dumpAll(app.conn());
    const QString made = backupWeekday();
    addSomeRows(app.conn(), QStringLiteral("라"));
    const QStringList changed = dumpAll(app.conn());
    const QByteArray backupBytes = fileBytes(made);
    QTemporaryDir zips;

    TFmBackup *w = open();
    w->DriveBox->setCurrentIndex(TFmBackup::ZipArchive);
    const auto restoreZip = [&](const QString &zip) {
        MessageBox::Script::clear();
        files.queueAnswer(zip);
        MessageBox::Script::queueYes();
        QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
        return MessageBox::Script::shownTexts();
    };

    // Names with folders or a parent are never taken.
    const QString sneaky = zips.filePath(QStringLiteral("sneaky.zip"));
    writeZip(sneaky, {{QStringLiteral("../TARVO.FDB"), backupBytes}, {QStringLiteral("sub/tarvo.fdb"), backupBytes},
                      {QStringLiteral("/abs/250301TARVO.FBK"), backupBytes}});
    QStringList shown = restoreZip(sneaky);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("압축 화일 안에 TARVO.FDB 나 yyMMddTARVO.FBK 화일이 없어서")));
    EXPECT_EQ(dumpAll(app.conn()), changed);
    EXPECT_FALSE(QFileInfo::exists(zips.filePath(QStringLiteral("TARVO.FDB"))));

    // Not a zip at all.
    const QString notZip = zips.filePath(QStringLiteral("plain.zip"));
    QFile junk(notZip);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();
    shown = restoreZip(notZip);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("압축 화일을 열 수 없습니다"))) << shown[1].toStdString();

    // The program's backup in an archive.
    const QString good = zips.filePath(QStringLiteral("TarvoBak.zip"));
    writeZip(good, {{QStringLiteral("readme.txt"), "x"}, {QStringLiteral("250301TARVO.FBK"), backupBytes}});
    shown = restoreZip(good);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("정상적으로 복구를 완료 하였습니다."))) << shown[1].toStdString();
    EXPECT_EQ(dumpAll(app.conn()), before);
    EXPECT_EQ(dataFiles().filter(QStringLiteral("tarvo-before-restore-")).size(), 1);
}

// A backup that fails is said to have failed, with its log, and an earlier file
// of the same name stays as it was.
TEST_F(BackupRestore, FailedBackupsKeepThePreviousOne) {
    // The folder cannot be made: a file stands where it would go.
    QFile blocker(root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFmBackup *w = open();
    w->SelectKind(TFmBackup::Weekday);
    BackupResult r = w->Btn_BackupClick();
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(MessageBox::Script::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::Script::shownTexts()[0].startsWith(QStringLiteral("백업 중에 오류가 발생하여 백업하지 못했습니다.")));
    EXPECT_TRUE(MessageBox::Script::shownTexts()[0].contains(r.log));
    EXPECT_TRUE(QFileInfo::exists(r.log));
    EXPECT_TRUE(fileBytes(r.log).contains("백업 실패"));
    QFile::remove(r.log);
    QFile::remove(root);

    // An engine failure (the database file gone) with a good backup of that name in place.
    const QString first = backupWeekday();
    const QByteArray good = fileBytes(first);
    MessageBox::Script::clear();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("GONE/")));
    w = open();
    w->SelectKind(TFmBackup::Weekday);
    r = w->Btn_BackupClick();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다.")});
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("DATA/")));
    QFile damaged(app.file(QStringLiteral("GONE/tarvo.fdb")));
    ASSERT_TRUE(QDir().mkpath(app.file(QStringLiteral("GONE"))));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(100000, 'z'));
    damaged.close();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.file(QStringLiteral("GONE/")));
    MessageBox::Script::clear();
    r = w->Btn_BackupClick();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(fileBytes(first), good);
    EXPECT_EQ(filesIn(weekdayFolder()).size(), 2);   // the good backup and the log: no temporary file
    EXPECT_TRUE(fileBytes(r.log).contains("백업 실패"));
}

// The embedded engine's backup fails: the user is told why in Korean and that the
// earlier backup stays; the engine's own words go to the log only.
TEST_F(BackupRestore, AFailedEmbeddedBackupSaysWhyAndLogsTheEnginesWords) {
    for (int i = 0; i < 10; ++i) addSomeRows(app.conn(), QString::number(i));
    const QString first = backupWeekday();
    const QByteArray good = fileBytes(first);
    ASSERT_GT(good.size(), 40000);
    const QString damagedFolder = app.file(QStringLiteral("DAMAGED/"));
    ASSERT_TRUE(QDir().mkpath(damagedFolder));
    {
        QFile damaged(damagedFolder + QStringLiteral("tarvo.fdb"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(100000, 'z'));
    }
    struct Case {
        const char *what;
        QString dataPath;   // empty: the database in use
        rlim_t sizeLimit;   // 0: none
        QString reason;
        QByteArray engineWords;
    };
    const Case cases[] = {
        {"a damaged database", damagedFolder, 0,
         QStringLiteral("자료 화일을 열 수 없어서 백업하지 못했습니다. 자료 화일이 손상되었거나 사용 중지(shutdown) 상태일 수 있습니다."),
         "is not a valid database"},
        {"no room for the backup", {}, rlim_t(good.size() / 2),
         QStringLiteral("백업 화일을 끝까지 쓰지 못했습니다. 백업할 곳에 빈 공간이 있는지 확인하세요."), "free disk space exhausted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"),
                   c.dataPath.isEmpty() ? app.file(QStringLiteral("DATA/")) : c.dataPath);
        TFmBackup *w = open();
        w->SelectKind(TFmBackup::Weekday);
        MessageBox::Script::clear();
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit) {
            rlimit small = old;
            small.rlim_cur = c.sizeLimit;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        const BackupResult r = w->Btn_BackupClick(true);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(r.ok);
        EXPECT_EQ(MessageBox::Script::shownTexts(),
                  QStringList{QStringLiteral("백업 중에 오류가 발생하여 백업하지 못했습니다. 이전 백업 화일은 그대로 있습니다.\r\r") + c.reason
                              + QStringLiteral("\r\r기록 화일: ") + r.log});
        const QByteArray log = fileBytes(r.log);
        EXPECT_TRUE(log.contains(c.engineWords)) << log.toStdString();
        EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("이전 백업 화일은 그대로 둡니다: %1").arg(first).toUtf8())) << log.toStdString();
        EXPECT_EQ(fileBytes(first), good);
        EXPECT_EQ(filesIn(weekdayFolder()).size(), 2);   // the good backup and the log: no temporary file
    }
}

// No room on the disk: the office user's writes stop at a file-size limit while the
// server goes on, midway or only at the backup's last bytes (written when the file is
// completed). The backup fails and says so, and the earlier one stays as it was.
TEST_F(BackupRestore, NoRoomForTheBackupThroughTheServer) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    qz::test::ServerDatabase server(password);
    const qz::db::ConnectionParams &p = server.params;
    {
        Connection c;
        c.setParams(p);
        c.connect();
        for (int i = 0; i < 20; ++i) addSomeRows(c, QString::number(i));
    }
    const QString folder = server.file(QStringLiteral("out"));
    BackupResult first = BackupDatabase(p, folder, QStringLiteral("250301TARVO.FBK"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const QByteArray good = fileBytes(first.file);
    ASSERT_GT(good.size(), 40000);

    struct Case {
        const char *what;
        rlim_t limit;
    };
    const Case cases[] = {{"midway", 32768}, {"at the last bytes", rlim_t(good.size() - 1)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const BackupResult full = BackupDatabase(p, folder, QStringLiteral("250301TARVO.FBK"));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(full.ok);
        EXPECT_EQ(full.error, QStringLiteral("백업 화일을 끝까지 쓰지 못했습니다. 백업할 곳에 빈 공간이 있는지 확인하세요."));
        EXPECT_EQ(fileBytes(first.file), good);
        EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("250301TARVO.FBK"), QStringLiteral("250301TARVO.LOG")}));
        const QString log = QString::fromUtf8(fileBytes(full.log));
        EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("이전 백업 화일은 그대로 둡니다: ") + first.file)) << log.toStdString();
    }
}

// On the server PC the server holds the database: the restore goes through it,
// shuts the database down for the swap and opens the new file through it again.
TEST_F(BackupRestore, ServerPcRestoreSwapsThroughTheServer) {
    QZ_TEST_SERVER_PASSWORD_OR_SKIP(password);
    QFile::setPermissions(app.dir(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(app.file(QStringLiteral("DATA")), QFileDevice::Permissions(0x7777));
    app.conn().disconnect();
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("SERVERNAME"), QStringLiteral("LOCALHOST"));
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DBPASSWORD"), password);
    app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("AUTOBACKUP"), QStringLiteral("NO"));
    app.conn().connect();
    ASSERT_EQ(app.conn().params().host, QStringLiteral("LOCALHOST"));
    const QStringList before = dumpAll(app.conn());
    backupWeekday();
    addSomeRows(app.conn(), QStringLiteral("마"));

    // Another attachment through the server: refused, nothing changes.
    Connection other;
    other.setParams(app.conn().params());
    other.connect();
    TFmBackup *w = open();
    w->Rg_Copy->setItemIndex(TFmBackup::Weekday);
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    QStringList shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("다른 PC나 프로그램이 자료를 사용하고 있어서")));
    other.disconnect();
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("tarvo.fdb")});

    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    QTest::mouseClick(w->Btn_Restore, Qt::LeftButton);
    shown = MessageBox::Script::shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("정상적으로 복구를 완료 하였습니다."))) << shown[1].toStdString();
    ASSERT_TRUE(app.conn().isConnected());
    EXPECT_EQ(app.conn().params().host, QStringLiteral("LOCALHOST"));
    EXPECT_EQ(dumpAll(app.conn()), before);
    // The file kept aside is online again and opens.
    const QStringList aside = dataFiles().filter(QStringLiteral("tarvo-before-restore-"));
    ASSERT_EQ(aside.size(), 1);
    Connection old;
    qz::db::ConnectionParams p = app.conn().params();
    p.database = app.file(QStringLiteral("DATA/") + aside.first());
    old.setParams(p);
    EXPECT_NO_THROW(old.connect());
}

namespace {

struct ChildRun {
    int code = -1;        // -1: it did not end by itself (crashed, or timed out)
    QStringList lines;    // the messages shown, then "ok" or "failed"
    QString errors;       // its error output, all of it
};

// The backup window run by qz_backup_child in the program folder under `locale`. The
// child prints "ok" before it tears its window and connection down: only its exit
// code says that it also ended well.
ChildRun runBackupChild(const QString &programFolder, const QString &locale, const QStringList &args) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.remove(QStringLiteral("LC_CTYPE"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(QZ_BACKUP_CHILD_EXE), QStringList{programFolder} + args);
    ChildRun run;
    const bool ended = qz::test::childEnded(child);
    if (!ended) run.errors = QStringLiteral("timed out\n");
    if (ended && child.exitStatus() == QProcess::NormalExit) run.code = child.exitCode();
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors += QString::fromUtf8(child.readAllStandardError());
    return run;
}

} // namespace

// Under a locale that is not UTF-8 (LANG=C, or a Korean one that was never
// generated on the PC) the weekday backup goes into 요일/<weekday> and the by-date
// restore makes its file in a data folder with a Hangul name, as under any other.
TEST(BackupUnderAnyLocale, HangulFoldersWork) {
    for (const char *locale : {"C", "ko_KR.UTF-8"}) {
        SCOPED_TRACE(locale);
        qz::test::ProgramFolder folder;
        const QString data = folder.file(QStringLiteral("자료"));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QFile::rename(folder.databaseFile(), data + QStringLiteral("/tarvo.fdb")));
        folder.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), data + QLatin1Char('/'));
        const QString root = folder.file(QStringLiteral("백업"));
        folder.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("Backup_DIR"), root);
        const qz::db::ConnectionParams live = qz::test::embeddedParams(data + QStringLiteral("/tarvo.fdb"));
        QStringList before;
        {
            Connection c;
            c.setParams(live);
            c.connect();
            addSomeRows(c, QStringLiteral("가"));
            before = dumpAll(c);
        }

        ChildRun run = runBackupChild(folder.dir(), QString::fromLatin1(locale), {QStringLiteral("backup")});
        ASSERT_EQ(run.lines, QStringList{QStringLiteral("ok")}) << run.errors.toStdString();
        ASSERT_EQ(run.code, 0) << run.errors.toStdString();
        // The one backup under 요일/<weekday>/ (found, not computed: the day may turn meanwhile).
        QStringList made;
        for (QDirIterator it(root + QStringLiteral("/요일"), {QStringLiteral("*TARVO.FBK")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            made << it.next();
        ASSERT_EQ(made.size(), 1);

        {
            Connection c;
            c.setParams(live);
            c.connect();
            addSomeRows(c, QStringLiteral("나"));
        }
        const QString dated = backupplan::DateFolder(root) + QStringLiteral("/250301TARVO.FBK");
        ASSERT_TRUE(QDir().mkpath(backupplan::DateFolder(root)));
        ASSERT_TRUE(QFile::copy(made.first(), dated));
        run = runBackupChild(folder.dir(), QString::fromLatin1(locale), {QStringLiteral("restore"), dated});
        ASSERT_EQ(run.lines.value(run.lines.size() - 1), QStringLiteral("ok"))
            << run.lines.join(u'\n').toStdString() << "\n" << run.errors.toStdString();
        ASSERT_EQ(run.code, 0) << run.errors.toStdString();
        Connection c;
        c.setParams(live);
        c.connect();
        EXPECT_EQ(dumpAll(c), before);
    }
}
