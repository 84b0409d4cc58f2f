#pragma once

#include "data/fleet/PhotoRecords.h"

#include <QDialog>
#include <QPointer>

class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeView;

namespace qz::ui {
class RadioGroup;
class ThumbnailList;
}

// "사진관리": the photos of one vehicle. Picture files NNN.JPG in the vehicle's photo folder
// (under the office's one photo root, see app/PhotoFolder.h), a caption per photo in SAJIN
// (CARNO, FILENAME = the number), and four designated views in the vehicle's row of Car.
// Photos are added from a browsed folder, shown large, captioned, deleted, and printed
// three or six to a page. Opened modally by the vehicle register for its current vehicle.
class TFmThumbs : public QDialog {
    Q_OBJECT
public:
    explicit TFmThumbs(const QString &carNo, QWidget *parent = nullptr);
    ~TFmThumbs() override;

    // Left: "저장된 사진 목록"
    QLabel *ImgFront = nullptr;
    QLabel *ImgBack = nullptr;
    QLabel *ImgLeftSide = nullptr;
    QLabel *ImgRightSide = nullptr;
    QPushButton *SbFront = nullptr;       // "지우기"
    QPushButton *SbBack = nullptr;
    QPushButton *SbLeftSide = nullptr;
    QPushButton *SbRightSide = nullptr;
    QPushButton *btnDel = nullptr;        // "삭 제(&D)"
    qz::ui::ThumbnailList *ThumbView1 = nullptr;
    // Centre
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QLineEdit *Ed_Bigo = nullptr;         // "사진 설명" (50 bytes)
    QLineEdit *Ed_FileName = nullptr;     // hidden: the shown photo's name in upper case
    QPushButton *btnSave = nullptr;       // "설명 저장(&S)"
    QPushButton *BtnPrint = nullptr;      // "인 쇄"
    QPushButton *btnClose = nullptr;      // "종 료(F12)"
    // Bottom: pictures to add
    QTreeView *DLb_Image = nullptr;       // folders to browse
    QPushButton *Btn_AddImage = nullptr;  // "사진 추가"
    QPushButton *BtnOpen = nullptr;       // "사진 열기"
    qz::ui::RadioGroup *RgImage = nullptr;   // "추가시 설정": 기타, 정면, 후면, 좌측면, 우측면
    qz::ui::ThumbnailList *Thv_Image = nullptr;
    // Print panel
    QFrame *Pl_Image = nullptr;
    qz::ui::ThumbnailList *ThumbView2 = nullptr;
    QPushButton *RSb_Add = nullptr;       // "전  체  추  가 "
    QPushButton *RSb_Del = nullptr;       // "전  체  삭  제"
    QListWidget *Lbox_Image = nullptr;    // "출력할 사진 목록"
    qz::ui::RadioGroup *Rg_Print = nullptr;  // "사진 출력수": 3개, 6개
    QPushButton *Btn_PrnImage = nullptr;  // "출력"
    QPushButton *Btn_DelImage = nullptr;  // "삭제"
    QPushButton *BitBtn3 = nullptr;       // "종 료"

    enum ViewItem { ViewOther = 0, ViewFront, ViewBack, ViewLeftSide, ViewRightSide };

    const QString &CarNo() const { return m_carNo; }
    // The vehicle's photo folder and the folder name SAJINDIR takes when a photo is added.
    const QString &PhotoFolder() const { return m_folder; }
    const QString &FolderName() const { return m_folderName; }
    // The number of the photo shown large (-1: none or a file without a number).
    int ShownNumber() const { return m_shownNumber; }

    // The folder whose pictures the source list shows (the folder list follows it).
    void SetBrowseFolder(const QString &folder);
    QString BrowseFolder() const { return m_browseFolder; }

    void FormCreate();
    void THumbview1Click();
    void btnSaveClick();
    void Btn_AddImageClick();
    void btnDelClick();
    void SbFrontClick();
    void SbBackClick();
    void SbLeftSideClick();
    void SbRightSideClick();
    void DLb_ImageChange();
    void Thv_ImageDblClick();
    void BtnOpenClick();
    void BtnPrintClick();
    void THumbview2DblClick();
    void RSb_AddClick();
    void RSb_DelClick();
    void Btn_DelImageClick();
    void BitBtn3Click();
    void Btn_PrnImageClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct View {
        PhotoView view;
        QLabel *image;
    };
    const View &viewOf(ViewItem item) const;
    // The file selected in a list; empty when none is (said when the list is empty).
    QString selectedFile(const qz::ui::ThumbnailList *list);
    void ClearViewPhoto(PhotoView view);
    void loadViews(const QStringList &numbers);
    void showView(QLabel *image, const QString &number);
    void refillStored();
    void clearShown();
    void centrePrintPanel();
    // The file a print-list entry or a view names, in whatever letter case it was stored.
    QString fileOf(const QString &name) const;

    QString m_carNo;
    QString m_folder;
    QString m_folderName;
    QString m_shownPath;
    int m_shownNumber = -1;
    int m_shownIndex = -1;
    QString m_browseFolder;
    QFileSystemModel *m_folders = nullptr;
    QSplitter *m_split = nullptr;
    View m_views[4];
};
