#pragma once

#include <QWidget>

// Two pages of one window in a header of neither's name.
class HistoryPage : public QWidget {
public:
    explicit HistoryPage(QWidget *parent = nullptr);
    void Search();
};

class ProductPage : public QWidget {
public:
    void Refresh();
};
