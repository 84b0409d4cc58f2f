#include "shell/Startup.h"

#include "platform/db/DbError.h"
#include "platform/os/SingleInstanceGuard.h"
#include "platform/os/TerminationSignals.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/InputRefusal.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFront.h"
#include "app/DM.h"
#include "upgrade/SchemaUpgrade.h"
#include "shell/FmLoGo.h"
#include "shell/FmLogIn.h"
#include "shell/FmMain.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "shell/StartupAlarms.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QScreen>
#include <QTranslator>

using qz::ui::MessageBox;

namespace {

void closeSplash() {
    if (TFmLoGo *splash = qz::app::OpenedWindow<TFmLoGo>()) {
        splash->close();
        delete splash;   // closing frees it; this only makes it immediate
    }
}

void freeModuleAndMain() {
    delete qz::app::OpenedWindow<TFmMain>();
    delete DM;
    DM = nullptr;
}

} // namespace

TFmMain *CreateMainWindow() {
    auto *main = new TFmMain;
    qz::app::KeepWindow(main);
    return main;
}

bool RunStartup() {
    if (!QFileInfo::exists(TDM::SettingsFile(QStringLiteral("SOVEL.INI")))) {
        MessageBox::information(nullptr, QStringLiteral("SOVEL.INI 화일이 존재하지 않아 더 이상 진행을 할 수 없습니다."));
        return false;
    }
    const QString serverName = TDM::ReadServerName();

    DM = new TDM;
    CreateMainWindow();

    const QString s = serverName.trimmed().toUpper();
    const bool serverPc = s == QLatin1String("LOCALHOST");
    if (!serverPc) {
        auto *splash = new TFmLoGo;
        qz::app::KeepWindow(splash);
        splash->show();
        splash->repaint();   // the probe and the connect block the thread
        if (!serverName.trimmed().isEmpty() && !TDM::ProbeServerPort(TDM::ReadServerName(), QStringLiteral("3050"), 500)) {
            closeSplash();
            MessageBox::information(nullptr, QStringLiteral(
                "서버와 접속시 에러(포트연결실패)가 발생하였습니다.\r\r서버의 IP주소가 맞는지 또는 접속포트를 허용했는지 확인해 주세요."));
            freeModuleAndMain();
            return false;
        }
    }

    try {
        OpenConnection();
    } catch (const qz::db::DbError &e) {
        qz::db::logEngineText(e, "connect");
        if (!serverPc) closeSplash();
        MessageBox::information(nullptr, QStringLiteral("서버 IP : ") + serverName.trimmed() + QStringLiteral("\r\r")
                                             + QStringLiteral("Firebird 데이터베이스와 접속시 에러가 발생 하였습니다.") + QStringLiteral("\r")
                                             + QStringLiteral("서버 IP 주소가 맞는지 또는 서버 PC의 Firebird 데이터베이스가 가동 중인지 확인하세요.")
                                             + QStringLiteral("\r\r") + QStringLiteral("에러 메세지 : ") + qz::db::userText(e));
        freeModuleAndMain();
        return false;
    }

    // An older database is brought up to this program before anything reads it; the
    // splash stays while that runs.
    const UpgradeResult upgraded = UpgradeDatabase(DM->AdoConnR);

    // Dates are always written "yyyy-MM-dd" by the program's own helpers; there is
    // no process-wide date format to set on this platform.
    if (!serverPc) closeSplash();
    if (!ShowUpgradeResult(nullptr, upgraded)) {
        freeModuleAndMain();
        return false;
    }

    auto *login = new TFmLogIn;
    qz::app::KeepWindow(login);
    login->exec();
    if (!LoginOk) {
        // Cancel and the third failure have freed the main window already.
        freeModuleAndMain();
        return false;
    }

    RunStartupAlarms();

    // Without a window manager "maximised" means nothing, so the size is set first.
    TFmMain *main = qz::app::OpenedWindow<TFmMain>();
    if (QScreen *screen = main->screen()) main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    return true;
}

bool ShowUpgradeResult(QWidget *parent, const UpgradeResult &result) {
    for (const UpgradeNotice &n : result.notices) {
        if (n.kind == UpgradeNoticeKind::Warning) MessageBox::error(parent, n.text);
        else MessageBox::information(parent, n.text);
    }
    if (result.ok) return true;
    MessageBox::error(parent, result.message);
    return false;
}

void SetUpApplication() {
    qz::ui::Fonts::installKoreanSubstitutes();
    // Korean whatever the machine is set to: what Qt words or formats by the program's
    // locale (calendars, the file dialogs' dates and kinds of file) reads as the
    // program's own texts do.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    InstallQtTranslations();
    // Without one, the window system shows Qt's logo on every window.
    QApplication::setWindowIcon(ProgramIcon());
    // The window system shows exactly the captions the windows set: no application
    // name is appended to them (that is what an application display name would do).
    MessageBox::setDefaultCaption(QString::fromUtf8(AppTitle));
    // The speed bar's glyphs come from this freedesktop icon theme (Debian package
    // tango-icon-theme); without it the buttons show their captions alone.
    // Desktop platforms look for themes in the data folders' "icons"; others (the
    // offscreen one) do not, so those folders are named here.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataIcons = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                            QStandardPaths::LocateDirectory);
    for (const QString &dir : dataIcons)
        if (!paths.contains(dir)) paths.append(dir);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Tango"));
    // No edit drops a typed character without a word.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) qz::ui::answerRefusedInput(*app);
}

QIcon ProgramIcon() {
    Q_INIT_RESOURCE(shell);
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/shell/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

namespace {

// Qt 6 asks for a few words of its file list ("Folder", "Drive", ...) under a new
// context that Debian's Korean translation of Qt does not have; the same words are
// there under the file dialog's. Called from Qt's file-information thread too: it
// only reads.
class FileListWords : public QTranslator {
public:
    FileListWords(const QTranslator *qt, QObject *parent) : QTranslator(parent), m_qt(qt) {}
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        const QString own = m_qt->translate(context, source, disambiguation, n);
        return own.isEmpty() ? m_qt->translate("QFileDialog", source, nullptr, n) : own;
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator *m_qt;
};

} // namespace

bool InstallQtTranslations() {
    // Once per process: the file dialogs and standard buttons of Qt itself speak Korean.
    static QTranslator *qtTexts = nullptr;
    if (qtTexts) return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;   // the translations package is missing: Qt's own English texts stay
    }
    QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new FileListWords(translator, QCoreApplication::instance()));
    qtTexts = translator;
    return true;
}

void OpenConnection() {
    struct PutBackOurHandlers {
        ~PutBackOurHandlers() { qz::os::TerminationSignals::reinstall(); }
    } afterwards;
    if (!DM->AdoConnR.isConnected()) DM->AdoConnR.connect();
}

void EndOnSignal(int) {
    if (DM) DM->CloseConnectionForGood();
    // Leaves every running event loop, modal ones included; loops started after
    // this return at once, until the application's own loop would start again.
    QCoreApplication::exit(0);
}

int RunProgram(QApplication &app) {
    SetUpApplication();

    qz::os::SingleInstanceGuard guard(QStringLiteral("qintreze"));
    if (!guard.isFirst()) {
        guard.activateFirst();
        return 0;
    }
    QObject::connect(&guard, &qz::os::SingleInstanceGuard::activationRequested, [] {
        if (TFmMain *main = qz::app::OpenedWindow<TFmMain>()) qz::ui::bringToFront(main);
    });

    qz::os::TerminationSignals endSignals;
    endSignals.install();
    QObject::connect(&endSignals, &qz::os::TerminationSignals::terminationRequested, &EndOnSignal);

    int rc = 0;
    // A signal taken during the start-up ends it too: the loop is not entered then.
    if (RunStartup() && !qz::os::TerminationSignals::received()) rc = app.exec();
    freeModuleAndMain();
    ClearLoginState();
    return qz::os::TerminationSignals::received() ? 0 : rc;
}

const char *const AppTitle = "QINT reze";
