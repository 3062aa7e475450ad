// A unified diff of two versions of a control file, made here rather than
// by an outside diff: what `set` shows before it writes, line for line the
// change its save makes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// How a line's bytes (its end taken off) are printed; a CR LF end is
// printed as CR LF.
using ShowLine = std::function<std::string(std::string_view)>;

// "--- name", "+++ name" and the hunks, three lines of context each, in the
// GNU layout ("@@ -3,7 +3,8 @@"); a last line without an end is followed by
// "\ No newline at end of file". Lines compare with their ends, so a line
// whose only change is its end shows as changed. Empty when the two are the
// same. Scattered changes over a large file stay cheap: lines found once
// in each version anchor the match, the rest between two anchors is
// matched in full while it is small and replaced as a whole otherwise.
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name,
                        const ShowLine& show);

}  // namespace qv
