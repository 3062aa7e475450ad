// Two versions of a file as any bytes (split at the first NUL), diffed as
// `set` diffs a control file before its save, and the diff applied back.
//
// Held: the diff of two equal files is empty; otherwise its hunks, applied
// to the first file (every context and removed line checked against it),
// give the second byte for byte, line ends and a last line without one
// included; their line counts are the ones the headers give.
#include <cstdlib>
#include <string>
#include <string_view>

#include "commands/unified_diff.h"
#include "fuzz_support.h"

namespace {

std::string Same(std::string_view l) { return std::string(l); }

// The diff's lines, each without its LF (a CR LF file's keep their CR).
std::vector<std::string_view> DiffLines(std::string_view diff) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < diff.size();) {
    std::size_t end = diff.find('\n', at);
    QV_FUZZ_CHECK(end != std::string_view::npos, "every diff line ends");
    out.push_back(diff.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::vector<std::string_view> FileLines(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

long Number(std::string_view& s) {
  std::size_t n = 0;
  long v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') v = v * 10 + (s[n++] - '0');
  QV_FUZZ_CHECK(n > 0, "a number in a hunk header");
  s.remove_prefix(n);
  return v;
}

// "-3,7" or "-3": the start and the count.
void Range(std::string_view& s, char sign, long& start, long& count) {
  QV_FUZZ_CHECK(!s.empty() && s[0] == sign, "a range of the hunk header");
  s.remove_prefix(1);
  start = Number(s);
  count = 1;
  if (!s.empty() && s[0] == ',') {
    s.remove_prefix(1);
    count = Number(s);
  }
}

std::string Apply(std::string_view before, std::string_view diff) {
  std::vector<std::string_view> lines = DiffLines(diff), old = FileLines(before);
  QV_FUZZ_CHECK(lines.size() >= 3 && lines[0] == "--- f" && lines[1] == "+++ f", "the file's names lead");
  std::string out;
  std::size_t used = 0;  // lines of the old file taken
  for (std::size_t i = 2; i < lines.size();) {
    std::string_view h = lines[i++];
    QV_FUZZ_CHECK(h.starts_with("@@ "), "a hunk header");
    h.remove_prefix(3);
    long a, b, c, d;
    Range(h, '-', a, b);
    QV_FUZZ_CHECK(!h.empty() && h[0] == ' ', "the two ranges");
    h.remove_prefix(1);
    Range(h, '+', c, d);
    QV_FUZZ_CHECK(h == " @@", "the header's end");
    std::size_t first = static_cast<std::size_t>(b == 0 ? a : a - 1);
    QV_FUZZ_CHECK(first >= used && first <= old.size(), "hunks in order, inside the file");
    for (; used < first; ++used) out += old[used];
    long takenOld = 0, madeNew = 0;
    char last = 0;  // the mark of the line before
    while (i < lines.size() && !lines[i].starts_with("@@ ")) {
      std::string_view l = lines[i++];
      QV_FUZZ_CHECK(!l.empty(), "a hunk line has its mark");
      if (l == "\\ No newline at end of file") {
        QV_FUZZ_CHECK(last != 0, "the mark follows a line");
        // A removed line's end is the old file's alone.
        if (last != '-') {
          QV_FUZZ_CHECK(!out.empty() && out.back() == '\n', "the new line had its end");
          out.pop_back();
        }
        last = 0;
        continue;
      }
      last = l[0];
      std::string text = std::string(l.substr(1)) + "\n";
      if (l[0] == ' ' || l[0] == '-') {
        QV_FUZZ_CHECK(used < old.size(), "a context or removed line inside the file");
        std::string_view was = old[used++];
        std::string whole = was.ends_with('\n') ? text : text.substr(0, text.size() - 1);
        // A last line without its end shows the mark next: compare with the end it lacks.
        QV_FUZZ_CHECK(text == std::string(was) || whole == std::string(was) || text == std::string(was) + "\n",
                      "the old line as the file has it");
        ++takenOld;
      }
      if (l[0] == ' ' || l[0] == '+') out += text, ++madeNew;
      QV_FUZZ_CHECK(l[0] == ' ' || l[0] == '-' || l[0] == '+', "a known mark");
    }
    QV_FUZZ_CHECK(takenOld == b && madeNew == d, "the header's counts");
  }
  for (; used < old.size(); ++used) out += old[used];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::size_t cut = in.find('\0');
  std::string_view before = in.substr(0, cut), after = cut == std::string_view::npos ? "" : in.substr(cut + 1);
  std::string diff = qv::UnifiedDiff(before, after, "f", Same);
  if (before == after) {
    QV_FUZZ_CHECK(diff.empty(), "no diff of equal files");
    return 0;
  }
  QV_FUZZ_CHECK(Apply(before, diff) == after, "the diff takes the old file to the new");
  return 0;
}
