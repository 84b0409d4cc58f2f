#include "platform/ui/InputRefusal.h"

#include "platform/ui/NumberEdit.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace qz::ui {

namespace {

int g_refused = 0;

// Connects each line edit once, when Qt first polishes it (before it is shown).
class RefusalWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish) {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            // The number fields answer for themselves (a message past their limit, a beep otherwise).
            if (edit && !qobject_cast<NumberEdit *>(edit) && !edit->property(kConnected).toBool()) {
                edit->setProperty(kConnected, true);
                QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
                    if (edit->hasFocus()) refuseInput(edit);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *kConnected = "qzRefusalAnswered";
};

} // namespace

void refuseInput(QWidget *) {
    ++g_refused;
    QApplication::beep();
}

int refusedInputs() { return g_refused; }

void answerRefusedInput(QApplication &app) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    app.installEventFilter(new RefusalWatch(&app));
}

} // namespace qz::ui
