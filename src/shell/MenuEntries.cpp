// The main window's entries: what each checks before it opens the window it names.

#include "shell/MenuEntries.h"

#include "app/ConnectionProbe.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"
#include "platform/ui/MessageBox.h"
#include "shell/WindowPlacer.h"

using qz::ui::MessageBox;

// Only a reference is kept, so the WindowPlacer must outlive this object.
MenuEntries::MenuEntries(const WindowPlacer &windows) : m_windows(windows) {}

void MenuEntries::Run(const EntryOpens &e) const {
    QWidget *frame = m_windows.frame();
    // Empty when the entry has no refusal. Only UserIds, TopOnly and NoChildWindows show it;
    // Options words its own texts.
    const QString refusal = e.refusal ? QString::fromUtf16(e.refusal) : QString();
    switch (e.gate) {
    case Gate::None: break;
    case Gate::Probe:
        if (!qz::app::ProbeConnection(frame)) return;
        break;
    case Gate::Options:
        // Passes if either holds: the top administrator regardless of grade, or a grade-A user.
        if (!CurrentUserIsTop() && CurrentUserGrade != GradeA()) {
            MessageBox::information(frame, QStringLiteral("옵션설정은 'A급 사용자' 이상만 접근을 허용합니다."));
            return;
        }
        // The options switch the frame under the open windows' feet.
        if (m_windows.OtherWindowsOpen()) {
            MessageBox::information(frame, QStringLiteral("작업창이 열려 있어서 옵션 설정 메뉴로 들어갈 수 없습니다. \r"
                                                         "이미 열려있는 작업창을 모두 닫아 주세요"));
            return;
        }
        break;
    case Gate::UserIds:
        // If the connection check fails, Run returns at once without a message of its own, before
        // the rights are looked at.
        if (!qz::app::ProbeConnection(frame)) return;
        if (!(SeeAllUsers && CurrentUserIsTop())) {
            MessageBox::information(frame, refusal);
            return;
        }
        break;
    case Gate::TopOnly:
        if (!CurrentUserIsTop()) {
            MessageBox::information(frame, refusal);
            return;
        }
        break;
    case Gate::NoChildWindows:
        if (m_windows.ChildWindowsOpen()) {
            MessageBox::information(frame, refusal);
            return;
        }
        break;
    }
    // Keys are added only for non-null fields. An entry with neither mode nor status opens its
    // window with empty args.
    qz::app::WindowArgs args;
    if (e.mode) args.insert(QStringLiteral("mode"), QString::fromUtf16(e.mode));
    if (e.status) args.insert(QStringLiteral("status"), QString::fromUtf16(e.status));
    qz::app::OpenWindow(QString::fromUtf16(e.window), args);
}
