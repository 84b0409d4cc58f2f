#pragma once

#include <QString>

class QWidget;

constexpr int kWidth = 80;

enum class Side { Left, Right };

inline int twice(int v) { return 2 * v; }

// A class whose members are all here.
class Key {
public:
    constexpr Key() = default;
    static Key make() { return Key(); }
    int width() const { return twice(kWidth); }
};

struct Span {
    int from = 0, to = 0;
};
