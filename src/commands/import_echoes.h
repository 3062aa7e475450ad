// The board's side of an import, for echoes already read from a list: what
// `import` does after reading its ECHOLIST, for the commands that add
// message areas from a list of their own.
#pragma once

#include <string>
#include <vector>

#include "commands/echo_list.h"
#include "commands/options.h"

namespace qv {

struct ImportChoices {
  bool apply = false;
  bool force = false;
  const std::string* division = nullptr;
};

// Locks (with apply), reads the board, plans, prints each echo's outcome
// and the summary under listName (or the echo's own file), and with apply
// adds the new areas and saves msgarea.ctl as the editor does. The exit
// status: 0 done, 1 some echoes skipped, 2 trouble.
int ImportEchoes(const CommandCall& c, const std::string& listName, EchoListFormat format, std::vector<Echo> echoes,
                 const ImportChoices& how);

}  // namespace qv
