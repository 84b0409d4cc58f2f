#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a user ID and password once per run and sets the login state
// (LoginState.h). Closed only by its buttons: a good login, Cancel, or the
// third wrong attempt; the last two free the main window, so the program ends.
class TFmLogIn : public QDialog {
    Q_OBJECT
public:
    explicit TFmLogIn(QWidget *parent = nullptr);
    ~TFmLogIn() override;

    QLineEdit *Ed_id = nullptr;
    QLineEdit *Ed_Pass = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CacelBtn = nullptr;

    void OkBtnClick();
    void CacelBtnClick();

    // Ctrl+End ends the program at once with this exit code. Tests replace the
    // call that ends the process.
    static std::function<void(int)> ExitProgram;

    // Number of the attempt about to be made (1 to 3).
    int attempt() const { return m_attempt; }

    // Shown when the window opens on a database in read-only mode.
    static QString ReadOnlyDatabaseMessage();

public slots:
    // Escape and the window system's close request do not close the login.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(bool ok);
    void failLogin();

    int m_attempt = 1;
    bool m_mayClose = false;
    bool m_readOnly = false;
};
