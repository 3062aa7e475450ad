// The text source of a screen image: reading it (with messages that name the
// line at fault) and writing it back from an image.
#include "screen_source.h"

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "base/cp437.h"

namespace qv::bsv {
namespace {

// Bytes 0 and 255 both look like a blank, so the source spells them with
// glyphs of their own to keep them apart from 32.
constexpr char32_t kNulGlyph = 0x2400;   // ␀
constexpr char32_t kNbspGlyph = 0x00A0;  // no-break space

// Encodes one code point as one to four UTF-8 bytes: the lead byte's high bits give the length,
// and each byte after it carries six bits. U+2400 becomes E2 90 80.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return s;
}

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

std::u32string DecodeLine(std::string_view s, int line) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // The negative test must come first, so that i + more is formed only from a real count. The
    // second test keeps s[i + k] inside the line when a sequence is cut short.
    if (more < 0 || i + more >= s.size()) throw SourceError(At(line) + "not valid UTF-8");
    // Keeps the lead byte's payload bits. For E2 90 80, more is 2, the mask is 0x7F >> 3 = 0x0F
    // and cp starts at 2; the loop then makes it 0x90 and 0x2400.
    char32_t cp = b & (more == 0 ? 0x7F : 0x7F >> (more + 1));
    for (int k = 1; k <= more; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) throw SourceError(At(line) + "not valid UTF-8");
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(cp);
    i += more + 1;
  }
  return out;
}

std::string Show(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  return "'" + Utf8(cp) + "' (" + hex + ")";
}

// Inverse of ByteGlyph. The two special glyphs are tested before the code page lookup; a negative
// result means no byte has this glyph, which ReadLayers reports with its column.
int GlyphByte(char32_t cp) {
  if (cp == kNulGlyph) return 0;
  if (cp == kNbspGlyph) return 255;
  return Cp437FromUnicode(cp);
}

std::string ByteGlyph(std::uint8_t b) {
  if (b == 0) return Utf8(kNulGlyph);
  if (b == 255) return Utf8(kNbspGlyph);
  return Cp437Glyph(b);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Accepts one or two plain digits up to max. Checking length and digits first means std::stoi
// cannot throw; a sign, an empty word or "100" gives no value.
std::optional<int> Number(const std::string& t, int max) {
  if (t.empty() || t.size() > 2 || t.find_first_not_of("0123456789") != std::string::npos) return {};
  int v = std::stoi(t);
  if (v > max) return {};
  return v;
}

// Pre: raw is not blank, which the SkipBlank calls in ReadHeaderAndLegend ensure. The first code
// point is the code, whatever its length in bytes, and the rest is split at blanks.
LegendEntry ParseLegendLine(std::string_view raw, int line) {
  std::string_view text = Trim(raw);
  LegendEntry e;
  std::u32string t = DecodeLine(text, line);
  e.code = t[0];
  if (e.code == '#' || e.code == '=' || e.code == '|')
    throw SourceError(At(line) + "'#', '=' and '|' cannot be colour codes");
  std::string rest(text.substr(Utf8(e.code).size()));
  // The comment is cut off before the words are read, so it may hold anything, further '#' signs
  // included.
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    e.comment = std::string(Trim(std::string_view(rest).substr(hash + 1)));
    rest.erase(hash);
  }
  std::istringstream in(rest);
  std::string eq, fg, on, bg, blink, extra;
  in >> eq >> fg >> on >> bg >> blink >> extra;
  auto f = Number(fg, 15);
  auto b = Number(bg, 7);
  // Words that are absent stay empty, so a short line fails here and gets the general message
  // before either number is judged.
  bool shapeOk = eq == "=" && on == "on" && (blink.empty() || blink == "blink") && extra.empty();
  if (!shapeOk) throw SourceError(At(line) + "a legend entry reads 'c = F on B' or 'c = F on B blink'");
  if (!f) throw SourceError(At(line) + "the foreground '" + fg + "' is not a colour 0 to 15");
  if (!b) throw SourceError(At(line) + "the background '" + bg + "' is not a colour 0 to 7");
  // Foreground in bits 0 to 3, background in bits 4 to 6, blink in bit 7: "14 on 1 blink" gives 14
  // + 16 + 128 = 158 (0x9E). LegendLine takes it apart the same way.
  e.attr = static_cast<std::uint8_t>(*f | (*b << 4) | (blink.empty() ? 0 : 0x80));
  return e;
}

// One row of a layer: '|', 80 code points, '|'.
std::u32string LayerRow(std::string_view raw, int line, const char* layer) {
  std::u32string cps = DecodeLine(raw, line);
  // The size test guards front() and back() on an empty row and stops a lone '|' from serving as
  // both bars. Bars inside the row are ordinary characters.
  if (cps.size() < 2 || cps.front() != '|' || cps.back() != '|')
    throw SourceError(At(line) + "a " + layer + " row is '|', 80 characters and '|'");
  if (cps.size() != kCols + 2)
    throw SourceError(At(line) + "this " + layer + " row has " + std::to_string(cps.size() - 2) +
                      " characters between the bars; it needs 80");
  return cps.substr(1, kCols);
}

class Reader {
 public:
  explicit Reader(std::string_view text) {
    std::size_t start = 0;
    // With <=, text that ends in LF yields one more, empty line, which is dropped after the loop;
    // empty text likewise ends up with no lines.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view l = text.substr(start, end - start);
      // Every CR: a CR the line kept could not be written back before its
      // LF, so a comment would not survive a decompile; and a file whose
      // endings were converted twice (CR CR LF) still reads.
      while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      lines_.emplace_back(l);
      start = end + 1;
    }
    if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
  }
  bool Done() const { return next_ >= lines_.size(); }
  // The 1-based number of the line Peek would return. Callers save it before Take, which moves on
  // to the next line.
  int Number() const { return static_cast<int>(next_) + 1; }
  // Pre for Peek and Take: not Done(). The views point into lines_, which does not change after
  // construction, so they stay valid as long as the Reader.
  std::string_view Peek() const { return lines_[next_]; }
  std::string_view Take() { return lines_[next_++]; }
  void SkipBlank() {
    while (!Done() && Trim(Peek()).empty()) ++next_;
  }
  void Expect(std::string_view word) {
    SkipBlank();
    if (Done()) throw SourceError("the source ends before the '" + std::string(word) + "' line");
    if (Trim(Peek()) != word)
      throw SourceError(At(Number()) + "expected the line '" + std::string(word) + "'");
    ++next_;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

void ReadHeaderAndLegend(Reader& in, Source& src) {
  while (!in.Done() && Trim(in.Peek()) != "legend") {
    std::string_view l = Trim(in.Peek());
    if (!l.empty() && l.front() != '#')
      throw SourceError(At(in.Number()) + "before 'legend' only comment lines ('#') may stand");
    // Takes the untrimmed line, so indentation and blank lines in the header are written back as
    // they were.
    src.header.emplace_back(in.Take());
  }
  in.Expect("legend");
  std::map<char32_t, int> seen;
  // Blank lines between entries are skipped and not stored, so FormatSource does not reproduce
  // them.
  for (in.SkipBlank(); !in.Done() && Trim(in.Peek()) != "text"; in.SkipBlank()) {
    int line = in.Number();
    LegendEntry e = ParseLegendLine(in.Take(), line);
    if (seen.count(e.code))
      throw SourceError(At(line) + "the code " + Show(e.code) + " is already given on line " +
                        std::to_string(seen[e.code]));
    seen[e.code] = line;
    src.legend.push_back(e);
  }
}

void ReadLayers(Reader& in, Source& src) {
  in.Expect("text");
  for (int r = 0; r < kRows; ++r) {
    // Rows are taken without skipping blank lines, so an empty line inside a layer is an error.
    // Testing for "colours" reports a short text layer by its row count instead of as a malformed
    // row.
    if (in.Done() || Trim(in.Peek()) == "colours")
      throw SourceError("the text layer has " + std::to_string(r) + " rows; it needs 25");
    int line = in.Number();
    std::u32string row = LayerRow(in.Take(), line, "text");
    for (int c = 0; c < kCols; ++c) {
      int b = GlyphByte(row[c]);
      if (b < 0)
        throw SourceError(At(line) + "column " + std::to_string(c + 1) + ": " + Show(row[c]) +
                          " is not a code page 437 glyph");
      src.image.ch[r * kCols + c] = static_cast<std::uint8_t>(b);
    }
  }
  in.Expect("colours");
  std::map<char32_t, std::uint8_t> attrOf;
  // Codes are unique here, since ReadHeaderAndLegend rejects repeats, so no entry overwrites
  // another.
  for (const LegendEntry& e : src.legend) attrOf[e.code] = e.attr;
  for (int r = 0; r < kRows; ++r) {
    if (in.Done()) throw SourceError("the colour layer has " + std::to_string(r) + " rows; it needs 25");
    int line = in.Number();
    std::u32string row = LayerRow(in.Take(), line, "colour");
    for (int c = 0; c < kCols; ++c) {
      auto it = attrOf.find(row[c]);
      if (it == attrOf.end())
        throw SourceError(At(line) + "column " + std::to_string(c + 1) + ": the colour code " +
                          Show(row[c]) + " is not in the legend");
      src.image.attr[r * kCols + c] = it->second;
    }
  }
  in.SkipBlank();
  if (!in.Done()) throw SourceError(At(in.Number()) + "nothing may follow the 25 rows of the colour layer");
}

// Codes handed out to attributes that have none: letters and digits first.
char32_t NextFreeCode(const std::map<char32_t, std::uint8_t>& used) {
  static const std::u32string kAscii =
      U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$%&*+-/:;<>?@^_~";
  for (char32_t c : kAscii)
    if (!used.count(c)) return c;
  for (char32_t c = 0xC0; c < 0x250; ++c)  // Latin letters: room for all 256 attributes
    if (!used.count(c)) return c;
  return 0;  // unreachable: there are more codes than attributes
}

std::string LegendLine(const LegendEntry& e) {
  std::string s = Utf8(e.code) + " = " + std::to_string(e.attr & 0x0F) + " on " + std::to_string((e.attr >> 4) & 7);
  if (e.attr & 0x80) s += " blink";
  if (!e.comment.empty()) s += "  # " + e.comment;
  return s;
}

}  // namespace

Source ParseSource(std::string_view text) {
  Reader in(text);
  Source src;
  ReadHeaderAndLegend(in, src);
  ReadLayers(in, src);
  return src;
}

// Attributes the legend lacks get codes first, because the legend is written before the layers
// that use it. Model entries stay in the output even if the image does not use them.
std::string FormatSource(const Image& image, const Source* model) {
  std::vector<std::string> header = model ? model->header
                                          : std::vector<std::string>{"# A screen image; screens/README.md describes the format."};
  std::vector<LegendEntry> legend = model ? model->legend : std::vector<LegendEntry>{};
  std::map<char32_t, std::uint8_t> used;
  std::map<std::uint8_t, char32_t> codeOf;
  for (const LegendEntry& e : legend) {
    // Every model code is marked as used, even one whose attribute already has a code, so
    // NextFreeCode cannot hand it out again.
    used[e.code] = e.attr;
    codeOf.emplace(e.attr, e.code);  // the first code given for an attribute wins
  }
  for (std::uint8_t a : image.attr) {
    if (codeOf.count(a)) continue;
    char32_t c = NextFreeCode(used);
    used[c] = a;
    codeOf[a] = c;
    legend.push_back({c, a, {}});
  }
  std::string out;
  for (const std::string& h : header) out += h + "\n";
  out += "legend\n";
  for (const LegendEntry& e : legend) out += LegendLine(e) + "\n";
  out += "text\n";
  for (int r = 0; r < kRows; ++r) {
    out += "|";
    for (int c = 0; c < kCols; ++c) out += ByteGlyph(image.ch[r * kCols + c]);
    out += "|\n";
  }
  out += "colours\n";
  for (int r = 0; r < kRows; ++r) {
    out += "|";
    // The loop over image.attr gave each attribute a code, so this lookup always finds one and
    // adds nothing to the map.
    for (int c = 0; c < kCols; ++c) out += Utf8(codeOf[image.attr[r * kCols + c]]);
    out += "|\n";
  }
  return out;
}

}  // namespace qv::bsv
