// The first byte picks the kind (odd: message areas) and an edit; the rest
// is read as the fork's TOML area file.
//
// Held: any input either reads or is refused as no TOML, never a crash; a
// save with no change gives the same bytes; an edit of one area's value
// plans a file that the library reads back to the same areas with that
// value changed, every other table's text as it was; a kill and a new area
// at the top plan a file that reads back to the list as meant; a division
// renamed, one added and (now and then) one removed give a file whose area
// tables keep their text and whose division tables say what was meant.
#include <cstring>
#include <vector>

#include "ctl/toml_divisions.h"
#include "ctl/toml_form.h"
#include "fuzz_support.h"

namespace {

void HoldDivisions(const qv::TomlDocument& doc, const std::vector<qv::LaterSlot>& slots, std::uint8_t how) {
  qv::AreaDivisions divs = qv::TomlDivisionModel(doc);
  const bool renamed = !divs.all.empty();
  if (renamed) {
    divs.all[0].name = "Renamed \x82";
    divs.all[0].edited = divs.renamed = true;
  }
  divs.all.push_back(qv::AreaDivision{.name = "Added", .key = "Added", .acs = "Normal"});
  divs.changed = true;
  const bool removed = (how & 2) && divs.all.size() > 1;
  if (removed) divs.all[0].removed = true;
  qv::StagedToml staged = qv::StageTomlDivisions(doc, divs, slots, "areas.toml");
  if (!staged.doc) {
    for (const qv::LaterProblem& p : staged.problems) QV_FUZZ_CHECK(p.line >= 0 && !p.what.empty(), "a refusal says why");
    return;
  }
  const qv::TomlDocument& now = *staged.doc;
  QV_FUZZ_CHECK(now.areas.size() == doc.areas.size(), "division edits keep every area");
  // The file's last line may gain an end when a table follows it now.
  auto text = [](const qv::TomlDocument& d, const qv::TomlTable& t) {
    std::string_view v = std::string_view(d.bytes).substr(t.begin, t.end - t.begin);
    if (v.ends_with('\n')) v.remove_suffix(1);
    if (v.ends_with('\r')) v.remove_suffix(1);
    return v;
  };
  for (std::size_t a = 0; a < doc.areas.size() && a < now.areas.size(); ++a)
    if (!doc.areas[a].inlineTable)
      QV_FUZZ_CHECK(text(now, now.areas[a]) == text(doc, doc.areas[a]), "division edits keep every area table's text");
  const qv::TomlTable* added = now.Division("Added");
  QV_FUZZ_CHECK(added && added->Text("name") == "Added" && added->Text("acs") == "Normal", "a new division is its table");
  if (renamed && !removed)
    if (const qv::TomlTable* t = now.Division(divs.all[0].key))
      QV_FUZZ_CHECK(t->Text("name") == "Renamed \x82", "a renamed division keeps its key");
}

template <class Rec>
void Hold(const qv::TomlDocument& doc, std::uint8_t how) {
  std::vector<Rec> recs;
  std::vector<qv::LaterSlot> slots;
  for (std::size_t a = 0; a < doc.areas.size(); ++a) {
    recs.push_back(qv::TomlRecord<Rec>(doc, a));
    slots.push_back({static_cast<int>(a), qv::TomlLongValues<Rec>(doc, a)});
  }
  const qv::TomlAt<Rec> at = [&](std::size_t n) { return recs[n]; };
  qv::TomlSave same = qv::PlanTomlSave<Rec>(doc, slots, at, "areas.toml");
  if (same.problems.empty()) QV_FUZZ_CHECK(same.bytes == doc.bytes, "no change gives the same bytes");
  if (doc.problems.empty()) HoldDivisions(doc, slots, how);
  if (recs.empty() || !doc.problems.empty()) return;

  const std::size_t a = how % recs.size();
  recs[a].AreaName.Set("Fuzzed \x82 name");  // code page 437: written as UTF-8
  slots[a].whole.clear();
  slots[a].edited = true;
  qv::TomlSave edited = qv::PlanTomlSave<Rec>(doc, slots, at, "areas.toml");
  if (edited.problems.empty()) {
    QV_FUZZ_CHECK(edited.saved && edited.saved->areas.size() == recs.size(), "the edit keeps every area");
    QV_FUZZ_CHECK(qv::LaterValue(qv::TomlRecord<Rec>(*edited.saved, a).AreaName.Get()) == "Fuzzed \x82 name",
                  "the edited value reads back");
    for (std::size_t b = 0; b < recs.size(); ++b) {
      if (b == a || doc.areas[b].inlineTable) continue;
      const qv::TomlTable& was = doc.areas[b];
      const qv::TomlTable& now = edited.saved->areas[b];
      QV_FUZZ_CHECK(edited.bytes.substr(now.begin, now.end - now.begin) ==
                        doc.bytes.substr(was.begin, was.end - was.begin),
                    "every other table keeps its text");
    }
  }
  // Killed and added: the file read back holds the list as it now stands.
  recs.erase(recs.begin() + static_cast<long>(a));
  slots.erase(slots.begin() + static_cast<long>(a));
  Rec fresh;
  std::memset(static_cast<void*>(&fresh), ' ', sizeof fresh);
  fresh.AreaNum.Set(1);
  fresh.AreaName.Set("NEW");
  recs.insert(recs.begin(), fresh);
  slots.insert(slots.begin(), qv::LaterSlot{});
  qv::TomlSave moved = qv::PlanTomlSave<Rec>(doc, slots, at, "areas.toml");
  if (moved.problems.empty()) {
    QV_FUZZ_CHECK(moved.saved && moved.saved->areas.size() == recs.size(), "a kill and an add read back");
    qv::TomlDocument again = qv::ParseTomlAreas(moved.bytes, doc.kind, "areas.toml");
    QV_FUZZ_CHECK(again.areas.size() == recs.size(), "the saved bytes parse again");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool msg = data[0] & 1;
  qv::TomlDocument doc;
  try {
    doc = qv::ParseTomlAreas(std::string(qv::fuzz::Bytes(data + 1, size - 1)), msg ? qv::LaterKind::Msg : qv::LaterKind::File,
                             "areas.toml");
  } catch (const qv::TomlSyntaxError& e) {
    QV_FUZZ_CHECK(e.line >= 0 && !e.text.empty(), "a refusal says where and why");
    return 0;
  }
  if (msg) Hold<qv::MsgAreaRecord>(doc, data[0] >> 1);
  else Hold<qv::FileAreaRecord>(doc, data[0] >> 1);
  return 0;
}
