/*
 * Runs the photo manager for one vehicle. ThumbView1 lists the vehicle's photo folder, a clicked
 * photo is shown large with its caption, and four labels show the photos marked as front, back,
 * left and right views. The lower part browses any folder, and an added picture is copied into the
 * vehicle folder under the next database number. A print panel, hidden until BtnPrint, gathers
 * file names and prints them through TFmPr3Sajin or TFmPr6Sajin. The handlers share m_folder, the
 * shown photo (m_shownPath, m_shownNumber, m_shownIndex) and m_browseFolder, all set up by
 * FormCreate.
 */
#include "fleet/FmThumbs.h"

#include "fleet/FmPrSajin.h"
#include "data/fleet/PhotoFiles.h"
#include "data/fleet/PhotoRecords.h"
#include "platform/db/DbError.h"
#include "platform/os/FileNames.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ThumbnailList.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/PhotoFolder.h"
#include "app/WindowOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

using qz::ui::MessageBox;

namespace {

const QString kNoList() { return QStringLiteral("등록된 목록이 없습니다."); }
const QString kSaveFailed() { return QStringLiteral("%1\r자료 저장시 오류가 발생하였습니다."); }
const QString kDeleteFailed() { return QStringLiteral("%1\r자료 삭제시 오류가 발생 하였습니다."); }
const QString kAddFailed() { return QStringLiteral("사진 추가시 오류가 발생하였습니다."); }
const QString kUnreadable() {
    return QStringLiteral("사진으로 읽을 수 없는 화일입니다.\r\rJPG, GIF, BMP 같은 사진 화일을 선택하세요.");
}

// With autoDefault off, no button of the dialog becomes the default one that Enter would press,
// for example while typing a caption.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Creates every control first, then fills m_views and wires the handlers, and calls FormCreate
// last, because FormCreate reads into controls that must already exist.
TFmThumbs::TFmThumbs(const QString &carNo, QWidget *parent) : QDialog(parent), m_carNo(carNo) {
    setObjectName(QStringLiteral("FmThumbs"));
    setWindowTitle(QStringLiteral("사진관리"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *outer = new QVBoxLayout(this);
    m_split = new QSplitter(Qt::Vertical, this);
    outer->addWidget(m_split);

    // Upper part: the stored photos at the left, the photo shown large in the centre.
    auto *upper = new QWidget(m_split);
    auto *upperLay = new QHBoxLayout(upper);
    auto *stored = new QGroupBox(QStringLiteral("저장된 사진 목록"), upper);
    auto *storedLay = new QVBoxLayout(stored);
    auto *views = new QGridLayout;
    // Each entry names the member pointers to fill, so one loop creates a view's image label and
    // clear button and stores them in ImgFront/SbFront and the rest.
    const struct {
        QLabel **image;
        QPushButton **clear;
        const char16_t *imageName, *clearName, *label;
    } viewControls[] = {
        {&ImgFront, &SbFront, u"ImgFront", u"SbFront", u"정면"},
        {&ImgBack, &SbBack, u"ImgBack", u"SbBack", u"후면"},
        {&ImgLeftSide, &SbLeftSide, u"ImgLeftSide", u"SbLeftSide", u"좌측면"},
        {&ImgRightSide, &SbRightSide, u"ImgRightSide", u"SbRightSide", u"우측면"},
    };
    int i = 0;
    for (const auto &v : viewControls) {
        auto *img = new QLabel(stored);
        img->setObjectName(QString::fromUtf16(v.imageName));
        img->setFixedSize(88, 77);
        img->setScaledContents(true);
        img->setFrameShape(QFrame::Box);
        *v.image = img;
        *v.clear = button(stored, QString::fromUtf16(v.clearName), QStringLiteral("지우기"));
        // Each view takes three grid rows (caption, image, button), two views to a row. For
        // example, i = 3 gives r = 3 and c = 1: the right side view sits in rows 3 to 5 of column
        // 1.
        const int r = (i / 2) * 3, c = i % 2;
        views->addWidget(new QLabel(QString::fromUtf16(v.label), stored), r, c, Qt::AlignCenter);
        views->addWidget(img, r + 1, c, Qt::AlignCenter);
        views->addWidget(*v.clear, r + 2, c);
        ++i;
    }
    storedLay->addLayout(views);
    btnDel = button(stored, QStringLiteral("btnDel"), QStringLiteral("삭 제(&D)"));
    storedLay->addWidget(btnDel);
    ThumbView1 = new qz::ui::ThumbnailList(stored);
    ThumbView1->setObjectName(QStringLiteral("ThumbView1"));
    ThumbView1->setThumbnailSize(100);
    ThumbView1->setColumns(1);
    storedLay->addWidget(ThumbView1, 1);
    stored->setFixedWidth(230);
    upperLay->addWidget(stored);

    auto *centre = new QWidget(upper);
    auto *centreLay = new QVBoxLayout(centre);
    centreLay->setContentsMargins(0, 0, 0, 0);
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(new QLabel(QStringLiteral("사진 설명"), centre));
    Ed_Bigo = new QLineEdit(centre);
    Ed_Bigo->setObjectName(QStringLiteral("Ed_Bigo"));
    qz::ui::limitBytes(Ed_Bigo, 50);
    captionRow->addWidget(Ed_Bigo, 1);
    Ed_FileName = new QLineEdit(centre);
    Ed_FileName->setObjectName(QStringLiteral("Ed_FileName"));
    Ed_FileName->setReadOnly(true);
    // Hidden but still filled: it holds the shown file's name in capitals, and btnSaveClick and
    // btnDelClick test it for empty to know whether a photo is shown.
    Ed_FileName->hide();
    btnSave = button(centre, QStringLiteral("btnSave"), QStringLiteral("설명 저장(&S)"));
    BtnPrint = button(centre, QStringLiteral("BtnPrint"), QStringLiteral("인 쇄"));
    btnClose = button(centre, QStringLiteral("btnClose"), QStringLiteral("종 료(F12)"));
    for (QPushButton *b : {btnSave, BtnPrint, btnClose}) captionRow->addWidget(b);
    centreLay->addLayout(captionRow);
    ScrollBox1 = new QScrollArea(centre);
    ScrollBox1->setAlignment(Qt::AlignCenter);   // a small photo stands in the middle
    Image1 = new QLabel(ScrollBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    centreLay->addWidget(ScrollBox1, 1);
    upperLay->addWidget(centre, 1);

    // Lower part: a folder to take pictures from, and its pictures.
    auto *lower = new QWidget(m_split);
    auto *lowerLay = new QHBoxLayout(lower);
    auto *browse = new QVBoxLayout;
    DLb_Image = new QTreeView(lower);
    DLb_Image->setObjectName(QStringLiteral("DLb_Image"));
    // Only folders are listed, starting from the file system root. Every column after the name
    // (size, type, date) is hidden below.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    DLb_Image->setModel(m_folders);
    for (int c = 1; c < m_folders->columnCount(); ++c) DLb_Image->hideColumn(c);
    DLb_Image->header()->hide();
    browse->addWidget(DLb_Image, 1);
    auto *addRow = new QHBoxLayout;
    Btn_AddImage = button(lower, QStringLiteral("Btn_AddImage"), QStringLiteral("사진 추가"));
    BtnOpen = button(lower, QStringLiteral("BtnOpen"), QStringLiteral("사진 열기"));
    addRow->addWidget(Btn_AddImage);
    addRow->addWidget(BtnOpen);
    browse->addLayout(addRow);
    browse->addWidget(new QLabel(QStringLiteral("추가시 설정"), lower));
    // The item index is read as a ViewItem. The four view items go through viewOf to m_views, and
    // the other choice is ViewOther, which callers test before calling viewOf.
    RgImage = new qz::ui::RadioGroup(QString(), {QStringLiteral("기타"), QStringLiteral("정면"), QStringLiteral("후면"),
                                                 QStringLiteral("좌측면"), QStringLiteral("우측면")},
                                     3, lower);
    RgImage->setObjectName(QStringLiteral("RgImage"));
    RgImage->setItemIndex(ViewOther);
    browse->addWidget(RgImage);
    auto *browseBox = new QWidget(lower);
    browseBox->setLayout(browse);
    browseBox->setFixedWidth(260);
    lowerLay->addWidget(browseBox);
    Thv_Image = new qz::ui::ThumbnailList(lower);
    Thv_Image->setObjectName(QStringLiteral("Thv_Image"));
    Thv_Image->setThumbnailSize(100);
    Thv_Image->setColumns(6);
    lowerLay->addWidget(Thv_Image, 1);

    // The print panel, over the window until it is closed.
    Pl_Image = new QFrame(this);
    Pl_Image->setObjectName(QStringLiteral("Pl_Image"));
    Pl_Image->setFrameShape(QFrame::Panel);
    Pl_Image->setFrameShadow(QFrame::Raised);
    Pl_Image->setAutoFillBackground(true);
    Pl_Image->resize(620, 460);
    auto *panel = new QGridLayout(Pl_Image);
    panel->addWidget(new QLabel(QStringLiteral("인쇄할 사진을 선택하세요."), Pl_Image), 0, 0);
    ThumbView2 = new qz::ui::ThumbnailList(Pl_Image);
    ThumbView2->setObjectName(QStringLiteral("ThumbView2"));
    ThumbView2->setThumbnailSize(100);
    ThumbView2->setColumns(1);
    panel->addWidget(ThumbView2, 1, 0, 4, 1);
    RSb_Add = button(Pl_Image, QStringLiteral("RSb_Add"), QStringLiteral("전  체  추  가 "));
    RSb_Del = button(Pl_Image, QStringLiteral("RSb_Del"), QStringLiteral("전  체  삭  제"));
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(RSb_Add);
    moves->addWidget(RSb_Del);
    moves->addStretch();
    panel->addLayout(moves, 1, 1, 4, 1);
    panel->addWidget(new QLabel(QStringLiteral("출력할 사진 목록"), Pl_Image), 0, 2);
    Lbox_Image = new QListWidget(Pl_Image);
    Lbox_Image->setObjectName(QStringLiteral("Lbox_Image"));
    panel->addWidget(Lbox_Image, 1, 2);
    // Index 0 (3개) prints with TFmPr3Sajin and index 1 (6개) with TFmPr6Sajin.
    Rg_Print = new qz::ui::RadioGroup(QStringLiteral("사진 출력수"), {QStringLiteral("3개"), QStringLiteral("6개")}, 2, Pl_Image);
    Rg_Print->setObjectName(QStringLiteral("Rg_Print"));
    Rg_Print->setItemIndex(0);
    panel->addWidget(Rg_Print, 2, 2);
    auto *panelButtons = new QHBoxLayout;
    Btn_PrnImage = button(Pl_Image, QStringLiteral("Btn_PrnImage"), QStringLiteral("출력"));
    Btn_DelImage = button(Pl_Image, QStringLiteral("Btn_DelImage"), QStringLiteral("삭제"));
    BitBtn3 = button(Pl_Image, QStringLiteral("BitBtn3"), QStringLiteral("종 료"));
    for (QPushButton *b : {Btn_PrnImage, Btn_DelImage, BitBtn3}) panelButtons->addWidget(b);
    panel->addLayout(panelButtons, 3, 2);
    Pl_Image->hide();

    // m_views is indexed by int(PhotoView): btnDelClick and ClearViewPhoto look up
    // m_views[int(view)], so this order has to match the enum from Front to RightSide.
    m_views[0] = {PhotoView::Front, ImgFront};
    m_views[1] = {PhotoView::Back, ImgBack};
    m_views[2] = {PhotoView::LeftSide, ImgLeftSide};
    m_views[3] = {PhotoView::RightSide, ImgRightSide};

    connect(ThumbView1, &QListWidget::itemClicked, this, &TFmThumbs::THumbview1Click);
    connect(btnSave, &QPushButton::clicked, this, &TFmThumbs::btnSaveClick);
    connect(Btn_AddImage, &QPushButton::clicked, this, &TFmThumbs::Btn_AddImageClick);
    connect(btnDel, &QPushButton::clicked, this, &TFmThumbs::btnDelClick);
    connect(SbFront, &QPushButton::clicked, this, &TFmThumbs::SbFrontClick);
    connect(SbBack, &QPushButton::clicked, this, &TFmThumbs::SbBackClick);
    connect(SbLeftSide, &QPushButton::clicked, this, &TFmThumbs::SbLeftSideClick);
    connect(SbRightSide, &QPushButton::clicked, this, &TFmThumbs::SbRightSideClick);
    // The tree's current folder drives the lower thumbnail list. m_browseFolder is set first
    // because DLb_ImageChange lists whatever it holds.
    connect(DLb_Image->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        m_browseFolder = m_folders->filePath(current);
        DLb_ImageChange();
    });
    connect(Thv_Image, &qz::ui::ThumbnailList::chosen, this, &TFmThumbs::Thv_ImageDblClick);
    connect(BtnOpen, &QPushButton::clicked, this, &TFmThumbs::BtnOpenClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFmThumbs::BtnPrintClick);
    connect(ThumbView2, &qz::ui::ThumbnailList::chosen, this, &TFmThumbs::THumbview2DblClick);
    connect(RSb_Add, &QPushButton::clicked, this, &TFmThumbs::RSb_AddClick);
    connect(RSb_Del, &QPushButton::clicked, this, &TFmThumbs::RSb_DelClick);
    connect(Btn_DelImage, &QPushButton::clicked, this, &TFmThumbs::Btn_DelImageClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFmThumbs::BitBtn3Click);
    connect(Btn_PrnImage, &QPushButton::clicked, this, &TFmThumbs::Btn_PrnImageClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    qz::ui::KeyNav::installCloseOnF12(this);
    // While the print panel is up, Escape closes only the panel. Returning false otherwise leaves
    // the key to the window.
    qz::ui::KeyNav::addEscapeHandler(this, [this] {
        if (!Pl_Image->isVisible()) return false;
        BitBtn3Click();
        return true;
    });

    setWindowState(windowState() | Qt::WindowMaximized);
    FormCreate();
}

TFmThumbs::~TFmThumbs() = default;

const TFmThumbs::View &TFmThumbs::viewOf(ViewItem item) const { return m_views[int(item) - 1]; }

void TFmThumbs::FormCreate() {
    QString sajinDir;
    // Starts as four empty strings, so an unknown vehicle or a failed read leaves all four view
    // labels without a picture.
    QStringList numbers(4);
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        const std::optional<VehiclePhotos> car = ReadVehiclePhotos(DM->AdoConnR, m_carNo);
        if (!car) return;
        sajinDir = car->folder;
        numbers = car->views;
    });
    // The folder name stored with each added photo: the vehicle's recorded folder, trimmed, or
    // else the trimmed vehicle number. A blank folder with vehicle number "A12 " gives "A12".
    m_folderName = sajinDir.trimmed().isEmpty() ? m_carNo.trimmed() : sajinDir.trimmed();
    m_folder = qz::app::VehiclePhotoFolder(sajinDir, m_carNo);
    loadViews(numbers);
    refillStored();
    // The browse tree and the lower list open at the user's home folder.
    SetBrowseFolder(QDir::homePath());

    // Grade C loses every button that changes data, and grade B loses only deleting and clearing
    // views. No grade loses BtnPrint or Btn_PrnImage.
    const bool gradeC = CurrentUserGrade == GradeC();
    const bool gradeB = CurrentUserGrade == GradeB();
    if (gradeC)
        for (QPushButton *b : {btnDel, btnSave, Btn_DelImage, Btn_AddImage, RSb_Add, RSb_Del, BtnOpen, SbFront, SbBack,
                               SbLeftSide, SbRightSide})
            b->setEnabled(false);
    if (gradeB)
        for (QPushButton *b : {btnDel, Btn_DelImage, RSb_Del, SbFront, SbBack, SbLeftSide, SbRightSide}) b->setEnabled(false);
}

void TFmThumbs::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // The upper part takes two thirds of the height.
    const int h = m_split->height();
    // Whole-number division comes first: h = 700 gives 233 * 2 = 466 above and 234 below, so the
    // two parts always add up to h.
    m_split->setSizes({h / 3 * 2, h - h / 3 * 2});
    // The floating panel is not moved by any layout, so it is centred again on every resize.
    if (Pl_Image->isVisible()) centrePrintPanel();
}

// Finds the name in the vehicle folder regardless of case, since names are kept in capitals in
// Ed_FileName and Lbox_Image. An empty result means no such file.
QString TFmThumbs::fileOf(const QString &name) const { return qz::os::findIgnoringCase(m_folder, name); }

void TFmThumbs::showView(QLabel *image, const QString &number) {
    // View number n is shown from the file n + ".JPG" in the vehicle folder. An empty number, or a
    // file that cannot be found, clears the label.
    const QString file = number.trimmed().isEmpty() ? QString() : fileOf(number.trimmed() + QStringLiteral(".JPG"));
    image->setPixmap(file.isEmpty() ? QPixmap() : QPixmap::fromImage(photos::ReadPicture(file)));
}

void TFmThumbs::loadViews(const QStringList &numbers) {
    // value(v) yields an empty string past the end, so a list with fewer than four numbers clears
    // the missing views.
    for (int v = 0; v < 4; ++v) showView(m_views[v].image, numbers.value(v));
}

void TFmThumbs::refillStored() { ThumbView1->showFolder(m_folder, photos::PictureExtensions()); }

void TFmThumbs::clearShown() {
    Image1->setPixmap(QPixmap());
    Image1->adjustSize();
    Ed_FileName->clear();
    Ed_Bigo->clear();
    m_shownPath.clear();
    // -1 marks that no numbered photo is shown. btnSaveClick refuses to save a caption then, and
    // btnDelClick deletes by name alone.
    m_shownNumber = -1;
    m_shownIndex = -1;
}

void TFmThumbs::SetBrowseFolder(const QString &folder) {
    const QModelIndex index = m_folders->index(folder);
    if (index.isValid()) {
        DLb_Image->setCurrentIndex(index);
        DLb_Image->scrollTo(index);
    }
    // The tree may already stand there; the list follows the folder all the same.
    if (m_browseFolder != folder || !index.isValid()) {
        m_browseFolder = folder;
        DLb_ImageChange();
    }
}

// On an empty list the user is told there is nothing registered and an empty path comes back,
// which every caller treats as stop.
QString TFmThumbs::selectedFile(const qz::ui::ThumbnailList *list) {
    if (list->itemCount() == 0) {
        MessageBox::information(this, kNoList());
        return {};
    }
    return list->fileName(list->selectedIndex());
}

// Also called directly after an add, once the new file has been selected, so that the added photo
// is shown with its caption.
void TFmThumbs::THumbview1Click() {
    const QString path = selectedFile(ThumbView1);
    if (path.isEmpty()) return;
    const int index = ThumbView1->selectedIndex();
    Image1->setPixmap(QPixmap::fromImage(photos::ReadPicture(path)));
    Image1->adjustSize();
    const QString name = QFileInfo(path).fileName();
    Ed_FileName->setText(name.toUpper());
    m_shownPath = path;
    m_shownIndex = index;
    // A negative number means the file name carries no photo number, so it has no caption row.
    m_shownNumber = photos::PhotoNumber(name);
    Ed_Bigo->clear();
    if (m_shownNumber < 0) return;   // a file without a number has no caption
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { Ed_Bigo->setText(ReadPhotoCaption(DM->AdoConnR, m_carNo, m_shownNumber)); });
}

void TFmThumbs::btnSaveClick() {
    if (Ed_FileName->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("차량 사진을 먼저 선택하세요"));
        return;
    }
    // Captions are keyed by photo number, so only a numbered file can take one.
    if (m_shownNumber < 0) {
        MessageBox::information(this, QStringLiteral("번호로 된 사진 화일(001.JPG 같은)에만 설명을 저장할 수 있습니다."));
        return;
    }
    // run returns false when the write fails; the failure text is then shown by Guarded and no
    // success message follows.
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, kSaveFailed()).run([&] {
        SetPhotoCaption(DM->AdoConnR, m_carNo, m_shownNumber, Ed_Bigo->text());
    });
    if (saved) MessageBox::information(this, QStringLiteral("정상적으로 저장 하였습니다."));
}

// Checks run in order: a picked picture, a readable one, a usable folder, then the next number.
// Only after all of these is the file copied and its rows written.
void TFmThumbs::Btn_AddImageClick() {
    const int sourceIndex = Thv_Image->selectedIndex();
    if (sourceIndex < 0) {
        MessageBox::information(this, QStringLiteral("추가할 사진를 밑에 목록에서 선택하세요."));
        return;
    }
    const QString source = Thv_Image->fileName(sourceIndex);
    if (!photos::IsReadablePicture(source)) {
        MessageBox::information(this, kUnreadable());
        return;
    }
    // mkpath creates the vehicle folder along with any missing parents, and succeeds when it
    // already exists.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        MessageBox::error(this, kAddFailed());
        return;
    }
    int number = 0;
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { number = ReadNextPhotoNumber(DM->AdoConnR, m_carNo); }))
        return;
    QString why;
    // The copy is named from number. An empty result means the copy failed, and nothing has been
    // written to the database yet.
    const QString added = photos::CopyPhotoFile(source, m_folder, number, &why);
    if (added.isEmpty()) {
        MessageBox::error(this, kAddFailed());
        return;
    }

    const auto view = ViewItem(RgImage->itemIndex());
    const QString numberText = photos::PhotoNumberText(number);
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, kSaveFailed())
                           // Nothing of the photo stays when its rows could not be written.
                           .onFailure([added] { QFile::remove(added); })
                           .run([&] {
                               // A ViewOther choice records the photo with no view mark; any other
                               // choice marks the view it stands for.
                               const std::optional<PhotoView> shows =
                                   view == ViewOther ? std::nullopt : std::optional<PhotoView>(viewOf(view).view);
                               // Throwing turns an unknown vehicle into a failed save, so the
                               // onFailure step removes the copied file.
                               if (!AddPhoto(DM->AdoConnR, m_carNo, number, m_folderName, shows))
                                   throw qz::db::DbError(QStringLiteral("차량번호 %1 은(는) 등록되어 있지 않습니다.").arg(m_carNo));
                           });
    if (!saved) return;
    // Only after a successful save does the view label show the new photo, through its number
    // text.
    if (view != ViewOther) showView(viewOf(view).image, numberText);
    refillStored();
    // The list is refilled first so the new file has an index; THumbview1Click then shows it as if
    // it had been clicked.
    ThumbView1->setSelectedIndex(ThumbView1->indexOfFile(added));
    THumbview1Click();
}

void TFmThumbs::btnDelClick() {
    if (Ed_FileName->text().trimmed().isEmpty() || m_shownPath.isEmpty()) {
        MessageBox::information(this, QStringLiteral("삭제할 사진을 선택하세요"));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("사진을 삭제 하시겠습니까?"), QStringLiteral("질문"), true)) return;
    const QString name = QFileInfo(m_shownPath).fileName();
    QList<PhotoView> cleared;
    const bool done = qz::ui::Guarded::remove(this, DM->AdoConnR, kDeleteFailed()).run([&] {
        // A file without a number is deleted by its name alone. DeletePhoto returns the views that
        // pointed at the photo, and their labels are cleared below.
        cleared = DeletePhoto(DM->AdoConnR, m_carNo, m_shownNumber >= 0 ? std::optional<int>(m_shownNumber) : std::nullopt,
                              name);
    });
    if (!done) return;
    // Rows first, then the file: a file that stays is listed again, without a caption.
    const bool fileGone = QFile::remove(m_shownPath) || !QFileInfo::exists(m_shownPath);
    for (const PhotoView v : cleared) m_views[int(v)].image->setPixmap(QPixmap());
    refillStored();
    clearShown();
    if (!fileGone) MessageBox::error(this, QStringLiteral("사진을 삭제할 수 없습니다."));
}

// Only the view mark is cleared: the file and its row stay in the stored list. The label is
// emptied only after the commit succeeds.
void TFmThumbs::ClearViewPhoto(PhotoView view) {
    QLabel *image = m_views[int(view)].image;
    qz::ui::Guarded::remove(this, DM->AdoConnR, kDeleteFailed())
        .afterCommit([image] { image->setPixmap(QPixmap()); })
        .run([&] { MarkPhotoViewEmpty(DM->AdoConnR, m_carNo, view); });
}

void TFmThumbs::SbFrontClick() { ClearViewPhoto(PhotoView::Front); }
void TFmThumbs::SbBackClick() { ClearViewPhoto(PhotoView::Back); }
void TFmThumbs::SbLeftSideClick() { ClearViewPhoto(PhotoView::LeftSide); }
void TFmThumbs::SbRightSideClick() { ClearViewPhoto(PhotoView::RightSide); }

void TFmThumbs::DLb_ImageChange() { Thv_Image->showFolder(m_browseFolder, photos::PictureExtensions()); }

void TFmThumbs::Thv_ImageDblClick() {
    const QString path = selectedFile(Thv_Image);
    if (path.isEmpty()) return;
    if (!photos::IsReadablePicture(path)) {
        MessageBox::information(this, kUnreadable());
        return;
    }
    // The picture opens in a separate TFmImage window over this one, given the full path.
    qz::app::OpenWindow(QStringLiteral("TFmImage"), qz::app::Over(this, {{QStringLiteral("path"), path}}));
}

// Opening the selected picture works the same as double-clicking it in the lower list.
void TFmThumbs::BtnOpenClick() { Thv_ImageDblClick(); }

void TFmThumbs::centrePrintPanel() {
    // qMax keeps the panel on screen in a small window: a width of 500 against the panel's 620
    // gives (500 - 620) / 2 = -60, which becomes 0.
    Pl_Image->move(qMax(0, (width() - Pl_Image->width()) / 2), qMax(0, (height() - Pl_Image->height()) / 2));
}

// Each opening starts with an empty print list, and the panel's thumbnails are refilled so that
// photos added or deleted since are shown.
void TFmThumbs::BtnPrintClick() {
    centrePrintPanel();
    Lbox_Image->clear();
    ThumbView2->showFolder(m_folder, photos::PictureExtensions());
    Pl_Image->show();
    Pl_Image->raise();
}

void TFmThumbs::THumbview2DblClick() {
    const int index = ThumbView2->selectedIndex();
    if (index < 0) return;
    const QString name = QFileInfo(ThumbView2->fileName(index)).fileName().toUpper();
    // A name already in the list, in any case, is not added twice.
    for (int i = 0; i < Lbox_Image->count(); ++i)
        if (Lbox_Image->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return;
    Lbox_Image->addItem(name);
}

void TFmThumbs::RSb_AddClick() {
    // Adding all replaces the list rather than appending, so no name appears twice.
    Lbox_Image->clear();
    for (int i = 0; i < ThumbView2->itemCount(); ++i) Lbox_Image->addItem(QFileInfo(ThumbView2->fileName(i)).fileName().toUpper());
}

void TFmThumbs::RSb_DelClick() { Lbox_Image->clear(); }

void TFmThumbs::Btn_DelImageClick() {
    const int row = Lbox_Image->currentRow();
    // The current row can exist without being selected, so both are checked before anything is
    // removed.
    if (row < 0 || !Lbox_Image->item(row)->isSelected()) {
        MessageBox::information(this, QStringLiteral("삭제할 사진 화일명을 선택하세요"));
        return;
    }
    delete Lbox_Image->takeItem(row);
}

void TFmThumbs::BitBtn3Click() { Pl_Image->hide(); }

void TFmThumbs::Btn_PrnImageClick() {
    if (Lbox_Image->count() == 0) {
        MessageBox::information(this, QStringLiteral("인쇄할 사진 목록이 없습니다."));
        return;
    }
    Lbox_Image->setCurrentRow(0);
    // Captions are read once for the vehicle and matched by photo number.
    std::map<int, QString> captions;
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { captions = ReadPhotoCaptions(DM->AdoConnR, m_carNo); }))
        return;
    QList<SajinSheetEntry> entries;
    for (int i = 0; i < Lbox_Image->count(); ++i) {
        const QString name = Lbox_Image->item(i)->text();
        // A name without a number gets -1 and no caption, and a number with no caption row gets an
        // empty one.
        const int number = photos::PhotoNumber(name);
        const auto caption = captions.find(number);
        // fileOf returns empty for a file removed since it was listed, and that entry prints as an
        // empty picture box.
        entries.append({fileOf(name), number >= 0 && caption != captions.end() ? caption->second : QString()});
    }
    // Each sheet is built from the same entries, and the chosen one exists only within its branch
    // while the preview runs.
    if (Rg_Print->itemIndex() == 1) {
        TFmPr6Sajin form(entries, m_carNo);
        qz::report::preview(form.QuickRep1, this);
    } else {
        TFmPr3Sajin form(entries, m_carNo);
        qz::report::preview(form.QuickRep1, this);
    }
}
