// The one limit on the length of the message-area list.
#pragma once

#include "shell/app_state.h"

namespace qv {

// True, after telling the operator, when one more area would make the list
// longer than AreaNum can number; nothing is then to be changed. The
// second line of the notice says what was not done.
bool RefuseFullMsgList(AppState& st, int MsgAreaCount, const char* notDone = "Nothing was added.");

}  // namespace qv
