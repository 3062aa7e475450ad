// The two ways of quorvel convert: a list read from control files (either
// form) written as the fork's TOML, and a fork board's TOML written as the
// later form of the control files. What the target has no place for is
// told and carried as a comment the way back turns into its line again.
#pragma once

#include <ostream>
#include <string>

#include "records/area_lists.h"

namespace qv {

// Where the conversion tells what it carried: standard error, naming the
// file the line came from.
struct Told {
  std::ostream& err;
  std::string file;
  // Line `line` holds what the form has no place for.
  void Carried(int line, const std::string& what, const char* form);
};

// The list's areas and divisions as the fork's areas.toml.
template <class Record>
std::string ToToml(AreaList<Record>& list, Told& told);

// A fork board's list as a control file of the later form.
template <class Record>
std::string ToCtl(const AreaList<Record>& list, Told& told);

}  // namespace qv
