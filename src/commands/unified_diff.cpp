// The line match (unique lines as anchors, a full match between them while
// small) and the hunks printed from it.
#include "commands/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qv {

namespace {

using Lines = std::vector<std::string_view>;

// Each line with its end.
Lines SplitLines(std::string_view text) {
  Lines out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

struct Pair {
  std::size_t a, b;
};

// Past this many cells the full match of a stretch costs more than a
// replacement of it is worth.
constexpr std::size_t kMostCells = std::size_t{1} << 22;

// A stretch this small is matched in full without looking for anchors:
// most stretches between two anchors of a control file are a line or two.
constexpr std::size_t kSmallCells = 4096;

class Matcher {
 public:
  Matcher(const Lines& a, const Lines& b) : a_(a), b_(b), ha_(Hashes(a)), hb_(Hashes(b)) {}
  std::vector<Pair> Run() {
    Match(0, a_.size(), 0, b_.size());
    return std::move(out_);
  }

 private:
  static std::vector<std::size_t> Hashes(const Lines& lines) {
    std::vector<std::size_t> h;
    h.reserve(lines.size());
    for (std::string_view l : lines) h.push_back(std::hash<std::string_view>{}(l));
    return h;
  }
  bool Same(std::size_t i, std::size_t j) const { return ha_[i] == hb_[j] && a_[i] == b_[j]; }

  // Pairs in order for a[a0, a1) against b[b0, b1).
  void Match(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
    std::size_t head = 0;
    while (a0 + head < a1 && b0 + head < b1 && Same(a0 + head, b0 + head)) ++head;
    for (std::size_t k = 0; k < head; ++k) out_.push_back({a0 + k, b0 + k});
    a0 += head, b0 += head;
    std::size_t tail = 0;
    while (a1 - tail > a0 && b1 - tail > b0 && Same(a1 - 1 - tail, b1 - 1 - tail)) ++tail;
    a1 -= tail, b1 -= tail;
    if (a0 < a1 && b0 < b1) {
      std::vector<Pair> anchors;
      if ((a1 - a0) * (b1 - b0) > kSmallCells) anchors = Anchors(a0, a1, b0, b1);
      if (anchors.empty()) {
        Full(a0, a1, b0, b1);
      } else {
        std::size_t pa = a0, pb = b0;
        for (const Pair& p : anchors) {
          Match(pa, p.a, pb, p.b);
          out_.push_back(p);
          pa = p.a + 1, pb = p.b + 1;
        }
        Match(pa, a1, pb, b1);
      }
    }
    for (std::size_t k = 0; k < tail; ++k) out_.push_back({a1 + k, b1 + k});
  }

  // The lines found once on each side, in the longest run that keeps the
  // order of both (patience sorting over their places in b).
  std::vector<Pair> Anchors(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) const {
    // Counted by hash in a table of open addressing: two lines of one hash
    // count as one line seen twice, which only makes neither an anchor.
    struct Seen {
      std::size_t hash = 0;
      std::uint32_t atB = 0;
      std::uint16_t inA = 0, inB = 0;  // counted up to 2: once is all that matters
    };
    std::size_t size = 16;
    while (size < 2 * ((a1 - a0) + (b1 - b0))) size *= 2;
    std::vector<Seen> table(size);
    auto slot = [&](std::size_t h) -> Seen& {
      for (std::size_t at = h & (size - 1);; at = (at + 1) & (size - 1))
        if ((table[at].inA == 0 && table[at].inB == 0) || table[at].hash == h) return table[at];
    };
    for (std::size_t i = a0; i < a1; ++i) {
      Seen& s = slot(ha_[i]);
      s.hash = ha_[i], s.inA = static_cast<std::uint16_t>(std::min(s.inA + 1, 2));
    }
    for (std::size_t j = b0; j < b1; ++j) {
      Seen& s = slot(hb_[j]);
      s.hash = hb_[j], s.inB = static_cast<std::uint16_t>(std::min(s.inB + 1, 2)), s.atB = static_cast<std::uint32_t>(j);
    }
    std::vector<Pair> unique;
    for (std::size_t i = a0; i < a1; ++i) {
      const Seen& s = slot(ha_[i]);
      if (s.inA == 1 && s.inB == 1 && a_[i] == b_[s.atB]) unique.push_back({i, s.atB});
    }
    // tops[k]: the index in unique of the smallest end of a run k + 1 long.
    std::vector<std::size_t> tops, back(unique.size(), SIZE_MAX);
    for (std::size_t u = 0; u < unique.size(); ++u) {
      auto at = std::lower_bound(tops.begin(), tops.end(), unique[u].b,
                                 [&](std::size_t t, std::size_t b) { return unique[t].b < b; });
      if (at != tops.begin()) back[u] = *(at - 1);
      if (at == tops.end()) tops.push_back(u);
      else *at = u;
    }
    std::vector<Pair> run;
    for (std::size_t u = tops.empty() ? SIZE_MAX : tops.back(); u != SIZE_MAX; u = back[u]) run.push_back(unique[u]);
    std::reverse(run.begin(), run.end());
    return run;
  }

  // The longest common run of lines, in full; a stretch too large for that
  // is replaced whole.
  void Full(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
    const std::size_t n = a1 - a0, m = b1 - b0;
    if (n * m > kMostCells) return;
    len_.assign((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return len_[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        at(i, j) = Same(a0 + i, b0 + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (Same(a0 + i, b0 + j)) {
        out_.push_back({a0 + i, b0 + j});
        ++i, ++j;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }

  const Lines& a_;
  const Lines& b_;
  const std::vector<std::size_t> ha_, hb_;
  std::vector<std::uint32_t> len_;  // the full match's table, kept for the next stretch
  std::vector<Pair> out_;
};

std::string_view WithoutEnd(std::string_view line, bool& cr) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  cr = !line.empty() && line.back() == '\r';
  if (cr) line.remove_suffix(1);
  return line;
}

// "3,7", "3" for one line, "2,0" (the line before) for none.
std::string Range(std::size_t first, std::size_t count) {
  if (count == 1) return std::to_string(first + 1);
  return std::to_string(count ? first + 1 : first) + "," + std::to_string(count);
}

constexpr std::size_t kContext = 3;

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name,
                        const ShowLine& show) {
  const Lines a = SplitLines(before), b = SplitLines(after);
  std::vector<Pair> same = Matcher(a, b).Run();
  same.push_back({a.size(), b.size()});  // a sentinel past both ends

  std::string out;
  auto line = [&](char mark, std::string_view l) {
    bool cr = false;
    out += mark;
    out += show(WithoutEnd(l, cr));
    // A CR LF file's diff keeps its CR, as patch needs it to apply.
    out += cr ? "\r\n" : "\n";
    if (l.empty() || l.back() != '\n') out += "\\ No newline at end of file\n";
  };
  // Walk the changes (the gaps between pairs); a hunk takes in every change
  // within twice the context of the one before.
  std::size_t k = 0, ca = 0, cb = 0;  // the next pair; where the walk stands
  while (true) {
    while (k < same.size() - 1 && same[k].a == ca && same[k].b == cb) ++k, ++ca, ++cb;
    if (k == same.size() - 1 && ca == a.size() && cb == b.size()) break;
    // A hunk opens: context before the first change, then changes and the
    // pairs between them while the next change is near.
    std::size_t ha = ca - std::min(ca, kContext), hb = cb - (ca - ha);
    std::string body;
    std::swap(out, body);
    for (std::size_t i = ha; i < ca; ++i) line(' ', a[i]);
    std::size_t ea = ca, eb = cb;
    while (true) {
      for (; ea < same[k].a; ++ea) line('-', a[ea]);
      for (; eb < same[k].b; ++eb) line('+', b[eb]);
      // The pairs that follow: how many before the next change.
      std::size_t run = 0;
      while (k + run < same.size() - 1 && same[k + run].a == ea + run && same[k + run].b == eb + run) ++run;
      bool last = k + run == same.size() - 1 && ea + run == a.size() && eb + run == b.size();
      if (last || run > 2 * kContext) {
        std::size_t keep = std::min(run, kContext);
        for (std::size_t i = 0; i < keep; ++i) line(' ', a[ea + i]);
        ea += keep, eb += keep;
        break;
      }
      for (std::size_t i = 0; i < run; ++i) line(' ', a[ea + i]);
      ea += run, eb += run, k += run;
    }
    std::swap(out, body);
    out += "@@ -" + Range(ha, ea - ha) + " +" + Range(hb, eb - hb) + " @@\n" + body;
    ca = ea, cb = eb;
    while (k < same.size() - 1 && same[k].a < ca) ++k;
  }
  if (out.empty()) return out;
  return "--- " + name + "\n+++ " + name + "\n" + out;
}

}  // namespace qv
