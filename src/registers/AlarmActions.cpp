/*
 * Shows the user each proposed alarm move's question in order and returns those answered Yes, for
 * the same vehicle.
 */
#include "registers/AlarmActions.h"

#include "platform/ui/MessageBox.h"

LinkedAlarmMoves AskLinkedAlarmMovesAction(QWidget *parent, const LinkedAlarmMoves &proposed) {
    LinkedAlarmMoves chosen;
    chosen.carNo = proposed.carNo;
    for (const AlarmMove &m : proposed.moves)
        if (qz::ui::MessageBox::question(parent, m.question, QStringLiteral("질문"))) chosen.moves.push_back(m);
    return chosen;
}
