#pragma once

#include <QString>
#include <QStringList>

namespace qz::sheet {

// Hands a finished spreadsheet file to the desktop's spreadsheet program.
class Opener {
public:
    // True when a program was started for the file; false when the desktop has no
    // program for .xlsx files (or no desktop at all, as on the offscreen platform)
    // or the start failed. The caller then tells the user where the file is.
    static bool open(const QString &filePath);

    // Tests: while an instance lives no program is started; open() records the file
    // and answers as set here.
    class Script {
    public:
        explicit Script(bool programInstalled = true);
        ~Script();
        Script(const Script &) = delete;
        Script &operator=(const Script &) = delete;

        static void setProgramInstalled(bool installed);
        static QStringList opened();   // files handed over so far, in order
        static bool active();
    };
};

} // namespace qz::sheet
