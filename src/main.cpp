// The program: the command line decides what runs; with no arguments that is
// the editor in the current directory.
#include "cli/command_line.h"

int main(int argc, char** argv) { return qv::RunCommandLine(argc, argv); }
