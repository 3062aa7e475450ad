// What the walk did to a lossless list (the later form, a fork board's
// TOML) since its file was read or last saved, and what a save must then
// have kept: every area the walk did not edit, add, move or kill comes back
// with its whole name (division included) and its lines, byte for byte.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/area_lists.h"

namespace qv::walk {

class LaterTrack {
 public:
  // At every key wait, with the list and its records as the work file holds
  // them now (count records of size bytes each).
  template <class Record>
  void Observe(const AreaList<Record>& list, const std::vector<char>& records);

  // After a save of the file whose bytes were `before`: throws WalkFault
  // when an area left alone came back other than it was. The number of
  // areas held to it; -1 when the list was not the one read from `before`.
  int CheckSave(const std::string& before, const std::string& after, bool msg) const;
  // The same for a fork board's TOML file: each such area's table comes
  // back with the same full name and the same bytes.
  int CheckTomlSave(const std::string& before, const std::string& after, bool msg) const;

 private:
  template <class Doc, class Record>
  void Observe(const Doc& doc, const AreaList<Record>& list, const std::vector<char>& records);
  void Reorder(std::vector<int> now);

  std::string base_;          // the document the blocks are numbered in
  std::vector<int> order_;    // per live position: its block, -1 for a new area
  std::set<int> touched_;     // blocks edited or moved since
  std::vector<std::optional<std::string>> placed_;  // per live position: the division a placed area goes to
};

}  // namespace qv::walk
