#pragma once
// Reading an integer back from a dialog's edit and checking its range, as
// the dialogs' data exchange does: a failure shows the kit's one message,
// moves the focus to the edit and answers false.
#include <QString>

namespace vkui {

class DialogBase;

// The kit's validation texts.
QString IntegerMessage();
QString IntegerRangeMessage(int min, int max);

// The integer in the edit of that id; false (with the message) when the
// text is not one.
bool ExchangeInt(DialogBase& dlg, int id, int& value);
// False (with the message) when value lies outside min..max.
bool ValidateIntRange(DialogBase& dlg, int id, int value, int min, int max);

}  // namespace vkui
