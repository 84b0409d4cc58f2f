// A window's inline member in its header.
#pragma once
class TFmInline : public QWidget {
public:
    void clear() { Query(conn, QStringLiteral("DELETE FROM Car")).exec(); }
};
