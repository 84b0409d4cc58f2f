// A data library that declares the application's class of Qt Widgets itself, as no header
// of Qt Widgets is on its path, and asks it for the window in front.
class QWidget;
class QApplication {
public:
    static QWidget *activeWindow();
};

bool AnyWindowInFront() { return QApplication::activeWindow() != nullptr; }
