// A list's divisions as the screens edit them, whatever the file's form:
// each with the division of the file it was read from (or none, for a new
// one), its own name, its parent, ACS, display file and description, and
// whether it was edited or removed. Each lossless form's codec fills it as
// it reads the file and writes it back as it saves; the earlier form has
// none. Plain data and the rules every form shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/later_document.h"

namespace qv {

struct AreaDivision {
  int source = -1;          // the file's division (an index into the document's divisions), -1 new
  std::string id{};         // how the file's areas name it: a whole name as read, or a key; "" for a new one
  std::string name{};       // its own name, the last part of its whole name
  std::string key{};        // where areas name it by a key (fork boards); equal to the name for a new one
  int parent = -1;          // an index into AreaDivisions::all; -1 the top level
  std::string acs{}, displayFile{}, description{};  // displayFile empty: the list the board builds itself
  bool edited = false;      // a value or the name changed since the read
  bool removed = false;
};

// What the form asks of its divisions, as its codec says.
struct DivisionRules {
  bool nests = false;          // one may stand inside another
  bool blanksInNames = false;  // a name may hold blanks
  bool acsRequired = false;    // a division line cannot do without its ACS
  bool keyed = false;          // areas name a division by a key of its own, not by its name
};

struct AreaDivisions {
  bool present = false;       // the form has divisions at all
  DivisionRules rules;
  std::vector<AreaDivision> all;  // the file's in its order, new ones after
  bool changed = false;       // anything created, edited or removed since the read
  bool renamed = false;       // a name changed: whole names as read no longer hold

  // The whole name: the parents' names and its own joined by periods.
  std::string Whole(int i) const;
  // The division (not removed) of that whole name; -1 for the top level or none.
  int FindWhole(std::string_view whole) const;
  // The division the file's areas name so ("" is the top level): -1 for none.
  int FindId(std::string_view id) const;
  // How a placed area's slot names division d (-1 the top level, ""):
  // by its key where areas name it so, else by its whole name.
  std::string Ref(int d) const;
  // The whole name now of the division the file named id: id itself
  // until a division is renamed.
  std::string Now(const std::string& id) const;
  // Division d is outer or stands inside it; everything is inside -1.
  bool Inside(int d, int outer) const;
  int Depth(int i) const;
  // The divisions not removed in tree order: each parent before its own,
  // those of one parent in the list's order.
  std::vector<int> Tree() const;
};

// Why name cannot be the name of a division under parent (self: the one
// renamed, -1 for a new one); empty when it can.
std::string DivisionNameProblem(const AreaDivisions& divs, std::string_view name, int parent, int self);

// A form's document with the model's division edits written in, read
// again; nullopt with problems (each with its line where one is meant)
// when that cannot be done losing nothing.
template <class Document>
struct StagedDivisions {
  std::vector<LaterProblem> problems;
  std::optional<Document> doc;
};

}  // namespace qv
