// Importing into a later-form msgarea.ctl: the places, paths and records of
// the new areas.
#include "commands/later_import.h"

#include <algorithm>
#include <cstring>

#include "ctl/ctl_lines.h"
#include "commands/output_text.h"
#include "ctl/later_tables.h"
#include "records/list_ops.h"

namespace qv {

namespace {

// The later form's limits of a name and a description.
std::size_t LimitOf(FieldRef field) { return later::LaterWordOf(LaterKind::Msg, field).limit; }

bool IsSep(char c) { return c == '/' || c == '\\'; }

// The value of the field's keyword line in block b, as written; "" for none.
std::string BlockValue(const LaterDocument& doc, const LaterBlock& b, FieldRef field) {
  const later::FormWords& form = later::WordsOf(doc.kind);
  // Lines are matched by the record offset their row maps to, not by keyword text. The first match
  // wins, so a keyword given twice yields its earlier value.
  for (const LaterValueLine& v : b.values)
    if (form.rows[v.row].field.offset == field.offset) return doc.bytes.substr(v.begin, v.size);
  return "";
}

std::string WholeName(const LaterDocument& doc, std::size_t b) {
  // Area "X" in division "A" becomes "A.X"; one outside any division keeps its bare name. The plan
  // compares these whole names.
  const std::string& division = LaterDivision(doc, b);
  std::string name = BlockValue(doc, doc.blocks[b], QV_MSG_FIELD(AreaName));
  return division.empty() ? name : division + "." + name;
}

// How a path is rooted: relative to the board, from the root, or on a drive.
enum class Root { Relative, Slash, Drive };
Root RootOf(std::string_view p) {
  // A second character of ':' is enough, so "C:mail" counts as Drive although no separator follows
  // the colon.
  if (p.size() >= 2 && p[1] == ':') return Root::Drive;
  return !p.empty() && IsSep(p[0]) ? Root::Slash : Root::Relative;
}

// The board's paths as most of its areas write them; first is the first
// area's path, empty when no area has one.
struct PathStyle {
  std::string first;
  char sep = '/';
  Root root = Root::Relative;
};

// Each area with a path votes once on the root and once for each kind of separator its path holds;
// areas without a path have no say.
PathStyle StyleOf(const LaterDocument& doc) {
  PathStyle style;
  int slashes = 0, backslashes = 0, roots[3] = {0, 0, 0};
  for (const LaterBlock& b : doc.blocks) {
    std::string path = BlockValue(doc, b, QV_MSG_FIELD(Path));
    if (path.empty()) continue;
    if (style.first.empty()) style.first = path;
    slashes += path.find('/') != std::string::npos;
    backslashes += path.find('\\') != std::string::npos;
    ++roots[static_cast<int>(RootOf(path))];
  }
  // A tie, or a board whose paths hold no separator, gives '/'.
  style.sep = backslashes > slashes ? '\\' : '/';
  // max_element returns the first of equal counts, so ties go to the earlier enumerator: roots of
  // {2, 2, 0} give Relative. The cast needs Root's values to stay 0, 1, 2 in step with the array.
  style.root = static_cast<Root>(std::max_element(roots, roots + 3) - roots);
  return style;
}

std::string InSeparator(std::string path, char sep) {
  for (char& c : path)
    if (IsSep(c)) c = sep;
  return path;
}

// Trailing separators go first, so "msgs/general/" gives "msgs" and not "msgs/general". A path
// without any separator gives "".
std::string DirOf(std::string path) {
  while (!path.empty() && IsSep(path.back())) path.pop_back();
  std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? "" : path.substr(0, at);
}

// The default Path when it is written as the board writes its paths, in
// the board's separator; else a base "new" beside the first area's, as
// --init makes the default of a later-form board, so that the new areas go
// beside the first one.
void NewAreasPath(const LaterDocument& doc, const MsgAreaRecord& rec, ImportPlace& place) {
  const std::string given(TrimTrailingBlanks(rec.Path.Get()));
  const PathStyle style = StyleOf(doc);
  if (style.first.empty() || given.empty() || RootOf(given) == style.root) {
    place.defaultPath = style.first.empty() ? given : InSeparator(given, style.sep);
    return;
  }
  std::string dir = DirOf(style.first);
  place.defaultPath = (dir.empty() ? "" : dir + style.sep) + "new";
  const char* how = style.root == Root::Relative ? "relative to the board" : style.root == Root::Slash ? "from the root"
                                                                                                       : "on a drive";
  place.pathNote = "the default Path " + ShownText(given) + " is not written as the board's paths are (" + how +
                   ", with " + style.sep + "): the new areas go beside the first area's, in " +
                   (dir.empty() ? std::string("the board's directory") : ShownText(dir + style.sep));
}

}  // namespace

std::string PlaceLaterImport(const LaterDocument& doc, const Config& cfg, const std::string* division,
                             ImportPlace& place) {
  for (std::size_t b = 0; b < doc.blocks.size(); ++b)
    place.board.push_back({static_cast<int>(b + 1), WholeName(doc, b), BlockValue(doc, doc.blocks[b], QV_MSG_FIELD(MsgName)),
                           BlockValue(doc, doc.blocks[b], QV_MSG_FIELD(Path))});
  place.after = static_cast<int>(doc.blocks.size());
  if (division) {
    auto d = std::find_if(doc.divisions.begin() + 1, doc.divisions.end(),
                          [&](const std::string& name) { return UpperAscii(name) == UpperAscii(*division); });
    if (d == doc.divisions.end()) {
      std::string names;
      for (std::size_t i = 1; i < doc.divisions.size(); ++i) names += (i > 1 ? ", " : "") + ShownText(doc.divisions[i]);
      return "has no division " + ShownText(*division) +
             (names.empty() ? std::string(" (it has none)") : " (its divisions: " + names + ")");
    }
    const auto index = static_cast<std::uint32_t>(d - doc.divisions.begin());
    place.after = 0;
    for (std::size_t b = 0; b < doc.blocks.size(); ++b)
      if (doc.blocks[b].division == index) place.after = static_cast<int>(b + 1);
    if (place.after == 0)
      return "has no area directly in its division " + ShownText(*d) +
             " for the new ones to follow: add one there first";
  }
  place.form.division = place.after > 0 ? LaterDivision(doc, static_cast<std::size_t>(place.after - 1)) : "";
  place.form.tagWidth = LimitOf(QV_MSG_FIELD(AreaName));
  place.form.tagLimit = "a MsgArea name";
  place.form.pathWidth = 0;
  place.form.nameWord = "its name";
  place.form.tagWord = "Tag";
  MsgAreaRecord defaults;
  std::memset(&defaults, ' ', sizeof defaults);
  ApplyMsgDefaults(cfg, defaults);
  NewAreasPath(doc, defaults, place);
  // Squish names a base, *.MSG a directory of its own.
  place.form.pathEnd = TrimTrailingBlanks(defaults.Type.Get()) == "*.MSG" ? ImportForm::PathEnd::Separator
                                                                          : ImportForm::PathEnd::None;
  place.form.wholeTagNames = true;
  return "";
}

std::vector<NewAreaLines> LaterNewBlocks(const LaterDocument& saved, int after, int count) {
  std::vector<NewAreaLines> out;
  for (int k = 0; k < count; ++k) {
    auto b = static_cast<std::size_t>(after + k);
    if (b >= saved.blocks.size()) break;
    const LaterBlock& block = saved.blocks[b];
    NewAreaLines nb{static_cast<int>(block.first + 1), {}};
    for (std::uint32_t i = block.first; i <= block.last; ++i) nb.lines.emplace_back(saved.Line(i));
    out.push_back(std::move(nb));
  }
  return out;
}

}  // namespace qv
