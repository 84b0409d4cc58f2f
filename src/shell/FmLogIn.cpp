/*
 * Runs the one login of a run: the dialog checks the ID and password against the user table,
 * records the login state, and closes only through finish(), which sets the flag that reject() and
 * closeEvent() wait for. Each failed check counts an attempt, and finish(false), reached by Cancel
 * or the third failure, deletes the main window. Ctrl+End, caught by an event filter on the dialog
 * and each control, calls ExitProgram at any moment.
 */
#include "shell/FmLogIn.h"

#include "platform/ui/ByteLimit.h"
#include "platform/db/Connection.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"
#include "shell/FmMain.h"
#include "app/LoginState.h"
#include "data/registers/UserAccounts.h"
#include "app/WindowOpen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

using qz::ui::MessageBox;

// The default exit drops the database connection when the data module exists, then ends the
// process without returning.
std::function<void(int)> TFmLogIn::ExitProgram = [](int code) {
    if (DM) DM->AdoConnR.disconnect();
    std::exit(code);
};

TFmLogIn::TFmLogIn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmLogIn"));
    setWindowTitle(QStringLiteral("사용자 로그인"));
    setFixedSize(231, 125);
    setFont(qz::ui::Fonts::gulim(12));

    auto *lbId = new QLabel(QStringLiteral("ID"), this);
    lbId->setGeometry(8, 10, 40, 21);
    Ed_id = new QLineEdit(this);
    Ed_id->setObjectName(QStringLiteral("Ed_id"));
    Ed_id->setGeometry(50, 8, 105, 21);
    qz::ui::limitBytes(Ed_id, 20);   // USERID.ID

    auto *lbPass = new QLabel(QStringLiteral("암  호"), this);
    lbPass->setGeometry(8, 36, 40, 21);
    Ed_Pass = new QLineEdit(this);
    Ed_Pass->setObjectName(QStringLiteral("Ed_Pass"));
    Ed_Pass->setGeometry(50, 34, 105, 21);
    Ed_Pass->setMaxLength(20);
    Ed_Pass->setEchoMode(QLineEdit::Password);
    // '*' rather than the style's bullet, as the users know it.
    Ed_Pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    OkBtn = new QPushButton(QStringLiteral("확인"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(162, 7, 62, 23);
    CacelBtn = new QPushButton(QStringLiteral("취소"), this);
    CacelBtn->setObjectName(QStringLiteral("CacelBtn"));
    CacelBtn->setGeometry(162, 33, 62, 23);
    // Neither button takes Enter as default; Enter in the password field goes to the KeyNav hook
    // below.
    OkBtn->setAutoDefault(false);
    CacelBtn->setAutoDefault(false);

    // A new firm has no user yet: its first ID is made together with the database.
    Label1 = new QLabel(QStringLiteral("처음 사용하는 회사는 데이터베이스를 만드는 프로그램 "
                                       "qintreze-newdb 로 첫 관리자 ID와 암호를 정합니다."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 62, 215, 56);
    Label1->setWordWrap(true);
    QFont hintFont = qz::ui::Fonts::gulim(11, true);
    hintFont.setUnderline(true);
    Label1->setFont(hintFont);
    QPalette hp = Label1->palette();
    hp.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(hp);

    setTabOrder(Ed_id, Ed_Pass);
    setTabOrder(Ed_Pass, OkBtn);
    setTabOrder(OkBtn, CacelBtn);

    connect(OkBtn, &QPushButton::clicked, this, &TFmLogIn::OkBtnClick);
    connect(CacelBtn, &QPushButton::clicked, this, &TFmLogIn::CacelBtnClick);

    qz::ui::KeyNav::install(Ed_id);
    qz::ui::KeyNavOptions passKeys;
    // Logs in on Enter only when both fields hold more than spaces, and then reports the key as
    // handled; otherwise it returns false and no attempt is made.
    passKeys.onEnter = [this] {
        if (Ed_id->text().trimmed().isEmpty() || Ed_Pass->text().trimmed().isEmpty()) return false;
        OkBtnClick();
        return true;
    };
    qz::ui::KeyNav::install(Ed_Pass, passKeys);

    // Ctrl+End must be seen before the edits, which use it to move the cursor.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Ed_id), static_cast<QWidget *>(Ed_Pass),
                       static_cast<QWidget *>(OkBtn), static_cast<QWidget *>(CacelBtn)})
        w->installEventFilter(this);

    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    Ed_id->setFocus();

    // If this check does not run through, m_readOnly stays false and the login goes on.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        // A database in read-only mode is said to be so before anyone works: every
        // save would fail, and the windows' save messages would blame the data.
        m_readOnly = DM->AdoConnR.isReadOnlyDatabase();
        if (m_readOnly) MessageBox::information(this, ReadOnlyDatabaseMessage());
    });

}

TFmLogIn::~TFmLogIn() = default;

QString TFmLogIn::ReadOnlyDatabaseMessage() {
    return QStringLiteral("데이터베이스가 읽기 전용 상태로 되어 있습니다.\r\r자료를 조회할 수는 있으나 저장, 수정, 삭제는 "
                          "할 수 없습니다.\r서버 관리자에게 데이터베이스를 읽기/쓰기 상태로 바꾸어 달라고 하세요.");
}

void TFmLogIn::OkBtnClick() {
    bool known = false;
    // A lost connection and the like: said why, and the user tries again.
    const bool ran = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        const std::optional<UserAccounts::LoginUser> user =
            UserAccounts::LogIn(DM->AdoConnR, Ed_id->text(), Ed_Pass->text(), m_readOnly);
        if (!user) return;
        SetLoginState(user->id, user->grade, user->name);
        known = true;
    });
    // When the guarded call did not run through, the attempt is not counted and the user may try
    // again.
    if (!ran) return;
    if (!known) {
        failLogin();
        return;
    }
    finish(true);
}

void TFmLogIn::failLogin() {
    MessageBox::information(this, QStringLiteral("등록된 사용자가 아닙니다."));
    // Read before the increment: failures on attempts 1 and 2 leave m_attempt at 2 and 3, and the
    // failure at 3 ends the login with m_attempt at 4.
    const bool last = m_attempt == 3;
    ++m_attempt;
    if (last) finish(false);
}

void TFmLogIn::CacelBtnClick() { finish(false); }

void TFmLogIn::finish(bool ok) {
    if (!ok) {
        LoginOk = false;
        // The start-up ends the program when it finds no main window.
        delete qz::app::OpenedWindow<TFmMain>();
    }
    // Set before done() so that the close it brings is accepted by closeEvent.
    m_mayClose = true;
    // Ends exec() and closes the window, which frees it.
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void TFmLogIn::reject() {
    // Until finish() has run, Escape does nothing.
    if (m_mayClose) QDialog::reject();
}

void TFmLogIn::closeEvent(QCloseEvent *event) {
    if (m_mayClose) event->accept();
    else event->ignore();
}

bool TFmLogIn::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked out so Ctrl+End on the keypad counts; any other extra
        // modifier, such as Shift, does not match.
        if (key->key() == Qt::Key_End && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // Accepting the ShortcutOverride keeps the key from being taken as a shortcut, so it
            // arrives as a KeyPress, which ends the program with code 1.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            ExitProgram(1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
