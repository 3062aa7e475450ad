// Program start, main menu and exit.
#pragma once

namespace qv {

struct AppState;

void RunStart(AppState& st);     // up to the key after the title screen
void RunMainMenu(AppState& st);  // returns on Esc
void RunExit(AppState& st);      // exit screen, work files closed and deleted
void RunProgram(AppState& st);   // all three; a Failure passes through

}  // namespace qv
