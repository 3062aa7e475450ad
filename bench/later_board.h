// A large later-form msgarea.ctl for the benchmarks that read and save one.
#pragma once

#include <string>

namespace qv::bench {

// About 14 lines per area as the sample boards have them: comments inside
// and between blocks, tabs and blanks, a Style line, a division every 1,000
// areas.
inline std::string LaterMsgCtl(int areas) {
  std::string out = "% Message areas\n%\n\n";
  for (int i = 1; i <= areas; ++i) {
    std::string n = std::to_string(i);
    if (i % 1000 == 1) out += "MsgDivisionBegin d" + n + " Normal . Areas from " + n + " on\n\n";
    out += "% The area number " + n + "\n\nMsgArea " + n + "\n        % who may enter\n\tACS\tNormal\n"
           "        Desc    Message area number " + n + "\n        Style   Squish Echo Pub Pvt\n"
           "\tPath\tspool/msgbase/e" + n + "\n        Tag     AREA" + n +
           "\n\n        % keep a month\n        Renum Days 30\n        Renum Max  500\nEnd MsgArea\n\n";
    if (i % 1000 == 0 || i == areas) out += "MsgDivisionEnd\n\n";
  }
  return out;
}

}  // namespace qv::bench
