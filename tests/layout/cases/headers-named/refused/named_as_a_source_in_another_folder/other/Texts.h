/*
 * Declares DeletedText, which the Texts.cpp beside this header defines.
 */
#pragma once

#include <QString>

QString DeletedText();
