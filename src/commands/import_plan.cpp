// Deciding each echo of an import, and the paths of the new areas.
#include "commands/import_plan.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "commands/output_text.h"
#include "records/fields.h"
#include "records/msg_record.h"

namespace qv {

namespace {

constexpr std::size_t kDosNameLength = 8;
constexpr std::string_view kDosPunctuation = "!#$%&'()-@^_`{}~";

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Paths compared as DOS compares them: either separator, any case, with or
// without the final backslash.
std::string PathKey(std::string_view path) {
  std::string key = UpperAscii(path);
  for (char& c : key)
    if (c == '/') c = '\\';
  if (key.empty() || key.back() != '\\') key += '\\';
  return key;
}

bool HoldsControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Why a tag cannot be an area name; "" when it can. Blanks cannot be in it:
// they end it.
std::string TagFault(std::string_view tag, const ImportForm& form) {
  if (tag.empty()) return "no tag after the path";
  if (tag.size() > form.tagWidth)
    return "the tag is longer than the " + std::to_string(form.tagWidth) + " characters of " + form.tagLimit;
  if (HoldsControl(tag)) return "the tag holds a control character";
  // msgarea.ctl would take the quote as part of the name, and a blank as
  // its end.
  if (tag.find_first_of("\" \t") != std::string_view::npos)
    return "the tag holds a double quote or a blank, which no area name can";
  return "";
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

std::string CodePoint(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  return hex;
}

// "€ (U+20AC)"; the character itself is printable, never a control.
std::string CharacterName(char32_t cp) {
  std::string utf8;
  if (cp < 0x800) {
    utf8 += static_cast<char>(0xC0 | (cp >> 6));
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (cp >> 12));
    utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (cp >> 18));
    utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return utf8 + " (" + CodePoint(cp) + ")";
}

struct Planner {
  explicit Planner(const ImportForm& f) : form(f) {}
  const ImportForm& form;
  std::string base;  // the default Path's directory, with its final separator
  char sep = '\\';  // the default Path's own
  bool endsInSep = false;  // the default Path names a directory
  std::unordered_map<std::string, std::string> paths;  // PathKey of every path taken -> whose it is
  std::unordered_map<std::string, long> lastTried;     // digits and stem -> the last number tried
  std::map<std::string, std::string> tags;             // a name in capitals -> where it is already
  int room = 0;

  void Know(const std::string& name, std::string where) {
    if (!name.empty()) tags.emplace(UpperAscii(name), std::move(where));
  }

  bool Taken(const std::string& path) const { return paths.count(PathKey(path)) > 0; }

  // The first free name: the tag's, then with a number in its last places
  // (FIDONEW1 ... FIDONEW9, FIDONE10 ...). The numbers tried for a stem of a
  // length stay taken, so the next tag with that stem goes on from the last
  // one instead of from 1: each is tried once in the whole list. A whole
  // tag's name takes 2, 3, ... after it.
  std::string NewPath(const std::string& tag) {
    const bool ends = form.pathEnd == ImportForm::PathEnd::Separator ||
                      (form.pathEnd == ImportForm::PathEnd::AsTheDefault && endsInSep);
    const std::string end = ends ? std::string(1, sep) : "";
    if (form.wholeTagNames) {
      const std::string name = FileNameOf(tag);
      std::string path = base + name + end;
      for (long n = 2; Taken(path); ++n) path = base + name + std::to_string(n) + end;
      return path;
    }
    std::string name = DosNameOf(tag);
    std::string path = base + name + end;
    if (!Taken(path)) return path;
    for (std::size_t digits = 1, low = 1; digits <= kDosNameLength; ++digits, low *= 10) {
      std::string stem = name.substr(0, kDosNameLength - digits);
      long& n = lastTried[std::to_string(digits) + stem];
      if (n < static_cast<long>(low)) n = static_cast<long>(low);
      for (; n < static_cast<long>(low * 10); ++n) {
        path = base + stem + std::to_string(n) + end;
        if (!Taken(path)) return path;
      }
    }
    return path;  // taken: 10^8 names cannot all be, with 32,767 areas at most
  }

  void Decide(ImportEntry& e, EchoListFormat format) {
    e.reason = TagFault(e.echo.tag, form);
    if (e.reason.empty() && !e.echo.tagNoGlyph.empty()) e.reason = "the tag holds " + NoGlyphText(e.echo.tagNoGlyph);
    if (!e.reason.empty()) return;
    const std::string whole = form.division.empty() ? e.echo.tag : form.division + "." + e.echo.tag;
    auto it = tags.find(UpperAscii(e.echo.tag));
    if (it == tags.end()) it = tags.find(UpperAscii(whole));
    if (it != tags.end()) {
      e.outcome = ImportOutcome::Present;
      e.reason = it->second;
      return;
    }
    // Told before a path is made: a full list skips the rest of a long one
    // without making names for it.
    if (!e.echo.pathNoGlyph.empty()) e.reason = "the path holds " + NoGlyphText(e.echo.pathNoGlyph);
    else if (room <= 0) e.reason = "the list is full (at most " + std::to_string(kMaxAreas) + " areas)";
    if (!e.reason.empty()) return;
    e.path = format == EchoListFormat::AreasBbs ? e.echo.path : NewPath(e.echo.tag);
    // It would reach the sysop's terminal from every later check and list.
    if (HoldsControl(e.path)) {
      e.reason = "the path holds a control character";
      return;
    }
    if (form.pathWidth && e.path.size() > form.pathWidth) {
      e.reason = "its path " + ShownText(e.path) + " is longer than the " + std::to_string(form.pathWidth) +
                 " characters of Path";
      return;
    }
    // Two areas in one place would share their message base.
    if (auto it = paths.find(PathKey(e.path)); it != paths.end()) {
      e.reason = "its path " + ShownText(e.path) + " is already " + it->second;
      return;
    }
    --room;
    e.outcome = ImportOutcome::Add;
    paths.emplace(PathKey(e.path), "the path of " + ShownText(e.echo.tag) + ", listed at line " + std::to_string(e.echo.line));
    Know(e.echo.tag, "listed before, at line " + std::to_string(e.echo.line));
    Know(whole, "listed before, at line " + std::to_string(e.echo.line));
  }
};

}  // namespace

int ImportPlan::Count(ImportOutcome o) const {
  int n = 0;
  for (const ImportEntry& e : entries) n += e.outcome == o;
  return n;
}

std::string DosNameOf(std::string_view tag) {
  std::string name;
  for (char c : UpperAscii(tag)) {
    if (name.size() == kDosNameLength) break;
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || kDosPunctuation.find(c) != std::string_view::npos;
    if (allowed) name += c;
  }
  return name.empty() ? "ECHO" : name;
}

bool UnixStylePath(std::string_view path) {
  return path.find('/') != std::string_view::npos && path.find('\\') == std::string_view::npos &&
         !(path.size() >= 2 && path[1] == ':');
}

std::string FileNameOf(std::string_view tag) {
  std::string name(tag);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::string_view(" /\\:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  if (!name.empty() && name[0] == '.') name[0] = '_';
  return name.empty() ? "echo" : name;
}

std::string NoGlyphText(std::u32string_view chars) {
  std::string controls, others;
  int otherCount = 0;
  for (char32_t cp : chars) {
    if (IsControl(cp)) {
      controls += (controls.empty() ? "" : ", ") + CodePoint(cp);
    } else {
      others += (others.empty() ? "" : ", ") + CharacterName(cp);
      ++otherCount;
    }
  }
  if (!others.empty()) others += otherCount == 1 ? ", which has no code page 437 glyph" : ", which have no code page 437 glyph";
  if (!controls.empty()) controls = "a control character (" + controls + ")";
  return others + (others.empty() || controls.empty() ? "" : ", and ") + controls;
}

ImportPlan PlanImport(std::span<const Echo> echoes, EchoListFormat format, std::span<const BoardArea> board,
                      const std::string& defaultPath, int areaCount, const ImportForm& form) {
  Planner p(form);
  p.room = kMaxAreas - areaCount;
  // The editor's add makes the default Path a new area's own base; each
  // echo gets one of its own beside it.
  const std::size_t last = defaultPath.find_last_of("\\/");
  if (last != std::string::npos) p.sep = defaultPath[last];
  p.base = last == std::string::npos ? "" : defaultPath.substr(0, last + 1);
  p.endsInSep = !defaultPath.empty() && IsSep(defaultPath.back());
  for (const BoardArea& a : board) {
    if (!a.path.empty())
      p.paths.emplace(PathKey(a.path), "the Path of area " + std::to_string(a.position) + " (" + ShownText(a.areaName) + ")");
    std::string at = "area " + std::to_string(a.position) + " has it as ";
    p.Know(a.areaName, at + form.nameWord + " " + ShownText(a.areaName));
    p.Know(a.msgName, at + form.tagWord + " " + ShownText(a.msgName));
  }
  ImportPlan plan;
  for (const Echo& echo : echoes) {
    ImportEntry e;
    e.echo = echo;
    p.Decide(e, format);
    plan.entries.push_back(std::move(e));
  }
  return plan;
}

}  // namespace qv
