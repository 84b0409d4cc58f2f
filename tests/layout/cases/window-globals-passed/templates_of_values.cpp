// Templates with statics, made with values only.
#include <QString>

template <class T>
T s_default{};

template <class T>
T &oneOf() {
    static T value{};
    return value;
}

template <class T>
struct Count {
    static inline T n{};
};

int use() {
    oneOf<QString>() = QStringLiteral("a");
    Count<int>::n = 2;
    return s_default<int> + oneOf<int>();
}
