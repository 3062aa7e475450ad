// The later form's areas as a table.
#include "commands/later_list.h"

#include <string>
#include <vector>

#include "commands/output_text.h"
#include "ctl/later_tables.h"
#include "records/field_names.h"

namespace qv {

namespace {

using later::SameWord;

// A column of its own for a keyword no field holds: its first line's text
// goes there, words of it (Style, Type) joined by a blank.
struct OwnColumn {
  const char* name;
  // Compared with each note's keyword through SameWord; it can differ from the column's name, as
  // Style does under OtherStyle.
  const char* keyword;
  // True lets every matching note add to the column; false takes the first one and leaves repeats
  // to OtherLines.
  bool words;
};

// Header and RowOf both walk this array in order, so a new entry brings its heading and its value
// along together.
constexpr OwnColumn kMsgColumns[] = {
    {"Owner", "Owner", false}, {"AttachPath", "AttachPath", false}, {"OtherStyle", "Style", true}};
constexpr OwnColumn kFileColumns[] = {{"Type", "Type", true}};

// The position is not kept here, and others stays a list, because JSON prints it as an array while
// TSV and CSV need one joined cell.
struct AreaRow {
  std::vector<std::string> values;  // Division, the fields, the own columns
  std::vector<std::string> others;  // OtherLines
};

template <class Rec>
AreaRow RowOf(const LaterDocument& doc, std::size_t b, const Rec& rec, std::span<const NamedField> names,
              std::span<const OwnColumn> own) {
  AreaRow row;
  row.values.push_back(ShownText(LaterDivision(doc, b)));
  const LaterSlot slot{static_cast<int>(b), LaterLongValues(doc, b)};
  // A flag's text comes from the record alone; other fields also get the block's long values
  // through slot, since a value as written may be longer than its record field.
  for (const NamedField& f : names)
    row.values.push_back(ShownText(f.IsFlag() ? FieldText(rec, f) : FileValue(rec, slot, f.field)));
  std::vector<std::string> columns(own.size());
  // Kept apart from the column's text: a first line with an empty value still claims its column,
  // so a second one goes to others even though the column looks empty.
  std::vector<bool> taken(own.size(), false);
  for (const LaterNote& note : doc.blocks[b].notes) {
    // Stops at the first column that can still take the note. With two Owner lines, the first
    // stops at c = 0; the second finds Owner taken, matches nothing else and ends at own.size(),
    // which sends it to others.
    std::size_t c = 0;
    while (c < own.size() && !(SameWord(note.keyword, own[c].keyword) && (own[c].words || !taken[c]))) ++c;
    if (c == own.size()) {
      row.others.push_back(ShownText(note.keyword + (note.text.empty() ? "" : " " + note.text)));
      continue;
    }
    // Only a words column can already hold text here: two Style notes "A" and "B" give "A B".
    if (!columns[c].empty()) columns[c] += " ";
    columns[c] += note.text;
    taken[c] = true;
  }
  for (const std::string& c : columns) row.values.push_back(ShownText(c));
  return row;
}

std::vector<std::string> Header(std::span<const NamedField> names, std::span<const OwnColumn> own) {
  std::vector<std::string> h{"Position", "Division"};
  for (const NamedField& f : names) h.push_back(f.name);
  for (const OwnColumn& c : own) h.push_back(c.name);
  h.push_back("OtherLines");
  return h;
}

std::string Json(const std::vector<std::string>& header, std::size_t position, const AreaRow& row) {
  std::string out = "{\"" + header[0] + "\": " + std::to_string(position);
  // The values start at Division, so values[0] belongs to header[1]; header[0] is the position,
  // printed above as a bare number, and the last heading is left for the array.
  for (std::size_t i = 0; i < row.values.size(); ++i)
    out += ", \"" + header[i + 1] + "\": " + JsonString(row.values[i]);
  out += ", \"" + header.back() + "\": [";
  for (std::size_t i = 0; i < row.others.size(); ++i) out += (i ? ", " : "") + JsonString(row.others[i]);
  return out + "]}";
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " | ") + p;
  return out;
}

}  // namespace

void PrintLaterTable(const LaterDocument& doc, ListFormat format, std::ostream& out) {
  bool msg = doc.kind == LaterKind::Msg;
  std::span<const NamedField> names = msg ? MsgFieldNames() : FileFieldNames();
  std::span<const OwnColumn> own = msg ? std::span<const OwnColumn>(kMsgColumns) : kFileColumns;
  std::vector<std::string> header = Header(names, own);
  if (format != ListFormat::Json) out << TableRow(format, header);
  // Also records whether anything was printed: it still begins with '[' after the loop only when
  // there was no block, and then the whole output is "[]".
  const char* sep = "[\n  ";
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    AreaRow row = msg ? RowOf(doc, b, LaterMsgRecord(doc, b), names, own)
                      : RowOf(doc, b, LaterFileRecord(doc, b), names, own);
    if (format == ListFormat::Json) {
      out << sep << Json(header, b + 1, row);
      sep = ",\n  ";
      continue;
    }
    // Completes the row to the header's width: the position goes in front and the joined other
    // lines last, even when there are none.
    row.values.insert(row.values.begin(), std::to_string(b + 1));
    row.values.push_back(Joined(row.others));
    out << TableRow(format, row.values);
  }
  if (format == ListFormat::Json) out << (*sep == '[' ? "[]\n" : "\n]\n");
}

}  // namespace qv
