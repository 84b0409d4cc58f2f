/*
 * Tests drive the user record window (TFmUser) and the further-names list (TFmUserList) the way a
 * user would, then check the shown messages and the CarUser and CarUserList tables. Each test logs
 * in through the fixture and opens windows with openUser or openList, which clear the message
 * script so only later messages count. Widgets are filled with type and pressed with click. File
 * dialog answers are queued before the button that opens the dialog. TearDown deletes any window
 * still alive and fails the test if a question box or file dialog came up without a scripted
 * answer.
 */
#include "RegisterKit.h"

#include "dispatch/FmFixPrint.h"
#include "platform/db/Query.h"
#include "platform/os/Profile.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "registers/FmUser.h"
#include "registers/FmUserList.h"
#include "registers/SealPicture.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/Opened.h"
#include "support/WorkWindows.h"
#include "platform/db/key/StatementKey.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using qz::ui::FileDialog;
using qz::ui::MessageBox;
using namespace regtest;

namespace {

// Every successful save of the own record shows this text, and the tests compare the first shown
// message against it.
const QString kUserSaved = QStringLiteral("자료를 저장 하였습니다.");

// The format Qt finds in stored bytes ("jpeg", "png", ...).
QByteArray formatOf(const QByteArray &bytes) {
    // The bytes go into a read-only QBuffer, so QImageReader detects the format from the content
    // rather than from a file name. The result is empty when Qt recognises no format.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

// A red seal on a white (or transparent) square.
QImage sealImage(bool transparent) {
    // With ARGB32 the transparent fill keeps an alpha channel, while RGB32 has none, so round
    // trips expect hasAlphaChannel to match the flag. The 50x30 ellipse at (5,5) covers the centre
    // pixel (30,20) that the colour checks sample.
    QImage image(60, 40, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
    QPainter p(&image);
    p.setBrush(Qt::red);
    p.drawEllipse(5, 5, 50, 30);
    return image;
}

class FmUserTest : public ::testing::Test {
protected:
    // Every test starts as KIM with grade A. GradeBCannotChangeTheRecord logs in again as a grade
    // B user before opening anything.
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), GradeA()); }

    // Both fields are QPointers, so a window already destroyed elsewhere reads as null and
    // deleting it does nothing. The list is deleted before the user window.
    void TearDown() override {
        delete list;
        delete user;
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
        EXPECT_EQ(FileDialog::Script::unscripted(), 0);
    }

    // The script is cleared after show(), so messages raised while the window loads its record do
    // not show up in a later takeShown or shownTexts.
    TFmUser *openUser() {
        user = new TFmUser;
        show(user);
        MessageBox::Script::clear();
        return user;
    }

    // The current user window is passed to the list, and it may be null when a test has not opened
    // one.
    TFmUserList *openList() {
        list = new TFmUserList(user);
        show(list);
        MessageBox::Script::clear();
        return list;
    }

    // A picture file written for the test.
    QString pictureFile(const QString &name, const QImage &image, const char *format) {
        // A failed save is reported with the file name, but the test goes on with the path anyway.
        const QString path = app.file(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // If the file cannot be opened, the failure is reported and readAll yields an empty array.
    QByteArray fileBytes(const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The seal as the user chooses it: "열기" and the file in the dialog.
    void chooseSeal(TSealBox *seal, const QString &file) {
        // The answer is queued before the click so it is waiting when BtnOpen brings up the
        // dialog. Without it, TearDown counts an unscripted dialog.
        FileDialog::Script::queueAnswer(file);
        click(seal->BtnOpen);
    }

    // When zip is omitted, an empty string is typed into the postcode field, so a value from an
    // earlier fill is not reused.
    void fill(CompanyFields &f, const QString &name, const QString &number, const QString &zip = {}) {
        type(f.EdSangHo, name);
        type(f.EdNum, number);
        type(f.EdZip, zip);
    }

    // This reads Picture/FileName from TORSA.INI in the fixture directory, which is where the
    // tests expect the seal box to record the last chosen file.
    QString lastSealFile() {
        return qz::os::Profile::readString(app.file(QStringLiteral("TORSA.INI")), QStringLiteral("Picture"), QStringLiteral("FileName"));
    }

    // stampNull starts true, so a query that returns no rows reads as zero rows and no seal.
    struct Stored {
        int rows = 0;
        QString sangho, saupno, zipcode;
        bool stampNull = true;
        QByteArray stamp;
    };
    // The where text is appended after the table name, and the empty default selects the whole
    // table. Only the first row's fields are read.
    Stored stored(const QString &table, const QString &where = {}) {
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral("select * from %1 %2").arg(table, where));
        q.open();
        Stored s;
        s.rows = q.rowCount();
        if (q.isEmpty()) return s;
        s.sangho = q.field(QStringLiteral("SANGHO")).asText();
        s.saupno = q.field(QStringLiteral("SAUPNO")).asText();
        s.zipcode = q.field(QStringLiteral("ZIPCODE")).asText();
        // Nullness is read separately from the bytes, because the bytes alone cannot tell a NULL
        // STAMP apart from an empty one.
        s.stampNull = q.field(QStringLiteral("STAMP")).isNull();
        s.stamp = q.field(QStringLiteral("STAMP")).asBytes();
        return s;
    }

    // The MessageBox and FileDialog script objects live for the whole test, but the tests reach
    // them through their static functions.
    qz::test::AppFixture app;
    MessageBox::Script script;
    FileDialog::Script files;
    QPointer<TFmUser> user;
    QPointer<TFmUserList> list;
};

// The first save inserts the single CarUser row, and the second save changes that same row, so
// rows stays 1 both times.
TEST_F(FmUserTest, OwnRecordIsInsertedOnceThenUpdated) {
    TFmUser *w = openUser();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("사용자 기초 자료"));
    fill(w->Fields, QStringLiteral("한빛중기"), QStringLiteral("123-45-67890"), QStringLiteral("04524"));
    type(w->Fields.EdJuSo2, QStringLiteral("국민은행 123-456"));
    click(w->SaveButton);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, kUserSaved);
    Stored s = stored(QStringLiteral("CarUser"));
    EXPECT_EQ(s.rows, 1);
    EXPECT_EQ(s.sangho, QStringLiteral("한빛중기"));
    EXPECT_EQ(s.zipcode, QStringLiteral("04524"));   // a five-digit postcode as it is
    EXPECT_TRUE(s.stampNull);
    EXPECT_EQ(regtest::scalar(app.conn(), QStringLiteral("select JUSO2 from CarUser")), QStringLiteral("국민은행 123-456"));

    // The older six-digit form is still taken.
    fill(w->Fields, QStringLiteral("한빛중기(주)"), QStringLiteral("123-45-67890"), QStringLiteral("123-456"));
    click(w->SaveButton);
    EXPECT_EQ(MessageBox::Script::takeShown().first().text, kUserSaved);
    s = stored(QStringLiteral("CarUser"));
    EXPECT_EQ(s.rows, 1);
    EXPECT_EQ(s.sangho, QStringLiteral("한빛중기(주)"));
    EXPECT_EQ(s.zipcode, QStringLiteral("123-456"));

    // Opened again, the window shows the stored record.
    delete user;
    TFmUser *again = openUser();
    EXPECT_EQ(again->Fields.EdSangHo->text(), QStringLiteral("한빛중기(주)"));
    EXPECT_EQ(again->Fields.EdZip->text(), QStringLiteral("123-456"));
}

// Each case holds one invalid input. The expected message must be the first one shown, and the
// member pointer names the field that must receive focus. A name of only a space counts as
// missing. "1234" has too few digits, and "123-45" has a hyphen but is not in the 123-456 form.
TEST_F(FmUserTest, ChecksBeforeSaving) {
    TFmUser *w = openUser();
    const struct {
        const char *name, *number, *zip;
        const char *message;
        QLineEdit *CompanyFields::*focus;
    } cases[] = {
        {" ", "1", "", "상호명이 누락이 되어 있습니다.", &CompanyFields::EdSangHo},
        {"상호", " ", "", "사업자등록번호까지 넣어야 저장이 됩니다.", &CompanyFields::EdNum},
        {"상호", "1", "1234", "우편번호를 바르게 입력하세요.\r\r(예: 12345 또는 123-456)", &CompanyFields::EdZip},
        {"상호", "1", "123-45", "우편번호를 바르게 입력하세요.\r\r(예: 12345 또는 123-456)", &CompanyFields::EdZip},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fill(w->Fields, QString::fromUtf8(c.name), QString::fromUtf8(c.number), QString::fromUtf8(c.zip));
        click(w->SaveButton);
        EXPECT_EQ(MessageBox::Script::takeShown().first().text, QString::fromUtf8(c.message));
        EXPECT_TRUE((w->Fields.*c.focus)->hasFocus());
    }
    // Every case was refused, so nothing reached the table.
    EXPECT_EQ(stored(QStringLiteral("CarUser")).rows, 0);
    // Letters and a second hyphen cannot even be typed into the postcode.
    type(w->Fields.EdZip, QStringLiteral("1a2-3-4-5"));
    // The field's input filter drops the letter and every hyphen after the first: "1a2-3-4-5"
    // keeps 1, 2, -, 3, 4 and 5, giving "123-45".
    EXPECT_EQ(w->Fields.EdZip->text(), QStringLiteral("123-45"));
}

// Opaque BMP and PPM are re-encoded as JPEG. A JPG or PNG file is stored byte for byte. XPM with
// transparency becomes PNG so its alpha survives.
TEST_F(FmUserTest, AnyPictureIsStoredAsJpegOrPngAndReadsBack) {
    const struct {
        const char *file;
        const char *written;
        bool transparent;
        QByteArray stored;   // format Qt finds in the stored data
        bool asIs;           // the file's own bytes
    } cases[] = {
        {"seal.bmp", "BMP", false, "jpeg", false},
        {"seal.ppm", "PPM", false, "jpeg", false},
        {"seal.jpg", "JPG", false, "jpeg", true},
        {"seal.png", "PNG", true, "png", true},
        {"seal.xpm", "XPM", true, "png", false},   // transparent parts stay transparent
    };
    TFmUser *w = openUser();
    fill(w->Fields, QStringLiteral("한빛중기"), QStringLiteral("123-45-67890"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = pictureFile(QString::fromLatin1(c.file), sealImage(c.transparent), c.written);
        chooseSeal(w->Seal, path);
        // Choosing a file both shows the preview pixmap and records the path as the last seal
        // file.
        EXPECT_FALSE(w->Seal->Image1->pixmap().isNull());
        EXPECT_EQ(lastSealFile(), path);
        click(w->SaveButton);
        EXPECT_EQ(MessageBox::Script::takeShown().first().text, kUserSaved);

        const Stored s = stored(QStringLiteral("CarUser"));
        ASSERT_FALSE(s.stampNull);
        EXPECT_EQ(formatOf(s.stamp), c.stored);
        if (c.asIs) {
            EXPECT_EQ(s.stamp, fileBytes(path));
        }
        // The thresholds (red above 200, green below 60) leave room for JPEG loss at the centre
        // pixel.
        const QImage back = QImage::fromData(s.stamp);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), QSize(60, 40));
        EXPECT_EQ(back.hasAlphaChannel(), c.transparent);
        // The middle of the seal is red after the round trip.
        EXPECT_GT(qRed(back.pixel(30, 20)), 200);
        EXPECT_LT(qGreen(back.pixel(30, 20)), 60);
    }
    // The dialog started on the last file chosen.
    const QStringList starts = FileDialog::Script::startFiles();
    ASSERT_EQ(starts.size(), int(std::size(cases)));
    EXPECT_TRUE(starts.first().isEmpty());
    EXPECT_EQ(starts[1], app.file(QStringLiteral("seal.bmp")));
}

// A valid PNG is loaded first, so the test can check that the bad file leaves both the box data
// and the recorded file untouched.
TEST_F(FmUserTest, AFileThatIsNoPictureChangesNothing) {
    TFmUser *w = openUser();
    const QString good = pictureFile(QStringLiteral("seal.png"), sealImage(true), "PNG");
    chooseSeal(w->Seal, good);
    const QByteArray before = w->Seal->data();

    const QString bad = app.file(QStringLiteral("note.bmp"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no picture");
    f.close();
    // The file has a .bmp name but text content. The message quotes the full path, and nothing
    // else changes.
    chooseSeal(w->Seal, bad);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("선택하신 파일 ") + bad + QStringLiteral("은 올바른 이미지 파일이 아닙니다.\r")});
    EXPECT_EQ(w->Seal->data(), before);
    EXPECT_EQ(lastSealFile(), good);

    // Cancelling the dialog does nothing either.
    MessageBox::Script::clear();
    // A cancelled dialog shows no message and keeps the current seal.
    FileDialog::Script::queueCancel();
    click(w->Seal->BtnOpen);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
    EXPECT_EQ(w->Seal->data(), before);
}

// Removing the seal clears the box and the recorded file at once and shows a reminder message, but
// the stored STAMP only becomes NULL after a save.
TEST_F(FmUserTest, RemovingTheSealTakesEffectOnlyWhenSaved) {
    TFmUser *w = openUser();
    fill(w->Fields, QStringLiteral("한빛중기"), QStringLiteral("123-45-67890"));
    chooseSeal(w->Seal, pictureFile(QStringLiteral("seal.jpg"), sealImage(false), "JPG"));
    click(w->SaveButton);
    MessageBox::Script::clear();

    click(w->Seal->BtnRemove);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("아래 저장버튼을 눌러야 사진 삭제된것이 적용됩니다.")});
    EXPECT_TRUE(w->Seal->isEmpty());
    EXPECT_TRUE(lastSealFile().isEmpty());
    // Closed without saving: the stored seal stays.
    w->close();
    EXPECT_FALSE(stored(QStringLiteral("CarUser")).stampNull);

    TFmUser *again = openUser();
    ASSERT_FALSE(again->Seal->isEmpty());
    click(again->Seal->BtnRemove);
    click(again->SaveButton);
    EXPECT_TRUE(stored(QStringLiteral("CarUser")).stampNull);
}

// The stored bytes, here a BMP re-encoded as JPEG, are put into a report picture item and laid
// out. The page item found by the item's name must be an image of the seal's size with a red
// centre.
TEST_F(FmUserTest, StoredSealPrintsOnAReport) {
    TFmUser *w = openUser();
    fill(w->Fields, QStringLiteral("한빛중기"), QStringLiteral("123-45-67890"));
    chooseSeal(w->Seal, pictureFile(QStringLiteral("seal.bmp"), sealImage(false), "BMP"));
    click(w->SaveButton);

    // A statement's supplier block takes the seal from the firm's record as stored.
    qz::ui::Fonts::installKoreanSubstitutes();
    qz::report::Report report;
    qz::report::Band &title = report.titleBand().setHeight(30);
    title.addText(QRectF(0, 0, 80, 10)).setField(QStringLiteral("SANGHO"));
    qz::report::Picture &seal = title.addPicture(QRectF(100, 0, 20, 20)).setName(QStringLiteral("QRIJikIn"));
    ASSERT_TRUE(seal.setImageData(stored(QStringLiteral("CarUser")).stamp));
    const qz::report::Document doc = qz::report::layout(report);
    const qz::report::PageItem *printed = doc.pages.front().find(u"QRIJikIn");
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->kind, qz::report::PageItem::Kind::Image);
    EXPECT_EQ(printed->image.size(), QSize(60, 40));
    EXPECT_GT(qRed(printed->image.pixel(30, 20)), 200);
}

// A grade B user sees every button that changes data disabled in both windows, while btnAdd and
// btnClose stay enabled.
TEST_F(FmUserTest, GradeBCannotChangeTheRecord) {
    app.loginAs(QStringLiteral("BEE"), GradeB());
    TFmUser *w = openUser();
    for (QPushButton *b : {w->SaveButton, w->Seal->BtnOpen, w->Seal->BtnRemove}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w->btnAdd->isEnabled());
    TFmUserList *l = openList();
    for (QPushButton *b : {l->BtnASave, l->BtnESave, l->BtnClear, l->BtnDel, l->BtnPicture}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(l->btnClose->isEnabled());
}

// F12 closes the window while the kept statistics window is open. Posted DeferredDelete events are
// flushed so that destruction clears the QPointer, and no message may appear.
TEST_F(FmUserTest, ClosesByF12WithTheStatisticsWindowOpen) {
    TFmFixPrint stats;
    qz::app::KeepWindow(&stats);
    TFmUser *w = openUser();
    QTest::keyClick(w, Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(user.isNull());
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());
}

TEST_F(FmUserTest, FurtherNamesOpenOnlyWithTheConnection) {
    const qz::test::WorkWindows windows;
    TFmUser *w = openUser();
    QString opened;
    // The zero-delay timer runs inside the modal loop that btnAdd starts. It records the modal
    // window's title and closes it, so click returns.
    QTimer::singleShot(0, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            opened = m->windowTitle();
            m->close();
        }
    });
    click(w->btnAdd);
    EXPECT_EQ(opened, QStringLiteral("상호(회사명) 추가등록"));
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty());

    // Lost: said so, nothing opens, and no reconnect is tried.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("DATAPATH"), app.dir() + QStringLiteral("/NOWHERE/"));
    DM->AdoConnR.disconnect();
    click(w->btnAdd);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 하신후 다시 불러오세요.")});
    EXPECT_TRUE(qz::test::opened<TFmUserList>().isNull());
    EXPECT_FALSE(DM->AdoConnR.isConnected());
}

TEST_F(FmUserTest, FurtherNamesAreKeyedByDayAndUniqueByNumber) {
    // SEQNO is today() followed by a five-digit counter: the first further name gets -00001 and
    // the second -00002. The own firm is inserted straight into CarUser with number 111-11-11111.
    const qz::os::FixedToday day(QDate(2026, 4, 30));
    qz::db::Query own(app.conn(), qz::db::kStatementKey, QStringLiteral("insert into CarUser (SANGHO, SAUPNO) values ('본사', '111-11-11111')"));
    own.exec();
    openUser();
    TFmUserList *l = openList();
    EXPECT_EQ(l->windowTitle(), QStringLiteral("상호(회사명) 추가등록"));

    fill(l->Fields, QStringLiteral("한빛지점"), QStringLiteral("ab-222"));
    chooseSeal(l->Seal, pictureFile(QStringLiteral("branch.png"), sealImage(true), "PNG"));
    click(l->BtnASave);
    // The own firm's number may be a further name's too.
    click(l->BtnClear);
    fill(l->Fields, QStringLiteral("본사 명의"), QStringLiteral("111-11-11111"));
    click(l->BtnASave);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(regtest::scalar(app.conn(), QStringLiteral("select SEQNO from CarUserList where SANGHO=:P"), QStringLiteral("한빛지점")),
              today() + QStringLiteral("-00001"));
    EXPECT_EQ(regtest::scalar(app.conn(), QStringLiteral("select SEQNO from CarUserList where SANGHO=:P"), QStringLiteral("본사 명의")),
              today() + QStringLiteral("-00002"));
    EXPECT_EQ(l->CodeEdit->text(), today() + QStringLiteral("-00002"));
    EXPECT_EQ(formatOf(stored(QStringLiteral("CarUserList"), QStringLiteral("where SANGHO='한빛지점'")).stamp), QByteArray("png"));
    EXPECT_TRUE(stored(QStringLiteral("CarUserList"), QStringLiteral("where SANGHO='본사 명의'")).stampNull);

    // A number held by another further name, in any letter case, is refused.
    fill(l->Fields, QStringLiteral("셋째"), QStringLiteral("AB-222"));
    click(l->BtnASave);
    EXPECT_EQ(MessageBox::Script::shownTexts(),
              QStringList{QStringLiteral("동일한 사업자등록번호가 이미 등록되어 있습니다.\r\r사업자번호:ab-222")});
    EXPECT_EQ(stored(QStringLiteral("CarUserList")).rows, 2);
}

TEST_F(FmUserTest, FurtherNameChangeWritesTheLoadedRow) {
    openUser();
    TFmUserList *l = openList();
    fill(l->Fields, QStringLiteral("가지점"), QStringLiteral("100"));
    click(l->BtnASave);
    fill(l->Fields, QStringLiteral("나지점"), QStringLiteral("200"));
    click(l->BtnASave);
    click(l->BtnClear);
    MessageBox::Script::clear();

    // With empty fields only one message appears, because the name check comes first. With fields
    // filled but no row chosen, the choose-row message follows.
    click(l->BtnESave);
    EXPECT_EQ(MessageBox::Script::takeShown().size(), 1);   // the name is checked first
    fill(l->Fields, QStringLiteral("무엇"), QStringLiteral("9"));
    click(l->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오")});
    MessageBox::Script::clear();

    // chooseRow loads the 가지점 row into the fields. selectRow then only moves the grid selection,
    // so the save writes TEL to the loaded row (number 100) and leaves 200 empty.
    chooseRow(l->gridUserList, QStringLiteral("SANGHO"), QStringLiteral("가지점"));
    EXPECT_EQ(l->Fields.EdNum->text(), QStringLiteral("100"));
    selectRow(l->gridUserList, QStringLiteral("SANGHO"), QStringLiteral("나지점"));
    type(l->Fields.EdTel, QStringLiteral("02-000"));
    click(l->BtnESave);
    EXPECT_TRUE(MessageBox::Script::shown().isEmpty()) << MessageBox::Script::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(regtest::scalar(app.conn(), QStringLiteral("select TEL from CarUserList where SAUPNO=:P"), QStringLiteral("100")),
              QStringLiteral("02-000"));
    EXPECT_EQ(regtest::scalar(app.conn(), QStringLiteral("select TEL from CarUserList where SAUPNO=:P"), QStringLiteral("200")),
              QString());

    // Its own number passes; another row's is refused.
    type(l->Fields.EdNum, QStringLiteral("200"));
    click(l->BtnESave);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("동일한 사업자등록번호가 존재합니다.")});
    EXPECT_EQ(regtest::scalar(app.conn(), QStringLiteral("select count(*) from CarUserList where SAUPNO='100'")), QStringLiteral("1"));
}

TEST_F(FmUserTest, FurtherNameDeleteAndCopyIntoTheOwnRecord) {
    const qz::test::WorkWindows windows;
    TFmUser *w = openUser();
    fill(w->Fields, QStringLiteral("본사"), QStringLiteral("111"));
    chooseSeal(w->Seal, pictureFile(QStringLiteral("own.jpg"), sealImage(false), "JPG"));
    const QByteArray ownSeal = w->Seal->data();
    // "상호추가" opens the list modally; the user works in it until "선택한 상호로 변경하기" closes it.
    bool chosen = false;
    // The callback runs once the list opens modally from btnAdd. Its work must finish before
    // BtnPicture closes the list and lets click return.
    qz::test::whenModal<TFmUserList>([&](TFmUserList *l) {
        list = l;
        MessageBox::Script::clear();
        fill(l->Fields, QStringLiteral("가지점"), QStringLiteral("100"), QStringLiteral("12345"));
        click(l->BtnASave);
        fill(l->Fields, QStringLiteral("나지점"), QStringLiteral("200"));
        click(l->BtnASave);
        MessageBox::Script::clear();

        selectRow(l->gridUserList, QStringLiteral("SANGHO"), QStringLiteral("나지점"));
        // A Yes is queued for the delete confirmation, and after the delete the remaining row is
        // loaded into the fields.
        MessageBox::Script::queueYes();
        click(l->BtnDel);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("지금 선택한 사업자를 삭제하시겠습니까?")});
        EXPECT_EQ(stored(QStringLiteral("CarUserList")).rows, 1);
        EXPECT_EQ(l->Fields.EdSangHo->text(), QStringLiteral("가지점"));   // the row left, loaded

        // A further name without a seal leaves the own record's seal; nothing is written yet.
        click(l->BtnPicture);
        chosen = true;
    });
    click(w->btnAdd);
    ASSERT_TRUE(chosen);
    // Flushing deferred deletes destroys the list, so both the QPointer and the opened-window
    // lookup become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(qz::test::opened<TFmUserList>().isNull());
    EXPECT_EQ(w->Fields.EdSangHo->text(), QStringLiteral("가지점"));
    EXPECT_EQ(w->Fields.EdNum->text(), QStringLiteral("100"));
    EXPECT_EQ(w->Fields.EdZip->text(), QStringLiteral("12345"));
    EXPECT_EQ(w->Seal->data(), ownSeal);
    // The copy only fills the own record's fields, so CarUser stays empty until the user saves.
    EXPECT_EQ(stored(QStringLiteral("CarUser")).rows, 0);
}

} // namespace
