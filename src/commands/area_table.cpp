// The three forms of the area table.
#include "commands/area_table.h"

#include <string>
#include <vector>

#include "commands/board_files.h"
#include "commands/output_text.h"
#include "records/field_names.h"

namespace qv {

namespace {

// Prints the live slots of a message or file area list as rows. PrintAreaTable picks the list's
// field names and hands them to PrintAreas, which loads one record after another into the list's
// shared buffer and writes its row before the next load. TSV and CSV rows go through TableRow,
// JSON ones through JsonObject, which needs one value for each name, in the same order.
std::string JsonObject(std::span<const NamedField> names, int pos, const std::vector<std::string>& values) {
  std::string out = "{\"Position\": " + std::to_string(pos);
  for (std::size_t i = 0; i < names.size(); ++i)
    out += ", \"" + std::string(names[i].name) + "\": " + JsonString(values[i]);
  return out + "}";
}

template <class Record>
void PrintAreas(AreaList<Record>& list, std::span<const NamedField> names, ListFormat format, std::ostream& out) {
  if (format != ListFormat::Json) {
    std::vector<std::string> header{"Position"};
    for (const NamedField& f : names) header.push_back(f.name);
    out << TableRow(format, header);
  }
  const char* sep = "[\n  ";
  // Slots count from 1 and n is printed as the position, so a skipped slot leaves a gap: with slot
  // 2 empty, the rows read 1, 3.
  for (int n = 1; n <= list.count; ++n) {
    LoadRecord(list, n);
    const auto& rec = list.buffer;
    if (rec.AreaNum.Get() <= 0) continue;
    std::vector<std::string> values;
    for (const NamedField& f : names) values.push_back(ShownText(FieldText(rec, f)));
    if (format == ListFormat::Json) {
      out << sep << JsonObject(names, n, values);
      sep = ",\n  ";
    } else {
      values.insert(values.begin(), std::to_string(n));
      out << TableRow(format, values);
    }
  }
  // sep still starts with '[' when no object was written, so an empty list gives [] and stays
  // valid JSON.
  if (format == ListFormat::Json) out << (*sep == '[' ? "[]\n" : "\n]\n");
}

}  // namespace

std::string TableRow(ListFormat format, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += format == ListFormat::Csv ? "," : "\t";
    out += format == ListFormat::Csv ? CsvField(values[i]) : values[i];
  }
  return out + (format == ListFormat::Csv ? "\r\n" : "\n");
}

void PrintAreaTable(MsgAreaList& msgs, ListFormat format, std::ostream& out) {
  PrintAreas(msgs, MsgFieldNames(), format, out);
}

void PrintAreaTable(FileAreaList& files, ListFormat format, std::ostream& out) {
  PrintAreas(files, FileFieldNames(), format, out);
}

}  // namespace qv
