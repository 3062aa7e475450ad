// A console whose screen is all dots in grey on black, with keys from a
// script: whatever a test's operation prints stands out against it.
#pragma once

#include "console/console.h"
#include "support/script_io.h"

namespace qv::test {

inline constexpr std::uint8_t kDot = MakeAttr(7, 0);

// Without keys: for printing and images.
inline Console DottedScreen() {
  Console con;
  for (Cell& c : con.screen.cells) c = Cell{'.', kDot};
  return con;
}

// With keys from the script in io.
struct DottedConsole {
  ScriptIo io;
  Console con = DottedScreen();
  DottedConsole() { con.io = &io; }
};

}  // namespace qv::test
