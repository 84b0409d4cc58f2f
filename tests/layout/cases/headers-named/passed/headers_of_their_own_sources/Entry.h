/*
 * Declares the Entry widget and EntryText, both of which Entry.cpp defines.
 */
#pragma once

#include <QWidget>

class Entry : public QWidget {
public:
    void Save();
};

QString EntryText();
