// UTF-8 from code page 437, JSON and CSV quoting, ASCII case folding.
#include "commands/output_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/cp437.h"

namespace qv {

namespace {

// Turns code page 437 bytes into UTF-8 and quotes text for JSON and CSV, beside small helpers for
// case, trimming and counts. No function keeps state, and TrimBlanksAndTabs alone returns a view
// into its input, which must outlive the result. JsonString expects UTF-8, so control-file bytes
// go through ShownText before it.
char UpperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string ShownText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char c : cp437) {
    if (c >= 0x20 && c < 0x7F) out.push_back(static_cast<char>(c));
    else out += Cp437Glyph(c);
  }
  return out;
}

std::string ShownLine(std::string_view line) {
  std::string out;
  for (std::size_t at = 0; at <= line.size();) {
    std::size_t tab = std::min(line.find('\t', at), line.size());
    out += ShownText(line.substr(at, tab - at));
    // The last piece has no tab after it: "a\tb" gives "a", a tab, then "b". A tab at the end
    // leaves an empty last piece.
    if (tab < line.size()) out += '\t';
    at = tab + 1;
  }
  return out;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::size_t n = Utf8Length(utf8, i);
    if (n == 0) {
      // One byte is replaced and reading resumes at the next, so valid text after a bad byte is
      // kept.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Indexed from 8, backspace: 10 gives "n", while 11 has no short form and becomes "u000b".
      // The backslash is added below for both.
      static constexpr const char* kShort[] = {"b", "t", "n", nullptr, "f", "r"};
      const char* s = c >= 8 && c <= 13 ? kShort[c - 8] : nullptr;
      char buf[8];
      std::snprintf(buf, sizeof buf, "u%04x", c);
      out += '\\';
      out += s ? s : buf;
    } else {
      out.append(utf8, i, n);
    }
    i += n;
  }
  return out + "\"";
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperOf(c);
  return out;
}

std::string_view TrimBlanksAndTabs(std::string_view text) {
  std::size_t b = text.find_first_not_of(" \t");
  // The empty view still points to the end of text, not to null.
  if (b == std::string_view::npos) return text.substr(text.size());
  std::size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

std::string Counted(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace qv
