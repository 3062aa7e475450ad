// The later-form reader's fast paths against plain twins, over every file
// the tests have: the fuzz corpus and its crash inputs, the sample boards,
// the board fixtures, and lines made to fall across every place in a chunk.
// The 64-byte scanner against its byte-at-a-time twin, the reader with
// either, the short copy against memcpy, the packed word tables against a
// search of their words.
#include "ctl/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "ctl/packed_words.h"
#include "later_board.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Input {
  std::string name;
  std::string bytes;
};

void AddFiles(std::vector<Input>& out, const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) out.push_back({p.string(), test::ReadFile(p)});
}

// Lines of every length from none to past two chunks, of words, blanks,
// tabs and lone CRs, so that each line end, each line start and each word
// falls on every byte of a chunk; CR LF and LF ends mixed, no last end.
std::string MadeLines() {
  std::mt19937 rng(23);
  const char pieces[] = {'a', 'Z', '%', ' ', '\t', '\r', 'x', ' ', '\x82', '\0'};
  std::string out;
  for (int round = 0; round < 3; ++round)
    for (std::size_t len = 0; len <= 140; ++len) {
      for (std::size_t i = 0; i < len; ++i) out += pieces[rng() % sizeof pieces];
      out += rng() % 3 == 0 ? "\r\n" : "\n";
    }
  out += "  last line without an end";
  return out;
}

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = [] {
    std::vector<Input> in;
    AddFiles(in, fs::path(QV_SOURCE_DIR) / "tests/fuzz/corpus");
    AddFiles(in, fs::path(QV_SOURCE_DIR) / "tests/fuzz/crashes");
    AddFiles(in, QV_REAL_SAMPLES);
    AddFiles(in, fs::path(QV_SOURCE_DIR) / "tests/commands/unix_board");
    AddFiles(in, fs::path(QV_SOURCE_DIR) / "demo/max");
    in.push_back({"kLaterMsgBoard", test::kLaterMsgBoard});
    in.push_back({"made lines", MadeLines()});
    in.push_back({"empty", ""});
    return in;
  }();
  return inputs;
}

TEST(ByteScan, TheInputsAreThere) {
  // A moved corpus must not leave the twins compared over nothing.
  std::size_t corpus = 0;
  for (const Input& in : Inputs()) corpus += in.name.find("fuzz/corpus/later_form") != std::string::npos;
  EXPECT_GT(corpus, 0u);
}

TEST(ByteScan, MasksMatchTheirTwinAtEveryOffset) {
  for (const Input& in : Inputs()) {
    const std::string& b = in.bytes;
    for (std::size_t at = 0; at + 64 <= b.size(); ++at) {
      scan::Bits64 fast = scan::ScanBits(b.data() + at), plain = scan::ScanBitsPlain(b.data() + at);
      ASSERT_EQ(fast.blank, plain.blank) << in.name << " at " << at;
      ASSERT_EQ(fast.lf, plain.lf) << in.name << " at " << at;
    }
  }
}

// What a scanner makes of the bytes, as one list: each line's end, then
// the word walk the reader makes through the line (past the blanks, to the
// word's end, and so on), then, when every is set, both answers at every
// position of the line.
template <class Scan>
std::vector<std::size_t> Trace(const std::string& bytes, bool every) {
  std::vector<std::size_t> out;
  Scan scan(bytes);
  std::size_t at = 0;
  auto line = [&](std::size_t begin, std::size_t end) {
    out.push_back(end);
    scan.StartLine(begin, end);
    for (std::size_t w = scan.Blanks(begin); w < end; w = scan.Blanks(w)) {
      out.push_back(w);
      w = scan.WordEnd(w);
      out.push_back(w);
    }
    if (every)
      for (std::size_t p = begin; p <= end; ++p) {
        out.push_back(scan.Blanks(p));
        out.push_back(scan.WordEnd(p));
      }
  };
  scan.EachLineEnd([&](std::size_t nl) {
    line(at, nl > at && bytes[nl - 1] == '\r' ? nl - 1 : nl);
    at = nl + 1;
  });
  // The last line, with no end, once the ends are all given.
  if (at < bytes.size()) line(at, bytes.size());
  return out;
}

TEST(ByteScan, LinesAndWordsMatchTheirTwin) {
  for (const Input& in : Inputs()) {
    // Each input again behind 1 to 63 line ends, which moves every line to
    // another place in its chunk and the file's tail to another length.
    for (std::size_t shift = 0; shift < 64; ++shift) {
      std::string bytes = std::string(shift, '\n') + in.bytes;
      const bool every = shift == 0;
      std::vector<std::size_t> fast = Trace<scan::FastScan>(bytes, every);
      std::vector<std::size_t> plain = Trace<scan::PlainScan>(bytes, every);
      auto diff = std::mismatch(fast.begin(), fast.end(), plain.begin(), plain.end());
      ASSERT_TRUE(diff.first == fast.end() && diff.second == plain.end())
          << in.name << " behind " << shift << " line ends: first difference at entry "
          << (diff.first - fast.begin());
    }
  }
}

// A document as text, a line for each thing it holds, so that two are
// compared to the first difference.
std::vector<std::string> Dump(const LaterDocument& d) {
  std::vector<std::string> out;
  auto add = [&](std::string s) { out.push_back(std::move(s)); };
  for (const LaterLine& l : d.lines) add("line " + std::to_string(l.begin) + "+" + std::to_string(l.size));
  for (const LaterBlock& b : d.blocks) {
    add("block " + std::to_string(b.first) + "-" + std::to_string(b.last) + (b.closed ? " closed" : " open") +
        " division " + std::to_string(b.division) + " style " + std::to_string(b.styleLine) + " type " +
        std::to_string(b.style.typeBegin) + "+" + std::to_string(b.style.typeSize) + " flags " +
        std::to_string(b.style.flags) + (b.style.pub ? " pub" : "") + (b.style.pvt ? " pvt" : ""));
    for (const LaterValueLine& v : b.values)
      add(" value row " + std::to_string(v.row) + " line " + std::to_string(v.line) + " at " +
          std::to_string(v.begin) + "+" + std::to_string(v.size));
    for (const LaterNote& n : b.notes) add(" note " + std::to_string(n.line) + " " + n.keyword + "|" + n.text);
  }
  for (const std::string& div : d.divisions) add("division " + div);
  for (const LaterProblem& p : d.problems) add("problem " + std::to_string(p.line) + " " + p.what);
  add("ends " + d.lineEnd + "|block indent " + d.blockIndent + "|field indent " + d.fieldIndent);
  return out;
}

TEST(ByteScan, EitherScannerReadsTheSameDocument) {
  for (const Input& in : Inputs())
    for (LaterKind kind : {LaterKind::Msg, LaterKind::File}) {
      std::vector<std::string> fast = Dump(ParseLaterForm(in.bytes, kind));
      std::vector<std::string> plain = Dump(ParseLaterFormPlain(in.bytes, kind));
      auto diff = std::mismatch(fast.begin(), fast.end(), plain.begin(), plain.end());
      ASSERT_TRUE(diff.first == fast.end() && diff.second == plain.end())
          << in.name << (kind == LaterKind::Msg ? " as msgarea.ctl: " : " as filearea.ctl: ")
          << (diff.first == fast.end() ? "(none)" : *diff.first) << " against "
          << (diff.second == plain.end() ? "(none)" : *diff.second);
    }
}

TEST(ByteScan, CopyShortCopiesAsMemcpy) {
  // Every length up to past the 16-byte loop, from every start in a word,
  // into a target whose bytes beyond the copy must stay.
  std::string from(160, '\0');
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<char>('!' + i % 90);
  for (std::size_t n = 0; n <= 100; ++n)
    for (std::size_t start = 0; start < 8; ++start) {
      std::string fast(120, '.'), plain(120, '.');
      scan::CopyShort(fast.data() + 3, from.data() + start, n);
      std::memcpy(plain.data() + 3, from.data() + start, n);
      ASSERT_EQ(fast, plain) << n << " bytes from " << start;
    }
}

// The word lists the reader packs: each kind's first words, the second
// words that decide a line, the Style words.
std::vector<std::vector<std::string>> TableWords() {
  std::vector<std::vector<std::string>> lists;
  for (LaterKind kind : {LaterKind::Msg, LaterKind::File}) {
    const later::FormWords& form = later::WordsOf(kind);
    std::vector<std::string> first = {form.area, "End", form.divBegin, form.divEnd, "Include"}, second = {form.area};
    for (const later::KeywordRow& row : form.rows.subspan(1)) {
      first.emplace_back(row.word);
      if (row.alias) first.emplace_back(row.alias);
      if (row.sub) second.emplace_back(row.sub);
    }
    lists.push_back(std::move(first));
    lists.push_back(std::move(second));
  }
  lists.emplace_back();
  for (const later::StyleWord& s : later::StyleWords()) lists.back().emplace_back(s.word);
  return lists;
}

TEST(ByteScan, PackedWordsFindWhatASearchOfTheirWordsFinds) {
  for (const std::vector<std::string>& list : TableWords()) {
    // Each word once, as the reader's tables put them.
    std::vector<std::string> words;
    for (const std::string& w : list)
      if (std::none_of(words.begin(), words.end(), [&](const std::string& x) { return later::SameWord(x, w.c_str()); }))
        words.push_back(w);
    later::PackedWords<std::size_t> table;
    for (std::size_t i = 0; i < words.size(); ++i) table.Put(words[i].c_str(), i);
    auto search = [&](std::string_view w) -> std::size_t {
      for (std::size_t i = 0; i < words.size(); ++i)
        if (later::SameWord(w, words[i].c_str())) return i;
      return words.size();
    };
    auto check = [&](const std::string& where, const char* p, std::size_t n, std::size_t room) {
      const std::size_t* got = table.Look(p, n, room);
      ASSERT_EQ(got ? *got : words.size(), search(std::string_view(p, n)))
          << where << ": " << std::string_view(p, n) << " with room " << room << " in a table of " << words[0];
    };
    // The table's own words in every case (a word it cannot hold fails
    // here), then every word of every file, looked up in place as the
    // reader does and from a copy of just its bytes.
    for (const std::string& w : words) {
      std::string upper = w, lower = w;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const std::string& v : {w, upper, lower, w.substr(1), w + "s"}) check("table", v.data(), v.size(), v.size());
    }
    for (const Input& in : Inputs()) {
      const std::string& b = in.bytes;
      for (std::size_t at = 0; at < b.size();) {
        std::size_t end = at;
        while (end < b.size() && !later::IsBlank(b[end]) && b[end] != '\n') ++end;
        if (end > at) {
          check(in.name, b.data() + at, end - at, b.size() - at);
          std::string word = b.substr(at, end - at);
          check(in.name, word.data(), word.size(), word.size());
        }
        at = end + 1;
      }
    }
  }
}

}  // namespace
}  // namespace qv
