// A reader's report that keeps nothing, for tests that want only the areas.
#pragma once

#include <string_view>

#include "ctl/ctl_lines.h"

namespace qv {

class QuietReport : public CtlReport {
 public:
  void LineNotUnderstood(int, std::string_view) override {}
  void FileError(int) override {}
  void AreaStored(int, int) override {}
};

}  // namespace qv
