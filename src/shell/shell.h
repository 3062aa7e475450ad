// Program start, main menu and exit.
#pragma once

#include "shell/session.h"

namespace qv {

void RunStart(Session& st);     // the directory locked, up to the key after the title screen
void RunMainMenu(Session& st);  // returns on Esc
void RunExit(Session& st);      // exit screen, work files closed and deleted, the lock let go
void RunProgram(Session& st);   // all three; a Failure passes through

}  // namespace qv
