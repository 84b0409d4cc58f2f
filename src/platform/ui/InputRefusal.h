#pragma once

class QApplication;
class QWidget;

namespace qz::ui {

// Typed input is never dropped without a word: a key, a paste or an input-method
// commit that an edit cannot take (a letter in a number or date field, a character
// its mask has no place for, text past its column's bytes) is answered with a beep
// where the edit has no message of its own for it, and nothing already there moves.

// Beeps for the edit (and counts it, for tests).
void refuseInput(QWidget *edit);
// How many refusals were answered since the program started (tests compare before and after).
int refusedInputs();

// Every line edit of the application answers its refused input so (an edit that says
// why in a message of its own, the number fields past their limit, beeps only otherwise).
void answerRefusedInput(QApplication &app);

} // namespace qz::ui
