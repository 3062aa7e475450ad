// Comparing the board with the tosser's list, tag by tag.
#include "tosser/tosser_compare.h"

#include <algorithm>
#include <cstdint>

namespace qv {

namespace {

// Matches the board's message areas with the tosser's list and reports each disagreement as
// indexes into the two. Tags and places are looked up in a case-blind hash table, which TagIndex
// fills with the board's tags and aliases; places are first brought to one comparable form.
// CompareWithTosser walks the list, filling the table of its tags, then uses that table to find
// board areas the list lacks, and last looks for shared places on each side. The tables hold
// views, so the areas and the comparable places must stay unchanged while they are in use.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Only a to z fold: bytes of 128 and up, such as accented letters in code page 437, must be equal
// as they stand.
bool SameCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Folds with the same Upper as SameCaseBlind, so texts that compare equal also hash equal.
// Changing one without the other would make Probe miss entries.
std::uint64_t CaseBlindIndex::Hash(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(Upper(c))) * 1099511628211ull;
  return h ^ (h >> 29);  // the table takes the low bits
}

// The slot count stays a power of two, which the mask in Probe needs: most = 10 gives 32 slots,
// most = 8 gives 16.
CaseBlindIndex::CaseBlindIndex(std::size_t most) {
  std::size_t n = 16;
  while (n < most * 2) n *= 2;  // at most half full
  slots_.resize(n);
  entries_.reserve(most);
}

// Returns the slot holding the text or, if there is none, the free slot where it belongs; the
// caller tells them apart by entry. The loop ends because a free slot is always left, and since
// nothing is removed, a free slot proves the text absent.
std::size_t CaseBlindIndex::Probe(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto half = static_cast<std::uint32_t>(hash);
  std::size_t at = static_cast<std::size_t>(hash) & mask;
  for (;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.entry < 0) return at;
    if (s.hash == half && SameCaseBlind(entries_[static_cast<std::size_t>(s.entry)].text, text)) return at;
  }
}

// The hash must be Hash(text), because growing places entries anew from their texts. Values should
// not be negative, or a found one would look like -1 for new.
int CaseBlindIndex::Insert(std::string_view text, std::uint64_t hash, int value) {
  std::size_t at = Probe(text, hash);
  if (slots_[at].entry >= 0) return entries_[static_cast<std::size_t>(slots_[at].entry)].value;
  // Counts the entry about to be added: with 16 slots the eighth text still fits, and the ninth
  // (18 > 16) doubles them to 32.
  if ((entries_.size() + 1) * 2 > slots_.size()) {
    // Kept at most half full, so that a probe always ends: twice the slots.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.entry >= 0) {
        // The slot keeps only half of the hash, so the whole is computed again from the text. The
        // entries are distinct, so the first free slot will do without comparing texts.
        std::size_t to = static_cast<std::size_t>(Hash(entries_[static_cast<std::size_t>(s.entry)].text)) & (slots_.size() - 1);
        while (slots_[to].entry >= 0) to = (to + 1) & (slots_.size() - 1);
        slots_[to] = s;
      }
    // The earlier position was found with the old mask and means nothing in the larger table.
    at = Probe(text, hash);
  }
  slots_[at] = {static_cast<std::uint32_t>(hash), static_cast<std::int32_t>(entries_.size())};
  entries_.push_back({text, value});
  return -1;
}

int CaseBlindIndex::Find(std::string_view text, std::uint64_t hash) const {
  const Slot& slot = slots_[Probe(text, hash)];
  return slot.entry < 0 ? -1 : entries_[static_cast<std::size_t>(slot.entry)].value;
}

// Room for a tag and an alias per area. Of the tags "FIDO" and "fido" only the first area is
// marked as first; an area with an empty tag is not marked.
TagIndex::TagIndex(std::span<const BoardEcho> board) : first_(board.size() * 2), isFirst_(board.size(), false) {
  for (std::size_t i = 0; i < board.size(); ++i)
    if (!board[i].tag.empty()) isFirst_[i] = first_.Insert(board[i].tag, static_cast<int>(i)) < 0;
  // After every tag: a name in a division never takes another area's tag.
  for (std::size_t i = 0; i < board.size(); ++i)
    if (!board[i].alias.empty()) first_.Insert(board[i].alias, static_cast<int>(i));
}

// True only where PlaceKey would change nothing. It may say false needlessly, as for "/a/.b",
// which merely costs the slower way.
bool PlaceIsPlain(std::string_view host) {
  if (host == "." || host == ".." || host.starts_with("./") || host.starts_with("../")) return false;
  if (host.size() > 1 && host.back() == '/') return false;
  for (std::size_t i = 0; i < host.size(); ++i) {
    if (host[i] == '\\') return false;
    if (host[i] == '/' && i + 1 < host.size() && (host[i + 1] == '/' || host[i + 1] == '.')) return false;
  }
  return true;
}

// Works on the text alone, without asking the file system: "/var/./msg/../fido/" becomes
// "/var/fido". A leading ".." stays in a relative place ("../a") and is dropped at the root
// ("/../a" gives "/a").
std::string PlaceKey(std::string_view host) {
  if (PlaceIsPlain(host)) return std::string(host);  // most come settled already
  std::vector<std::string_view> parts;
  bool rooted = !host.empty() && (host[0] == '/' || host[0] == '\\');
  std::size_t at = 0;
  while (at <= host.size()) {
    std::size_t end = host.find_first_of("/\\", at);
    if (end == std::string_view::npos) end = host.size();
    std::string_view part = host.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!rooted) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + std::string(parts[i]);
  return out;
}

const TosserArea* TosserAreaOf(const TosserList& list, std::string_view tag) {
  for (const TosserArea& a : list.areas)
    if (SameCaseBlind(a.tag, tag)) return &a;
  return nullptr;
}

std::string TosserNote(const TosserList& list, std::string_view tag, bool echo, std::size_t width, char more) {
  const TosserArea* a = tag.empty() ? nullptr : TosserAreaOf(list, tag);
  std::string text;
  if (a) {
    const std::string& name = list.files[a->file].name;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string at = name.substr(name.find_last_of("/\\") + 1) + ":" + std::to_string(a->line);
    text = "Tosser: " + std::string(tag) + (a->passthrough ? " passes through, no base" : " at " + a->path) +
           " (" + at + ")";
  } else if (echo) {
    std::string name = list.files.empty() ? std::string() : list.files[0].name;
    text = "Tosser: " + name.substr(name.find_last_of("/\\") + 1) + " has no echo " + std::string(tag);
  }
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  if (text.size() > width && width > 0) {
    // With width 10, nine characters stay and `more` is the tenth.
    text.resize(width - 1);
    text += more;
  }
  return text;
}

namespace {

// Each place in its compared form, made only where it differs from the
// place as given; views into either.
struct Places {
  // Sized once and never grown: moving the strings would leave the views in key dangling.
  std::vector<std::string> made;
  std::vector<std::string_view> key;
  template <class Host>
  Places(std::size_t n, Host host) : made(n), key(n) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& h = host(i);
      if (!PlaceIsPlain(h)) made[i] = PlaceKey(h);
      key[i] = made[i].empty() ? std::string_view(h) : std::string_view(made[i]);
    }
  }
};

}  // namespace

std::vector<TosserMatch> CompareWithTosser(std::span<const BoardEcho> board, const TosserList& list,
                                           std::span<const std::string> tosserHosts) {
  std::vector<TosserMatch> out;
  TagIndex byTag(board);
  int netArea = -1;
  for (std::size_t i = 0; i < board.size() && netArea < 0; ++i)
    if (board[i].net) netArea = static_cast<int>(i);
  static const std::string kNone;
  Places boardPlaces(board.size(), [&](std::size_t i) -> const std::string& { return board[i].host; });
  // The return type must be a reference: a copy would die after each step in Places and leave its
  // view dangling. Hence also the static empty string for a missing host.
  Places listPlaces(list.areas.size(), [&](std::size_t t) -> const std::string& {
    return t < tosserHosts.size() ? tosserHosts[t] : kNone;
  });
  auto same = SameCaseBlind;

  CaseBlindIndex listTags(list.areas.size());  // a tag: its first area
  for (std::size_t t = 0; t < list.areas.size(); ++t) {
    const TosserArea& a = list.areas[t];
    const int ti = static_cast<int>(t);
    const std::uint64_t hash = CaseBlindIndex::Hash(a.tag);
    // A repeated tag is reported against its first area and compared no further.
    if (int first = listTags.Insert(a.tag, hash, ti); first >= 0) {
      out.push_back({TosserMismatch::TagTwice, -1, ti, first});
      continue;
    }
    int b = byTag.Find(a.tag, hash);
    // A netmail area of the list whose tag the board lacks is compared with the board's first
    // netmail area.
    if (a.kind == TosserKind::Net && b < 0) b = netArea;
    if (b < 0) {
      if (a.kind == TosserKind::Echo && !a.passthrough) out.push_back({TosserMismatch::NoArea, -1, ti});
      continue;
    }
    if (a.passthrough) {
      out.push_back({TosserMismatch::Passthrough, b, ti});
      continue;
    }
    const auto bi = static_cast<std::size_t>(b);
    const BoardEcho& e = board[bi];
    if (a.kind == TosserKind::Echo && !e.echo) out.push_back({TosserMismatch::NotEcho, b, ti});
    std::string_view lp = listPlaces.key[t], bp = boardPlaces.key[bi];
    // A place not known on either side is no disagreement.
    if (!lp.empty() && !bp.empty() && !same(lp, bp)) out.push_back({TosserMismatch::Path, b, ti});
    if (e.storage != a.storage) out.push_back({TosserMismatch::Storage, b, ti});
    // Set in one place only is enough; set in both, they should agree.
    auto differ = [](const std::string& x, const std::string& y) { return !x.empty() && !y.empty() && x != y; };
    // Compared as text: "30" against "" agrees, "30" against "60" does not. Days and maximum both
    // differing still give one entry.
    if (differ(e.renumDays, a.purgeDays) || differ(e.renumMax, a.purgeMax))
      out.push_back({TosserMismatch::Purge, b, ti});
  }

  for (std::size_t i = 0; i < board.size(); ++i) {
    const BoardEcho& e = board[i];
    // IsFirst keeps a tag that several areas share from being reported more than once.
    if (e.echo && byTag.IsFirst(i) && listTags.Find(e.tag) < 0 && (e.alias.empty() || listTags.Find(e.alias) < 0))
      out.push_back({TosserMismatch::NotCarried, static_cast<int>(i), -1});
  }

  CaseBlindIndex boardSeen(board.size());
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (!board[i].echo || boardPlaces.key[i].empty()) continue;
    // Insert keeps the first number, so a third area at the same place is also reported against
    // the first.
    if (int first = boardSeen.Insert(boardPlaces.key[i], static_cast<int>(i)); first >= 0)
      out.push_back({TosserMismatch::BoardTwice, static_cast<int>(i), -1, first});
  }
  CaseBlindIndex listSeen(list.areas.size());
  for (std::size_t t = 0; t < list.areas.size(); ++t) {
    if (list.areas[t].passthrough || listPlaces.key[t].empty()) continue;
    int first = listSeen.Insert(listPlaces.key[t], static_cast<int>(t));
    // Two list areas of one tag at one place were already reported as TagTwice.
    if (first >= 0 && !same(list.areas[static_cast<std::size_t>(first)].tag, list.areas[t].tag))
      out.push_back({TosserMismatch::TosserTwice, -1, static_cast<int>(t), first});
  }
  return out;
}

}  // namespace qv
