// The fork's TOML area files through the library: the only file that
// includes it. The tree it gives is walked once into the document, with
// every value's place in the bytes taken from the library's source regions.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include <toml++/toml.h>

#include "base/cp437.h"
#include "ctl/toml_form.h"
#include "records/field_table.h"

namespace qv {

// Reads TOML bytes through the library and flattens the result into a document of tables and
// entries that refer to the bytes by 32-bit offset. ParseTomlAreas first moves the bytes into the
// document, then parses them, and builds one Places index over them to turn the library's line and
// column into offsets. ReadTables takes the area and division arrays in turn, and ReadTable fills
// each table's entries and limits. Syntax errors are thrown, while a key of the wrong shape is
// noted in the document's problems, which make PlanTomlSave refuse to write.
TomlSyntaxError::TomlSyntaxError(std::string what, int l, int c, std::string file)
    : Failure("line " + std::to_string(l) + ", column " + std::to_string(c) + ": " + what, std::move(file)),
      line(l),
      column(c) {}

namespace {

// The library counts lines from 1 and columns in characters from 1.
class Places {
 public:
  // Keeps the offset where each line starts: "a\nb\n" gives 0, 2 and 4, the last being the end of
  // the bytes. The view is not a copy, so the bytes must outlive this object unchanged.
  explicit Places(std::string_view bytes) : bytes_(bytes) {
    starts_.push_back(0);
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1))
      starts_.push_back(static_cast<std::uint32_t>(i + 1));
  }
  std::uint32_t Offset(const toml::source_position& p) const {
    // A position with no line, or one past the last, becomes the end of the bytes rather than an
    // index out of range.
    if (p.line == 0 || p.line > starts_.size()) return static_cast<std::uint32_t>(bytes_.size());
    std::size_t at = starts_[p.line - 1];
    // Columns count characters, so a multi-byte one is stepped over whole: in "é = 1" the value at
    // column 5 lies at byte 5, not 4. The walk stops at the LF and so cannot run into the next
    // line.
    for (std::uint32_t c = 1; c < p.column && at < bytes_.size() && bytes_[at] != '\n'; ++c) {
      if (static_cast<unsigned char>(bytes_[at]) < 0x80) {
        ++at;
        continue;
      }
      std::size_t n = Utf8Length(bytes_, at);
      // A length of 0 still moves one byte on, so the walk advances.
      at += n ? n : 1;
    }
    return static_cast<std::uint32_t>(at);
  }
  // Past the end of the line that holds offset at (its LF included).
  std::uint32_t LineEndAfter(std::uint32_t at) const {
    std::size_t nl = bytes_.find('\n', at);
    return static_cast<std::uint32_t>(nl == std::string_view::npos ? bytes_.size() : nl + 1);
  }
  std::uint32_t LineStart(std::uint32_t line) const { return line >= 1 && line <= starts_.size() ? starts_[line - 1] : 0; }

 private:
  std::string_view bytes_;
  std::vector<std::uint32_t> starts_;
};

// What the records hold for a string: its code page 437 bytes, exact when
// every character has a glyph and none is a control the fields cannot hold.
void ToCp437(std::string_view utf8, TomlEntry& e) {
  // Most values are printable ASCII, which is the same bytes in code page 437.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    e.text.assign(utf8);
    e.exact = true;
    return;
  }
  // A character without a glyph is collected in missing, which makes the entry inexact; ReadTable
  // then keeps the UTF-8 beside this text.
  std::u32string missing;
  e.text = Cp437FromUtf8(utf8, '?', missing);
  e.exact = missing.empty() && std::none_of(e.text.begin(), e.text.end(), [](char c) {
              auto u = static_cast<unsigned char>(c);
              return u < 0x20 || u == 0x7F;
            });
}

TomlValueKind StringKind(std::string_view source) {
  // The triple quotes come first, because ''' also starts with ' and """ would fall through to
  // Basic.
  if (source.starts_with("\"\"\"")) return TomlValueKind::MultiBasic;
  if (source.starts_with("'''")) return TomlValueKind::MultiLiteral;
  if (source.starts_with("'")) return TomlValueKind::Literal;
  return TomlValueKind::Basic;
}

// A sub-table or an array of them opened by a header of its own ([area.x],
// [[area.x]]) rather than written on a key's line.
bool OwnHeader(const toml::node& v) {
  if (const toml::table* t = v.as_table()) return !t->is_inline();
  if (const toml::array* a = v.as_array())
    return a->is_array_of_tables() && !a->empty() && !a->front().as_table()->is_inline() &&
           a->source().begin.line != 0 && a->front().source().begin == a->source().begin;
  return false;
}

// The furthest end of any node below this one.
std::uint32_t FurthestEnd(const toml::node& n, const Places& at) {
  // A table's own region need not reach over what stands below it, so the children are asked as
  // well.
  std::uint32_t end = at.Offset(n.source().end);
  if (const toml::table* t = n.as_table())
    for (auto&& [k, v] : *t) end = std::max(end, FurthestEnd(v, at));
  else if (const toml::array* a = n.as_array())
    for (const toml::node& v : *a) end = std::max(end, FurthestEnd(v, at));
  return end;
}

// The row of the field table a key fills, -1 for none.
std::int8_t SpecOf(std::span<const FieldSpec> specs, std::string_view key) {
  // Only rows with a TOML key that are an opener or a keyword count; divisions pass no rows and
  // get -1 for every key.
  for (std::size_t i = 0; i < specs.size(); ++i)
    if (specs[i].toml && (specs[i].later == LaterWay::Opener || specs[i].later == LaterWay::Keyword) &&
        key == specs[i].toml)
      return static_cast<std::int8_t>(i);
  return -1;
}

TomlTable ReadTable(const toml::table& t, std::string_view bytes, const Places& at, std::span<const FieldSpec> specs) {
  TomlTable out;
  out.inlineTable = t.is_inline();
  out.line = t.source().begin.line;
  // A table with a header begins at the start of its line, so indentation before [[area]] moves or
  // goes with it; an inline one begins at its brace.
  out.begin = out.inlineTable ? at.Offset(t.source().begin) : at.LineStart(out.line);
  std::uint32_t headerEnd = out.inlineTable ? out.begin : at.LineEndAfter(out.begin);
  // With no keys yet, a new key would go straight after the header line.
  out.keysEnd = headerEnd;
  std::uint32_t end = out.inlineTable ? at.Offset(t.source().end) : headerEnd;
  // The library keeps a table's keys sorted; the document wants them as written.
  struct Pair {
    std::uint32_t begin;
    const toml::key* k;
    const toml::node* v;
  };
  std::vector<Pair> pairs;
  pairs.reserve(t.size());
  for (auto&& [k, v] : t) pairs.push_back({at.Offset(v.source().begin), &k, &v});
  // Value offsets give the order of the keys as well, since each value follows its own key.
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.begin < b.begin; });
  out.entries.reserve(pairs.size());
  for (const Pair& pair : pairs) {
    const toml::key& k = *pair.k;
    const toml::node& v = *pair.v;
    TomlEntry& e = out.entries.emplace_back();
    e.key = std::string(k.str());
    e.spec = SpecOf(specs, e.key);
    e.line = k.source().begin.line;
    e.valueBegin = pair.begin;
    e.valueEnd = at.Offset(v.source().end);
    // valueEnd is exclusive, so the search starts at the value's last byte; an empty region is
    // searched from where it stands.
    e.lineEnd = at.LineEndAfter(e.valueEnd > e.valueBegin ? e.valueEnd - 1 : e.valueEnd);
    std::string_view source = bytes.substr(e.valueBegin, e.valueEnd - e.valueBegin);
    if (const auto* s = v.as_string()) {
      e.kind = StringKind(source);
      ToCp437(s->get(), e);
      if (!e.exact) e.utf8 = s->get();
    } else if (const auto* i = v.as_integer()) {
      e.kind = TomlValueKind::Integer;
      // The text is the plain decimal number whatever the file's spelling: 1_000 reads as 1000,
      // while the offsets still cover 1_000.
      e.text = std::to_string(i->get());
    } else if (const toml::array* a = v.as_array(); a && !OwnHeader(v) &&
                                                    std::all_of(a->begin(), a->end(), [](const toml::node& w) {
                                                      return w.is_string();
                                                    })) {
      // An empty array lands here too, with no words, since it holds nothing that is not a string.
      e.kind = TomlValueKind::Array;
      for (const toml::node& w : *a) {
        e.words.push_back(w.as_string()->get());
        // The spans include the quotes, so WordEdits can replace a word with a newly quoted one.
        e.wordSpans.push_back({at.Offset(w.source().begin), at.Offset(w.source().end)});
      }
      // The words themselves stay UTF-8; only this joined text is converted, so ["Squish", "Pub"]
      // becomes "Squish Pub".
      std::string joined;
      for (const std::string& w : e.words) joined += (joined.empty() ? "" : " ") + w;
      ToCp437(joined, e);
    } else {
      // Other values, such as booleans, dates or mixed arrays, keep their source as text and are
      // always marked inexact.
      e.kind = TomlValueKind::Other;
      ToCp437(source, e);
      e.exact = false;
    }
    // Lines under a header of their own do not move keysEnd: a key inserted after [area.x] would
    // belong to that sub-table, not to the area.
    if (!OwnHeader(v) && !out.inlineTable) out.keysEnd = std::max(out.keysEnd, e.lineEnd);
    // The table's end does take in such sub-tables, so they are moved or removed together with
    // their area.
    end = std::max(end, OwnHeader(v) ? at.LineEndAfter(FurthestEnd(v, at) - 1) : e.lineEnd);
  }
  out.end = out.inlineTable ? end : std::max(end, headerEnd);
  return out;
}

void ReadTables(const toml::node* node, const char* key, std::vector<TomlTable>& out, TomlDocument& doc,
                const Places& at) {
  // A file without the key is no error: its list stays empty.
  if (!node) return;
  const toml::array* a = node->as_array();
  if (!a || !a->is_array_of_tables()) {
    doc.problems.push_back({static_cast<int>(node->source().begin.line),
                            std::string(key) + " is not an array of tables ([[" + key + "]])"});
    return;
  }
  // Only areas have fields; a division's keys fill none.
  const std::span<const FieldSpec> specs = std::string_view(key) != "area" ? std::span<const FieldSpec>()
                                           : doc.kind == LaterKind::Msg     ? kMsgFieldSpecs
                                                                            : kFileFieldSpecs;
  out.reserve(a->size());
  for (const toml::node& t : *a) out.push_back(ReadTable(*t.as_table(), doc.bytes, at, specs));
  auto byPlace = [](const TomlTable& x, const TomlTable& y) { return x.begin < y.begin; };
  // The tables must stand in file order, because PlanTomlSave copies the bytes in one forward pass
  // over them.
  if (!std::is_sorted(out.begin(), out.end(), byPlace)) std::sort(out.begin(), out.end(), byPlace);
}

bool BlankLine(std::string_view bytes, std::size_t at) {
  for (; at < bytes.size() && bytes[at] != '\n'; ++at)
    if (bytes[at] != ' ' && bytes[at] != '\t' && bytes[at] != '\r') return false;
  // The end of the bytes counts as a blank line here; ParseTomlAreas checks for it before calling.
  return true;
}

}  // namespace

std::string TomlSysPath(std::string_view bytes) {
  try {
    toml::table root = toml::parse(bytes, std::string_view("maximus.toml"));
    // A missing key or a value that is not a string gives no value here, so both fall through to
    // the empty result.
    if (std::optional<std::string> v = root["sys_path"].value<std::string>()) return *v;
  } catch (const toml::parse_error&) {
  }
  return {};
}

TomlDocument ParseTomlAreas(std::string bytes, LaterKind kind, const std::string& file) {
  // Offsets are stored in 32 bits, and the size itself serves as one, so this check must come
  // before any narrowing.
  if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) Fail("File too large", file);
  TomlDocument doc;
  doc.kind = kind;
  // Moved before parsing, so that every offset refers to the document's own copy.
  doc.bytes = std::move(bytes);
  toml::table root;
  try {
    root = toml::parse(std::string_view(doc.bytes), std::string_view(file));
  } catch (const toml::parse_error& e) {
    throw TomlSyntaxError(std::string(e.description()), static_cast<int>(e.source().begin.line),
                          static_cast<int>(e.source().begin.column), file);
  }
  const Places at(doc.bytes);
  ReadTables(root.get("area"), "area", doc.areas, doc, at);
  ReadTables(root.get("division"), "division", doc.divisions, doc, at);
  for (auto&& [k, v] : root)
    if (k.str() != "area" && k.str() != "division") doc.topKeys.emplace_back(k.str());
  // The first line end decides for the whole file; lines a save adds use it even where later ones
  // differ.
  if (std::size_t nl = doc.bytes.find('\n'); nl != std::string::npos && nl > 0 && doc.bytes[nl - 1] == '\r')
    doc.lineEnd = "\r\n";
  // Only the line after the first area is looked at, and it decides whether a save puts a blank
  // line between tables it inserts. When that area ends the file there is nothing to judge by, and
  // the default stays.
  if (!doc.areas.empty() && !doc.areas[0].inlineTable && doc.areas[0].end < doc.bytes.size())
    doc.blankBetween = BlankLine(doc.bytes, doc.areas[0].end);
  return doc;
}

}  // namespace qv
