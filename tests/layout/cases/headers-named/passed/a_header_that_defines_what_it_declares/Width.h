#pragma once

#include <QString>

class QWidget;

constexpr int kWidth = 80;

enum class Side { Left, Right };

inline int twice(int v) { return 2 * v; }

// A class whose members are all here, one defined below it; its width() is no function of
// the header's own, whatever a source of another class names so.
class Key {
public:
    constexpr Key() = default;
    static Key make() { return Key(); }
    int width() const;
};

inline int Key::width() const { return twice(kWidth); }

struct Span {
    int from = 0, to = 0;
};
