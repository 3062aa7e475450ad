// The board's message areas against the tosser's list: which echoes one side
// has and the other lacks, and where the two disagree on an echo's base.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <span>
#include <string>
#include <vector>

#include "tosser/tosser_list.h"

namespace qv {

// A live message area as the comparison needs it; its text in code page
// 437 as the control file holds it.
struct BoardEcho {
  std::string tag;    // Tag / MsgName, or the area's name where it has none
  std::string name;   // the area's name (in the later form with its division)
  // A later-form area without a tag in a division: its name there, which a
  // list may carry it by as well as by its whole name; "" otherwise.
  std::string alias;
  std::string path;   // as written
  std::string host;   // where the path lies on this machine; "" when not known
  Storage storage = Storage::Msg;
  bool echo = false;  // Style Echo / EchoMail
  bool net = false;   // Style Net / NetMail
  std::string description;
  std::string renumDays, renumMax;  // as written; "" for none
  int line = 0;       // its first line
  int tagLine = 0;    // the line of its tag, else its first
  int pathLine = 0;   // the line of its Path, else its first
  int styleLine = 0;  // the line of its storage (Style, Type), else its first
};

enum class TosserMismatch {
  NoArea,        // an echo of the list has no message area
  NotCarried,    // an EchoMail area whose tag the list lacks
  Path,          // one tag, two places
  Storage,       // one tag, two storages
  NotEcho,       // the list carries it as an echo, the area is no EchoMail area
  Passthrough,   // a passthrough echo with a message area: a note
  BoardTwice,    // two message areas at one place
  TosserTwice,   // two list areas at one place
  TagTwice,      // one tag twice in the list
  Purge,         // renumbered on the board and purged by the tosser, differently: a note
};

struct TosserMatch {
  TosserMismatch what;
  int board = -1;   // index into the board's areas, -1 for none
  int tosser = -1;  // index into TosserList::areas, -1 for none
  int other = -1;   // BoardTwice: the first area there; TosserTwice, TagTwice: the first list area
};

// Texts matched without regard to the case of ASCII letters, as tags and
// places are; each text is given once with a number, and the first number
// of a text is kept. Open addressing in one array: tens of thousands of
// areas look up in it without a node each.
class CaseBlindIndex {
 public:
  explicit CaseBlindIndex(std::size_t most);  // texts it takes at the most
  static std::uint64_t Hash(std::string_view text);
  // The number the text has already, or -1 when it is new and takes `value`.
  // The text must outlive the index unchanged.
  int Insert(std::string_view text, int value) { return Insert(text, Hash(text), value); }
  int Insert(std::string_view text, std::uint64_t hash, int value);
  int Find(std::string_view text) const { return Find(text, Hash(text)); }  // -1 for none
  int Find(std::string_view text, std::uint64_t hash) const;

 private:
  // A slot is small, so that the table stays in the cache: the hash's low
  // half and the entry, whose text is looked at only when the halves match.
  struct Slot {
    std::uint32_t hash = 0;
    std::int32_t entry = -1;
  };
  struct Entry {
    std::string_view text;
    int value;
  };
  std::size_t Probe(std::string_view text, std::uint64_t hash) const;
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
};

bool SameCaseBlind(std::string_view a, std::string_view b);

// The board's area of a tag, without regard to case; -1 for none. It
// points into the areas, which must outlive it unchanged.
class TagIndex {
 public:
  // By tag, then by alias.
  explicit TagIndex(std::span<const BoardEcho> board);
  int Find(std::string_view tag) const { return first_.Find(tag); }
  int Find(std::string_view tag, std::uint64_t hash) const { return first_.Find(tag, hash); }
  bool IsFirst(std::size_t area) const { return isFirst_[area]; }  // the first area of its tag

 private:
  CaseBlindIndex first_;
  std::vector<bool> isFirst_;
};

// A place in the form two places are compared in (without regard to
// case): separators '/', none at the
// end, "." and ".." parts gone.
std::string PlaceKey(std::string_view host);

// tosserHosts[i] is where area i of the list lies ("" when not known). In
// the order: the list's areas in list order, then the board's areas not
// carried, in board order, then the places shared on each side.
std::vector<TosserMatch> CompareWithTosser(std::span<const BoardEcho> board, const TosserList& list,
                                           std::span<const std::string> tosserHosts);

// The list's echo (or other area) of a tag, in list order; nullptr for none.
const TosserArea* TosserAreaOf(const TosserList& list, std::string_view tag);

// What a message area's form says of the tosser, in at most `width`
// characters (control characters as blanks, a longer text cut, its last
// character `more`): where the list carries the tag ("FIDO at /var/msg/fido
// (squish.cfg:12)"), that it passes it through, or for an echo area that
// the list lacks it; "" for an area the list lacks that is no echo area.
std::string TosserNote(const TosserList& list, std::string_view tag, bool echo, std::size_t width, char more);

}  // namespace qv
