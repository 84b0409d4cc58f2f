#pragma once

#include "data/registers/AlarmResync.h"

class QWidget;

// Asks the user about each proposed move of the linked alarm rules (caption "질문",
// Yes preselected), in their order, and keeps the ones answered Yes.
LinkedAlarmMoves AskLinkedAlarmMovesAction(QWidget *parent, const LinkedAlarmMoves &proposed);
