#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;

// Seal pictures of the firm's own record and of its further company names
// (column STAMP of CarUser and CarUserList). Statements and tax invoices print
// them, so what is stored must read back: a JPEG or PNG file is kept byte for
// byte, any other picture is converted (PNG when it has transparent parts, which
// a seal printed over text needs, JPEG otherwise).

// The data to store for a picture file's bytes; empty when no picture can be read from them.
QByteArray SealDataToStore(const QByteArray &fileBytes);
// The picture of stored seal data (null when there is none or it cannot be read).
QImage SealImage(const QByteArray &stored);

// The last seal file chosen in either window: TORSA.INI, section Picture, key FileName.
QString LastSealFile();
void SetLastSealFile(const QString &file);

// The seal box of both windows: the picture ("직  인") with its open and remove
// buttons. It holds the data that a save stores; stored data that cannot be shown
// is kept as it is, so that saving the record does not lose it.
class TSealBox : public QFrame {
    Q_OBJECT
public:
    TSealBox(const QString &removeButtonName, QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QPushButton *BtnOpen = nullptr;
    QPushButton *BtnRemove = nullptr;   // named BtnDel or btnCut, as each window names it

    // "열기": the file dialog starts on the last seal file; a picture is taken in and its
    // name remembered. True when a picture was taken.
    bool BtnOpenClick();
    // "삭제": the box is emptied and the remembered file forgotten.
    void BtnRemoveClick();

    // The stored picture, as loaded: nobody's choice.
    void setData(const QByteArray &stored);
    // A picture the user chose (a company name's seal taken over).
    void choose(const QByteArray &stored);
    // The user took a picture in or out since it was loaded (or saved).
    bool isChosen() const { return m_chosen; }
    void markStored() { m_chosen = false; }
    const QByteArray &data() const { return m_data; }
    bool isEmpty() const { return m_data.isEmpty(); }
    void clear() { setData({}); }

signals:
    void removed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture();

    QByteArray m_data;
    bool m_chosen = false;
};
