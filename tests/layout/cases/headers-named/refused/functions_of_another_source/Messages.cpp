/*
 * Defines both functions of Texts.h. ListNotReadText appends rows in decimal, so "a" and 3 give
 * "a3".
 */
#include "Texts.h"

QString SavedText() { return QStringLiteral("저장하였습니다."); }

QString ListNotReadText(const QString &done,
                        int rows) {
    return done + QString::number(rows);
}
