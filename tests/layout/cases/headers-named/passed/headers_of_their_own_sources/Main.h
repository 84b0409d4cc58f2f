#pragma once

#include <QWidget>

// One window whose members are spread over Main.cpp and MainMenu.cpp.
class Main : public QWidget {
public:
    Main();
    void BuildMenu();
};
