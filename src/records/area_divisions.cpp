// The divisions' model, as area_divisions.h tells.
#include "records/area_divisions.h"

#include <algorithm>

namespace qv {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string AreaDivisions::Whole(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= all.size()) return {};
  std::string out = all[static_cast<std::size_t>(i)].name;
  // A parent always comes first in all; the bound keeps a bad link from looping.
  for (int p = all[static_cast<std::size_t>(i)].parent, n = 0; p >= 0 && n < static_cast<int>(all.size());
       p = all[static_cast<std::size_t>(p)].parent, ++n)
    out = all[static_cast<std::size_t>(p)].name + "." + out;
  return out;
}

std::string AreaDivisions::Ref(int d) const {
  if (d < 0 || static_cast<std::size_t>(d) >= all.size()) return {};
  return rules.keyed ? all[static_cast<std::size_t>(d)].key : Whole(d);
}

int AreaDivisions::FindWhole(std::string_view whole) const {
  if (whole.empty()) return -1;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!all[i].removed && Whole(static_cast<int>(i)) == whole) return static_cast<int>(i);
  return -1;
}

int AreaDivisions::FindId(std::string_view id) const {
  if (id.empty()) return -1;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].id == id) return static_cast<int>(i);
  return -1;
}

std::string AreaDivisions::Now(const std::string& id) const {
  if (!renamed || id.empty()) return id;
  int d = FindId(id);
  if (d >= 0) return Whole(d);
  // One the model does not hold (a name the file gives with a period in
  // it, or none) is renamed with the division it stands in.
  for (std::size_t dot = id.rfind('.'); dot != std::string::npos && dot > 0; dot = id.rfind('.', dot - 1))
    if (int outer = FindId(std::string_view(id).substr(0, dot)); outer >= 0) return Whole(outer) + id.substr(dot);
  return id;
}

bool AreaDivisions::Inside(int d, int outer) const {
  if (outer < 0) return true;
  for (int n = 0; d >= 0 && n <= static_cast<int>(all.size()); d = all[static_cast<std::size_t>(d)].parent, ++n)
    if (d == outer) return true;
  return false;
}

int AreaDivisions::Depth(int i) const {
  int depth = 0;
  for (; i >= 0 && depth <= static_cast<int>(all.size()); i = all[static_cast<std::size_t>(i)].parent) ++depth;
  return depth;
}

std::vector<int> AreaDivisions::Tree() const {
  std::vector<int> out;
  // Depth first, children in the list's order.
  auto add = [&](auto&& self, int parent) -> void {
    for (std::size_t i = 0; i < all.size(); ++i)
      if (!all[i].removed && all[i].parent == parent && static_cast<int>(i) != parent) {
        out.push_back(static_cast<int>(i));
        if (out.size() <= all.size()) self(self, static_cast<int>(i));
      }
  };
  add(add, -1);
  return out;
}

std::string DivisionNameProblem(const AreaDivisions& divs, std::string_view name, int parent, int self) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return "A division needs a name.";
  if (name.front() == ' ' || name.back() == ' ') return "A name cannot start or end with a blank.";
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32) return "A name cannot hold a control character.";
    if (c == ' ' && !divs.rules.blanksInNames) return "No blank in a name: the file parts words so.";
    if (c == '.' && divs.rules.nests) return "No period in a name: it joins it to its parent.";
  }
  for (std::size_t i = 0; i < divs.all.size(); ++i) {
    const AreaDivision& d = divs.all[i];
    if (d.removed || static_cast<int>(i) == self) continue;
    // Where divisions do not nest, a name or key is unique in the file.
    // Case aside: a board may not tell them apart.
    bool sibling = !divs.rules.nests || d.parent == parent;
    if (sibling && SameName(d.name, name)) return "A division of that name is there already.";
    const bool keyFromName = self < 0 || divs.all[static_cast<std::size_t>(self)].source < 0;
    if (!divs.rules.nests && keyFromName && SameName(d.key, name)) return "A division has that key already.";
  }
  return {};
}

}  // namespace qv
