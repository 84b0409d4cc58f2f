/*
 * Drives the vehicle photo manager TFmThumbs through its widgets against a real folder and
 * database. It checks the numbered JPEG files written under the vehicle's photo folder, the SAJIN
 * caption rows and the four view columns of the Car row. The fixture logs in, creates the test
 * vehicle and a source folder of small pictures plus one file that is no picture. open() builds a
 * fresh manager pointed at that folder, and the helpers read results back as file-name lists and
 * '|'-joined rows. Message boxes go through MessageBox::Script, which records their texts and
 * answers queued questions, so tests check shown() and clear it before a step that expects its own
 * message.
 */
#include "FleetFixture.h"

#include "fleet/FmImage.h"
#include "fleet/FmThumbs.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ThumbnailList.h"
#include "registers/FmCarAdd.h"
#include "shell/FmMain.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "support/Umask.h"
#include "support/Opened.h"
#include "support/WorkWindows.h"
#include "platform/db/key/StatementKey.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using qz::ui::MessageBox;

namespace {

// Vehicle number used by nearly every test; it also names the vehicle's folder under DATA/PIC, see
// pic().
const QString kThumbsCar = QStringLiteral("경기12가3456");

class FmThumbsTest : public qz::test::FleetFixture {
protected:
    // Every picture made here is 40 by 30 pixels, which the size checks in the tests rely on.
    void SetUp() override {
        app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI"));
        makeCar(kThumbsCar, QStringLiteral("크레인"));
        source = app.file(QStringLiteral("camera"));
        QDir().mkpath(source);
        picture(QStringLiteral("front.jpg"), Qt::red);
        picture(QStringLiteral("Back.JPG"), Qt::green);
        picture(QStringLiteral("side.bmp"), Qt::blue, "BMP");
        QFile wmf(QDir(source).filePath(QStringLiteral("drawing.wmf")));
        ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
        // These bytes are no format Qt reads, so the file shows in the source list but is refused
        // by add and by the viewer.
        wmf.write("\xd7\xcd\xc6\x9a not a picture Qt reads");
    }
    void TearDown() override {
        // w is null when no manager was opened or it was already freed, and deleting null does
        // nothing; the manager goes before the fixture's own teardown.
        delete w.data();
        qz::test::FleetFixture::TearDown();
    }

    // ASSERT_TRUE here returns from this helper only, not from the test; the name streamed into
    // the failure tells which picture did not save. An empty folder means the source folder.
    void picture(const QString &name, const QColor &color, const char *format = "JPG", const QString &folder = QString()) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QDir(folder.isEmpty() ? source : folder).filePath(name), format)) << name.toStdString();
    }

    // Deletes any earlier manager so each call reads the folder and database afresh, which the
    // delete test needs after placing 003.JPG by hand. The source folder is given once the window
    // is exposed.
    TFmThumbs *open(const QString &carNo = kThumbsCar) {
        delete w.data();
        w = new TFmThumbs(carNo);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.data()));
        w->SetBrowseFolder(source);
        return w;
    }

    // The ASSERT stops on the -1 that indexOf returns for a missing name. Scrolling first keeps
    // the item's visual rect inside the viewport, where the click at its centre lands.
    static void clickItem(QListWidget *list, int index) {
        ASSERT_GE(index, 0);
        list->scrollToItem(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    }
    static void doubleClickItem(QListWidget *list, int index) {
        ASSERT_GE(index, 0);
        list->scrollToItem(list->item(index));
        qz::test::doubleClick(list->viewport(), list->visualItemRect(list->item(index)).center());
    }
    // Compares bare file names exactly, so case counts: 002.jpg and 002.JPG differ. Returns -1
    // when no item matches.
    static int indexOf(const qz::ui::ThumbnailList *list, const QString &name) {
        for (int i = 0; i < list->itemCount(); ++i)
            if (QFileInfo(list->fileName(i)).fileName() == name) return i;
        return -1;
    }
    // File names in display order, which the tests compare to check sorting.
    static QStringList names(const qz::ui::ThumbnailList *list) {
        QStringList out;
        for (int i = 0; i < list->itemCount(); ++i) out << QFileInfo(list->fileName(i)).fileName();
        return out;
    }
    static QStringList texts(const QListWidget *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Chooses a source picture and the view it becomes, then "사진 추가".
    void add(const QString &name, int view = TFmThumbs::ViewOther) {
        // The view radio is picked by index, with the TFmThumbs::View constants as indexes; the
        // default ViewOther sets no view column, as the first test shows.
        clickItem(w->Thv_Image, indexOf(w->Thv_Image, name));
        w->RgImage->item(view)->click();
        click(w->Btn_AddImage);
    }
    QString pic(const QString &rest = QString()) const {
        // The vehicle's folder under the application directory's DATA/PIC, or a file in it when
        // rest is given.
        return app.dir() + QStringLiteral("/DATA/PIC/") + kThumbsCar + (rest.isEmpty() ? QString() : QStringLiteral("/") + rest);
    }
    QStringList filesIn(const QString &folder) const {
        // Files only, hidden included, sorted by name: a folder named like a photo is left out,
        // and a missing folder gives an empty list.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString carRow() {
        // SAJINDIR and the four view columns joined by '|', with '-' for null, so an emptied
        // column shows as nothing between bars while a never-set one shows '-': kThumbsCar|001|||-
        // means front 001, back and left emptied, right never set.
        return column(QStringLiteral("select coalesce(SAJINDIR, '-') || '|' || coalesce(FRONTIMG, '-') || '|' || "
                                     "coalesce(BACKIMG, '-') || '|' || coalesce(LEFTSIDEIMG, '-') || '|' || "
                                     "coalesce(RIGHTSIDEIMG, '-') from Car where CarNo = '%1'").arg(kThumbsCar))
            .value(0);
    }
    QStringList captions() {
        // One 'FILENAME|FILEMEMO' entry per SAJIN row of any vehicle, '-' for a null memo; 9
        // sorting before 11 in a later test shows the order is numeric.
        return column(QStringLiteral("select FILENAME, coalesce(FILEMEMO, '-') from SAJIN order by FILENAME"));
    }

    // The camera folder made in SetUp and given to each manager by open().
    QString source;
    // Guards the manager so TearDown and open() can delete it whether or not it was already freed.
    QPointer<TFmThumbs> w;
};

TEST_F(FmThumbsTest, TheFirstPhotoMakesTheVehiclesFolderAndBecomesTheChosenView) {
    open();
    // The source list ignores case when sorting: Back.JPG comes before drawing.wmf.
    EXPECT_EQ(names(w->Thv_Image), (QStringList{QStringLiteral("Back.JPG"), QStringLiteral("drawing.wmf"),
                                                QStringLiteral("front.jpg"), QStringLiteral("side.bmp")}));
    EXPECT_EQ(w->ThumbView1->itemCount(), 0);
    // No folder before the first add, so the add has to create it.
    EXPECT_FALSE(QFileInfo::exists(pic()));

    // Nothing picked in the source list: only a message.
    click(w->Btn_AddImage);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("추가할 사진를 밑에 목록에서 선택하세요.")});
    // Clears the recorded texts so the next shown() check starts empty.
    MessageBox::Script::clear();

    // No captions or files exist yet, so the number is 1, written 001.JPG; caption row 1 has no
    // memo, FRONTIMG gets 001 without extension and SAJINDIR the vehicle number.
    add(QStringLiteral("front.jpg"), TFmThumbs::ViewFront);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(filesIn(pic()), QStringList{QStringLiteral("001.JPG")});
    EXPECT_EQ(captions(), QStringList{QStringLiteral("1|-")});
    EXPECT_EQ(carRow(), kThumbsCar + QStringLiteral("|001|-|-|-"));
    EXPECT_FALSE(w->ImgFront->pixmap().isNull());
    // The new photo is shown large.
    EXPECT_EQ(w->Ed_FileName->text(), QStringLiteral("001.JPG"));
    EXPECT_EQ(w->Image1->pixmap().size(), QSize(40, 30));
    EXPECT_EQ(w->ThumbView1->selectedIndex(), 0);

    // A BMP takes the next number; "기타" designates nothing.
    add(QStringLiteral("side.bmp"));
    EXPECT_EQ(filesIn(pic()), (QStringList{QStringLiteral("001.JPG"), QStringLiteral("002.JPG")}));
    EXPECT_EQ(carRow(), kThumbsCar + QStringLiteral("|001|-|-|-"));
    EXPECT_EQ(w->Image1->pixmap().size(), QSize(40, 30));
    EXPECT_EQ(QImageReader(pic(QStringLiteral("002.JPG"))).format(), "jpeg") << "the BMP was turned into a JPEG";
    // Equal bytes show a JPEG source is copied, not encoded again.
    QFile first(pic(QStringLiteral("001.JPG"))), original(QDir(source).filePath(QStringLiteral("front.jpg")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), original.readAll()) << "a JPEG is copied as it is";

    // "후면" replaces nothing but its own column; a new front view replaces the old one, whose file stays.
    add(QStringLiteral("Back.JPG"), TFmThumbs::ViewFront);
    // Front now names 003, while 001.JPG stays in the folder: three files.
    EXPECT_EQ(carRow(), kThumbsCar + QStringLiteral("|003|-|-|-"));
    EXPECT_EQ(filesIn(pic()).size(), 3);

    // A file Qt cannot read as a picture is refused before anything is copied.
    add(QStringLiteral("drawing.wmf"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("사진으로 읽을 수 없는 화일입니다.\r\rJPG, GIF, BMP 같은 사진 화일을 선택하세요.")});
    // Counts are unchanged, so the picture was checked before any copy or caption row.
    EXPECT_EQ(filesIn(pic()).size(), 3);
    EXPECT_EQ(captions().size(), 3);

    // The register shows the views from the same folder.
    auto *reg = new TFmCarAdd;
    // The register resolves the same folder as pic() and loads the front view from it.
    EXPECT_EQ(reg->PhotoFolder(), pic());
    EXPECT_FALSE(reg->ImgFront->pixmap().isNull());
    delete reg;
}

TEST_F(FmThumbsTest, CaptionsAreSavedPerNumberedPhotoAndShownWithIt) {
    // Files placed by hand before the manager opens; only number 1 has a caption row.
    QDir().mkpath(pic());
    picture(QStringLiteral("001.JPG"), Qt::red, "JPG", pic());
    picture(QStringLiteral("002.jpg"), Qt::green, "JPG", pic());   // copied by hand, in lower case
    picture(QStringLiteral("표지.jpg"), Qt::blue, "JPG", pic());    // no number: no caption
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 1, '정면 사진')"), {kThumbsCar});
    open();
    ASSERT_EQ(names(w->ThumbView1), (QStringList{QStringLiteral("001.JPG"), QStringLiteral("002.jpg"), QStringLiteral("표지.jpg")}));

    // Saving with no photo selected is refused.
    click(w->btnSave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("차량 사진을 먼저 선택하세요")});
    MessageBox::Script::clear();

    // Selecting a photo loads the caption stored under the number in its name.
    clickItem(w->ThumbView1, 0);
    EXPECT_EQ(w->Ed_Bigo->text(), QStringLiteral("정면 사진"));
    clickItem(w->ThumbView1, 1);
    // The name shows upper-cased as 002.JPG though the file is 002.jpg; the lower-case file still
    // maps to number 2.
    EXPECT_EQ(w->Ed_FileName->text(), QStringLiteral("002.JPG"));
    EXPECT_EQ(w->Ed_Bigo->text(), QString());
    // A photo without a caption row gets one when its caption is saved.
    type(w->Ed_Bigo, QStringLiteral("뒤쪽 긁힘"));
    click(w->btnSave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("정상적으로 저장 하였습니다.")});
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("1|정면 사진"), QStringLiteral("2|뒤쪽 긁힘")}));
    // Clicking away and back reads the caption again, so the check sees the stored text, not what
    // was left in the edit box.
    clickItem(w->ThumbView1, 0);
    clickItem(w->ThumbView1, 1);
    EXPECT_EQ(w->Ed_Bigo->text(), QStringLiteral("뒤쪽 긁힘"));
    type(w->Ed_Bigo, QStringLiteral("고침"));
    // A second save updates row 2 in place: still two rows.
    click(w->btnSave);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("1|정면 사진"), QStringLiteral("2|고침")}));
    MessageBox::Script::clear();

    // A file whose name is no number shows without a caption and takes none.
    clickItem(w->ThumbView1, 2);
    // ShownNumber gives -1 for a name that is no number.
    EXPECT_EQ(w->ShownNumber(), -1);
    EXPECT_EQ(w->Ed_Bigo->text(), QString());
    type(w->Ed_Bigo, QStringLiteral("표지"));
    click(w->btnSave);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("번호로 된 사진 화일(001.JPG 같은)에만 설명을 저장할 수 있습니다.")});
    EXPECT_EQ(captions().size(), 2);
}

TEST_F(FmThumbsTest, NumbersSortAsNumbersAndANewOneSkipsEveryFileThatHasIt) {
    QDir().mkpath(pic());
    // Numbers written with and without padding and in both cases: 1000, 010, 002, 9.
    for (const char16_t *name : {u"1000.JPG", u"010.jpg", u"002.JPG", u"9.JPG"}) picture(QString::fromUtf16(name), Qt::gray, "JPG", pic());
    // The highest caption is 9; 10 is taken by a file in lower case.
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 9, '아홉')"), {kThumbsCar});
    open();
    // Sorted by value: as plain text 1000.JPG would come before 9.JPG.
    EXPECT_EQ(names(w->ThumbView1), (QStringList{QStringLiteral("002.JPG"), QStringLiteral("9.JPG"), QStringLiteral("010.jpg"),
                                                 QStringLiteral("1000.JPG")}));
    // The number starts above the highest caption, 9; 10 is taken by 010.jpg, so the new photo is
    // 11, padded to 011.JPG. 1000.JPG, with no caption row, does not raise it.
    add(QStringLiteral("front.jpg"), TFmThumbs::ViewRightSide);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(names(w->ThumbView1), (QStringList{QStringLiteral("002.JPG"), QStringLiteral("9.JPG"), QStringLiteral("010.jpg"),
                                                 QStringLiteral("011.JPG"), QStringLiteral("1000.JPG")}));
    EXPECT_EQ(w->ThumbView1->selectedIndex(), 3) << "the new photo is selected wherever it sorts";
    EXPECT_EQ(w->Ed_FileName->text(), QStringLiteral("011.JPG"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("9|아홉"), QStringLiteral("11|-")}));
    // Only the right side column is set, besides SAJINDIR.
    EXPECT_EQ(carRow(), kThumbsCar + QStringLiteral("|-|-|-|011"));
    // The caption of "9.JPG" is found by its number.
    clickItem(w->ThumbView1, 1);
    EXPECT_EQ(w->Ed_Bigo->text(), QStringLiteral("아홉"));
}

// The photo folder is shared by the office: a photo added takes the user's usual
// mode (the umask), so the others' lists can open it, a JPEG copied as it is and
// another picture converted alike.
TEST_F(FmThumbsTest, APhotoAddedTakesTheModeOfTheUmask) {
    open();
    // ScopedUmask sets each mask for its own loop turn only.
    for (const mode_t mask : qz::test::kOfficeUmasks) {
        SCOPED_TRACE(mask);
        const qz::test::ScopedUmask umask(mask);
        // One copied JPEG and one converted BMP per mask, since the two are written differently,
        // as the first test shows.
        for (const QString &source : {QStringLiteral("front.jpg"), QStringLiteral("side.bmp")}) {
            add(source);
            EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
            // The new file's name is read from Ed_FileName, which shows the photo just added. With
            // mask 022 the mode expected is 0666 & ~022 = 0644.
            EXPECT_EQ(qz::test::fileMode(pic(w->Ed_FileName->text())), 0666u & ~unsigned(mask)) << source.toStdString();
        }
    }
    // Two files per mask, all kept; numbers keep rising across masks.
    EXPECT_EQ(filesIn(pic()).size(), 6);
}

TEST_F(FmThumbsTest, AFailedDatabaseWriteLeavesNoPictureBehind) {
    // An exception raised by a trigger before every SAJIN insert makes the caption write fail.
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception SAJIN_REFUSED 'refused'"));
    app.conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger SAJIN_FAILS for SAJIN before insert as begin exception SAJIN_REFUSED; end"));
    open();
    add(QStringLiteral("front.jpg"), TFmThumbs::ViewFront);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().endsWith(QStringLiteral("\r자료 저장시 오류가 발생하였습니다."))) << shown().first().toStdString();
    // No file remains and the Car row is untouched, SAJINDIR still null; the view and list stay
    // empty too.
    EXPECT_TRUE(filesIn(pic()).isEmpty()) << filesIn(pic()).join(u' ').toStdString();
    EXPECT_EQ(carRow(), QStringLiteral("-|-|-|-|-"));
    EXPECT_TRUE(w->ImgFront->pixmap().isNull());
    EXPECT_EQ(w->ThumbView1->itemCount(), 0);
}

TEST_F(FmThumbsTest, ADeleteRemovesCaptionViewsAndFileAndAClearedViewKeepsThePhoto) {
    QDir().mkpath(pic());
    picture(QStringLiteral("001.JPG"), Qt::red, "JPG", pic());
    picture(QStringLiteral("002.jpg"), Qt::green, "JPG", pic());
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 1, '앞')"), {kThumbsCar});
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 2, '뒤')"), {kThumbsCar});
    // :P1 is bound twice, so SAJINDIR and the key hold the same vehicle number; back and left side
    // both point at 002.
    exec(QStringLiteral("update Car set SAJINDIR = :P1, FRONTIMG = '001', BACKIMG = '002', LEFTSIDEIMG = '002' where CarNo = :P1"),
         {kThumbsCar});
    open();
    EXPECT_FALSE(w->ImgFront->pixmap().isNull());
    EXPECT_FALSE(w->ImgBack->pixmap().isNull()) << "002.jpg is found in lower case";

    // No photo selected: a message and no question.
    click(w->btnDel);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("삭제할 사진을 선택하세요")});
    MessageBox::Script::clear();

    clickItem(w->ThumbView1, 1);
    // Answering No to the confirmation leaves files and captions as they were.
    MessageBox::Script::queueNo();
    click(w->btnDel);
    EXPECT_EQ(filesIn(pic()).size(), 2);
    EXPECT_EQ(captions().size(), 2);

    MessageBox::Script::queueYes();
    click(w->btnDel);
    // The two texts are the questions of the No and Yes rounds; a successful delete adds no
    // further message.
    ASSERT_EQ(MessageBox::Script::shown().size(), 2);
    EXPECT_EQ(MessageBox::Script::shown().last().caption, QStringLiteral("질문"));
    EXPECT_EQ(filesIn(pic()), QStringList{QStringLiteral("001.JPG")});
    EXPECT_EQ(captions(), QStringList{QStringLiteral("1|앞")});
    // The deleted photo's columns become empty strings, not null, so they show as nothing between
    // bars; the right side, never set, stays '-'.
    EXPECT_EQ(carRow(), kThumbsCar + QStringLiteral("|001|||-"));
    EXPECT_TRUE(w->ImgBack->pixmap().isNull());
    EXPECT_TRUE(w->ImgLeftSide->pixmap().isNull());
    EXPECT_FALSE(w->ImgFront->pixmap().isNull());
    // The large view and its name are cleared too.
    EXPECT_EQ(w->Ed_FileName->text(), QString());
    EXPECT_TRUE(w->Image1->pixmap().isNull());
    EXPECT_EQ(names(w->ThumbView1), QStringList{QStringLiteral("001.JPG")});

    // A file that cannot be removed stays, without its caption: the rows went first.
    picture(QStringLiteral("003.JPG"), Qt::red, "JPG", pic());
    // A fresh manager so the list includes the hand-placed 003.JPG.
    open();
    clickItem(w->ThumbView1, indexOf(w->ThumbView1, QStringLiteral("003.JPG")));
    ASSERT_EQ(w->ShownNumber(), 3);
    // Taken away between the click and the delete, in a way no delete undoes.
    QFile::remove(pic(QStringLiteral("003.JPG")));
    // A non-empty folder now stands where the file was; removing it as a file fails.
    QDir(pic()).mkpath(QStringLiteral("003.JPG/locked"));
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 3, '셋')"), {kThumbsCar});
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    click(w->btnDel);
    EXPECT_EQ(MessageBox::Script::shownTexts().last(), QStringLiteral("사진을 삭제할 수 없습니다."));
    EXPECT_EQ(captions(), QStringList{QStringLiteral("1|앞")});
    EXPECT_TRUE(QFileInfo::exists(pic(QStringLiteral("003.JPG"))));
    // Cleanup so the rest sees only 001.JPG.
    QDir(pic(QStringLiteral("003.JPG"))).removeRecursively();

    // "지우기" empties the view only.
    click(w->SbFront);
    // Clearing front empties FRONTIMG like the others: '||||-'.
    EXPECT_EQ(carRow(), kThumbsCar + QStringLiteral("||||-"));
    EXPECT_TRUE(w->ImgFront->pixmap().isNull());
    EXPECT_EQ(filesIn(pic()), QStringList{QStringLiteral("001.JPG")});
    EXPECT_EQ(captions(), QStringList{QStringLiteral("1|앞")});
}

TEST_F(FmThumbsTest, AVehicleFolderStaysUnderTheSharedPhotoRoot) {
    const QString shared = app.file(QStringLiteral("office-share"));
    // PICPATH in SOVEL.INI moves the photo root to a shared folder.
    app.setIni(QStringLiteral("SOVEL.INI"), QStringLiteral("SOVEL"), QStringLiteral("PICPATH"), shared);
    // A vehicle number holding '..' and '/', which used as a path would climb out of the root.
    const QString odd = QStringLiteral("../서울/1");
    makeCar(odd, QStringLiteral("덤프"));
    open(odd);
    // Each '.' and '/' is written as %2E and %2F, so the number becomes one folder name directly
    // under the root.
    EXPECT_EQ(w->PhotoFolder(), shared + QStringLiteral("/%2E%2E%2F서울%2F1"));
    add(QStringLiteral("front.jpg"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(filesIn(w->PhotoFolder()), QStringList{QStringLiteral("001.JPG")});
    // The shared root holds that one folder, and nothing was made by following the slashes.
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("%2E%2E%2F서울%2F1")});
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("서울"))));
    // SAJINDIR keeps the name as typed; the folder is made from it the same way everywhere.
    EXPECT_EQ(scalarOf("select SAJINDIR from Car where CarNo = '../서울/1'"), odd);
}

TEST_F(FmThumbsTest, SheetsPrintThreeOrSixPhotosAPageWithTheirCaptions) {
    QDir().mkpath(pic());
    // Files 001.JPG to 005.JPG; captions only for 1 and 5.
    for (int n = 1; n <= 5; ++n) picture(QStringLiteral("%1.JPG").arg(n, 3, 10, QLatin1Char('0')), Qt::gray, "JPG", pic());
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 1, '첫째')"), {kThumbsCar});
    exec(QStringLiteral("insert into SAJIN (CARNO, FILENAME, FILEMEMO) values (:P1, 5, '다섯째')"), {kThumbsCar});
    // Records previewed documents so previewed() can read them back.
    qz::report::PreviewScript previews;
    open();
    // BtnPrint only opens the print panel Pl_Image.
    click(w->BtnPrint);
    EXPECT_TRUE(w->Pl_Image->isVisible());
    click(w->Btn_PrnImage);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("인쇄할 사진 목록이 없습니다.")});
    click(w->Btn_DelImage);
    // Both messages accumulate, so the delete's is the last.
    EXPECT_EQ(shown().last(), QStringLiteral("삭제할 사진 화일명을 선택하세요"));
    MessageBox::Script::clear();

    // One by one, each once.
    doubleClickItem(w->ThumbView2, 2);
    doubleClickItem(w->ThumbView2, 0);
    // A second double-click on 003.JPG adds nothing; the list keeps the order of picking.
    doubleClickItem(w->ThumbView2, 2);
    EXPECT_EQ(texts(w->Lbox_Image), (QStringList{QStringLiteral("003.JPG"), QStringLiteral("001.JPG")}));
    // One click leaves the list empty.
    click(w->RSb_Del);
    EXPECT_EQ(w->Lbox_Image->count(), 0);
    // RSb_Add puts every photo in, in number order.
    click(w->RSb_Add);
    EXPECT_EQ(texts(w->Lbox_Image).join(u' '), QStringLiteral("001.JPG 002.JPG 003.JPG 004.JPG 005.JPG"));

    // choice is the Rg_Print index: 1 prints two photos a row, so five take three rows on one
    // page; 0 prints one a row, three rows then two.
    const struct {
        int choice, pages;
        QList<int> rowsPerPage;
    } cases[] = {{1, 1, {3}}, {0, 2, {3, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        qz::report::PreviewScript::clear();
        w->Rg_Print->setItemIndex(c.choice);
        click(w->Btn_PrnImage);
        EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
        // One preview per print, since the record is cleared at the top of each turn.
        ASSERT_EQ(qz::report::PreviewScript::previewed().size(), 1);
        const qz::report::Document &doc = qz::report::PreviewScript::previewed().first();
        ASSERT_EQ(doc.pageCount(), c.pages);
        QStringList captionsPrinted;
        int pictures = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const qz::report::Page &page = doc.pages[size_t(p)];
            EXPECT_EQ(page.detailCount(), c.rowsPerPage[p]);
            EXPECT_EQ(page.find(u"QrCar")->text, QStringLiteral("차량 사진(") + kThumbsCar + QStringLiteral(")"));
            // Captions come from the left and right cells; empty ones are skipped, so photos
            // without a caption add nothing.
            for (const char16_t *name : {u"QrLeft", u"QrRight"})
                for (const qz::report::PageItem *item : page.findAll(name))
                    if (!item->text.isEmpty()) captionsPrinted << item->text;
            // Each non-null image in either column counts once; five in total means none is
            // dropped or doubled.
            for (const char16_t *name : {u"QRImage1", u"QRImage2"})
                for (const qz::report::PageItem *item : page.findAll(name)) pictures += item->image.isNull() ? 0 : 1;
        }
        EXPECT_EQ(pictures, 5);
        // Photos without a caption print none; on the six-a-page sheet the fifth is a left cell.
        EXPECT_EQ(captionsPrinted.join(u'|'), QStringLiteral("첫째|다섯째"));
        // On the three-a-page sheet the fifth photo is the second row of page 2, also a left cell.
        const qz::report::Page &last = doc.pages.back();
        ASSERT_FALSE(last.findAll(u"QrLeft").empty());
        EXPECT_EQ(last.findAll(u"QrLeft").back()->text, QStringLiteral("다섯째"));
    }
    // After printing, the list's current row is the first.
    EXPECT_EQ(w->Lbox_Image->currentRow(), 0);

    // Esc closes the panel, not the manager.
    QTest::keyClick(w->Lbox_Image, Qt::Key_Escape);
    EXPECT_FALSE(w->Pl_Image->isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FmThumbsTest, TheViewerShowsASourcePictureAtItsOwnSize) {
    const qz::test::WorkWindows windows;
    open();
    int opened = 0;
    // whenModal runs this when a TFmImage is shown modally, while the double-click below is still
    // inside it; the viewer has to be closed here for that click to return.
    qz::test::whenModal<TFmImage>([&](TFmImage *viewer) {
        ++opened;
        // The labels give the source picture's 40 by 30 pixels.
        EXPECT_EQ(viewer->Label1->text(), QStringLiteral("사진 가로 크기 : 40"));
        EXPECT_EQ(viewer->Label2->text(), QStringLiteral("사진 세로 크기 : 30"));
        // The viewer is made active and its button focused so F12 reaches it.
        QApplication::setActiveWindow(viewer);
        viewer->btnClose->setFocus();
        QTest::keyClick(viewer->btnClose, Qt::Key_F12);
        if (viewer->isVisible()) {
            ADD_FAILURE() << "F12 did not close the viewer";
            viewer->close();
        }
    });
    doubleClickItem(w->Thv_Image, indexOf(w->Thv_Image, QStringLiteral("front.jpg")));
    EXPECT_EQ(opened, 1);
    // Runs pending deleteLater calls, so a viewer freed on close is gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qz::test::opened<TFmImage>().isNull());
    // BtnOpen on an unreadable file gives the same refusal as add.
    clickItem(w->Thv_Image, indexOf(w->Thv_Image, QStringLiteral("drawing.wmf")));
    click(w->BtnOpen);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("사진으로 읽을 수 없는 화일입니다.\r\rJPG, GIF, BMP 같은 사진 화일을 선택하세요.")});
}

TEST_F(FmThumbsTest, GradesBAndCChangeLess) {
    const struct {
        QString grade;
        QStringList disabled;
    } cases[] = {
        {GradeB(), {u"btnDel"_s, u"Btn_DelImage"_s, u"RSb_Del"_s, u"SbFront"_s, u"SbBack"_s, u"SbLeftSide"_s, u"SbRightSide"_s}},
        {GradeC(),
         {u"btnDel"_s, u"btnSave"_s, u"Btn_DelImage"_s, u"Btn_AddImage"_s, u"RSb_Add"_s, u"RSb_Del"_s, u"BtnOpen"_s,
          u"SbFront"_s, u"SbBack"_s, u"SbLeftSide"_s, u"SbRightSide"_s}},
        {QStringLiteral("HI"), {}},
    };
    // Each grade gets a fresh manager, since open() deletes the last one after CurrentUserGrade is
    // set.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grade.toStdString());
        CurrentUserGrade = c.grade;
        open();
        QStringList disabled;
        // Disabled push buttons by object name, sorted on both sides so creation order does not
        // matter; grade HI disables none.
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (!b->isEnabled()) disabled << b->objectName();
        std::sort(disabled.begin(), disabled.end());
        QStringList expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(disabled, expected);
    }
}

TEST_F(FmThumbsTest, TheRegisterOpensTheManagerOnItsVehicleThroughTheMainWindow) {
    // The main window exists but is not shown in this test.
    QPointer<TFmMain> frame = new TFmMain;
    auto *reg = new TFmCarAdd;
    QString caption, carNo;
    // The register opens the manager modally; reading and closing it here lets the click below
    // return.
    qz::test::whenModal<TFmThumbs>([&](TFmThumbs *manager) {
        caption = manager->windowTitle();
        carNo = manager->CarNo();
        manager->close();
    });
    reg->BtnPicture->click();
    EXPECT_EQ(caption, QStringLiteral("사진관리 - ") + kThumbsCar);
    EXPECT_EQ(carNo, kThumbsCar);
    // Flushes deleteLater; a null opened<TFmThumbs>() then shows the closed manager was freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qz::test::opened<TFmThumbs>().isNull()) << "closing frees it";
    delete reg;
    delete frame.data();
}

} // namespace

namespace {

TEST_F(FmThumbsTest, EscInTheManagerHidesThePrintPanelFirstAndOnlyThenClosesIt) {
    QPointer<TFmMain> frame = new TFmMain;
    frame->show();
    auto *reg = new TFmCarAdd;
    struct Step {
        bool panel, visible;
    };
    QList<Step> steps;
    qz::test::whenModal<TFmThumbs>([&](TFmThumbs *manager) {
        QApplication::setActiveWindow(manager);
        // From inside the panel and from outside it: the panel goes, the manager stays.
        for (QWidget *from : std::initializer_list<QWidget *>{manager->ThumbView2, manager->Ed_Bigo}) {
            click(manager->BtnPrint);
            from->setFocus();
            // The key goes to whatever has focus, as a user's Esc would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            steps.append({manager->Pl_Image->isVisible(), manager->isVisible()});
        }
        // No panel left to hide: Esc closes the manager.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        steps.append({manager->Pl_Image->isVisible(), manager->isVisible()});
        // Closes the manager if Esc did not, so the modal click returns and the failure shows in
        // steps.
        if (manager->isVisible()) manager->close();
    });
    reg->BtnPicture->click();
    // Two Escs with the panel open, then the last one.
    ASSERT_EQ(steps.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(steps[i].panel) << i;
        EXPECT_TRUE(steps[i].visible) << i;
    }
    EXPECT_FALSE(steps[2].visible);
    delete reg;
    delete frame.data();
}

} // namespace
