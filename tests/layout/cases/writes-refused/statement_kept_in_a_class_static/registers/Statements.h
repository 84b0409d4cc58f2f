// A write statement kept in a class's static member, defined out of the class.
#pragma once
class Statements {
public:
    static const QString kRemove;
};
