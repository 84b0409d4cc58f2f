// A struct whose members are erased holders, kept as a static member of another.
#include <QString>
#include <functional>

struct Hooks {
    QString name;
    std::function<void()> onSave;
};

class Session {
public:
    static Hooks hooks;
};
Hooks Session::hooks;
