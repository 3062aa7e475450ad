// The choice of keys: a table of weighted keys for every screen, and the
// texts, numbers and paths typed into the entries.
#include "walk/walk_keys.h"

#include <iterator>
#include <span>
#include <string_view>

namespace qv::walk {

namespace {

// A key, or one of the makers of a whole entry.
enum class Gen { None, Any, Text, Number, Path, Find };

// A weight counts only against the sum of its own table. When gen is not None the key is ignored
// and the maker supplies one or more keys instead.
struct Pick {
  int weight;
  Key key;
  Gen gen = Gen::None;
};

constexpr Pick C(int w, char c) { return {w, Key::Char(static_cast<std::uint8_t>(c))}; }
constexpr Pick E(int w, std::uint8_t code) { return {w, Key::Ext(code)}; }
constexpr Pick G(int w, Gen gen) { return {w, Key::Char(0), gen}; }

constexpr char kEnter = '\r', kEsc = '\x1b';

// Weighted so that a walk goes deep: Enter opens, Esc leaves seldom.
constexpr Pick kTitle[] = {G(1, Gen::Any)};
constexpr Pick kMainMenu[] = {C(10, kEnter), E(3, kKeyDown), C(1, 'P'), E(2, kKeyUp), C(1, 'H'), C(1, kEsc)};
constexpr Pick kMsgBrowser[] = {
    C(5, 'n'), C(1, 'N'), E(2, kKeyRight), C(3, 'p'), E(1, kKeyDown), E(1, kKeyLeft), C(8, kEnter),
    C(2, kEsc), C(2, 'A'), C(1, 'a'), E(1, kKeyF7), C(3, 'j'), C(1, 'J'), C(4, 'm'), C(1, 'Z'),
    C(1, 'z'), C(3, 'i'), C(3, 'k'), C(1, '/'), E(1, kKeyF5), C(1, 'F'), E(1, kKeyF3),
};
// The same on a lossless form's list, with the form's second page, the
// division key and its page, and the move before an area (a taken position
// asks).
constexpr Pick kLaterMsgBrowser[] = {
    C(5, 'n'), C(1, 'N'), E(2, kKeyRight), C(3, 'p'), E(1, kKeyDown), E(1, kKeyLeft), C(8, kEnter),
    C(2, kEsc), C(2, 'A'), C(1, 'a'), E(1, kKeyF7), C(3, 'j'), C(1, 'J'), C(4, 'm'), C(1, 'Z'),
    C(1, 'z'), C(3, 'i'), C(3, 'k'), C(1, '/'), E(1, kKeyF5), C(2, 'r'), C(1, 'F'), E(1, kKeyF3), C(2, 'd'),
};
constexpr Pick kMsgList[] = {C(3, ' '), C(1, 'x')};
constexpr Pick kMsgForm[] = {
    E(8, kKeyDown), C(1, 'P'), E(3, kKeyUp), C(1, 'H'), C(6, kEnter), C(2, kEsc), C(2, 'S'),
    C(1, 's'), E(1, kKeyDel), E(1, kKeyCtrlLeft), C(1, 'X'), E(1, kKeyShiftF5),
};
constexpr Pick kFileBrowser[] = {
    C(5, 'n'), E(2, kKeyRight), C(3, 'p'), E(1, kKeyDown), E(1, kKeyLeft), C(8, kEnter), C(2, kEsc),
    C(1, 'X'), C(1, 'x'), C(3, 'A'), C(3, 'j'), C(1, ' '), E(1, kKeyDel), C(1, 's'), C(4, 'm'),
    E(1, kKeyPgUp), C(3, 'i'), C(3, 'k'), C(1, '/'), C(1, '?'), C(1, 'F'), E(1, kKeyF3),
};
constexpr Pick kLaterFileBrowser[] = {
    C(5, 'n'), E(2, kKeyRight), C(3, 'p'), E(1, kKeyDown), E(1, kKeyLeft), C(8, kEnter), C(2, kEsc),
    C(1, 'X'), C(1, 'x'), C(3, 'A'), C(3, 'j'), C(1, ' '), E(1, kKeyDel), C(1, 's'), C(4, 'm'),
    E(1, kKeyPgUp), C(3, 'i'), C(3, 'k'), C(1, '/'), C(1, '?'), C(2, 'r'), C(1, 'F'), E(1, kKeyF3), C(2, 'd'),
};
constexpr Pick kLaterPage[] = {C(2, ' '), G(1, Gen::Any)};
// Choose, change, toggle, add and remove; now and then a key that leaves.
constexpr Pick kSecondPage[] = {E(5, kKeyDown), E(2, kKeyUp), C(1, 'P'), E(1, kKeyPgDn), E(1, kKeyPgUp), E(1, kKeyHome),
                                E(1, kKeyEnd), C(4, kEnter), C(3, ' '), E(2, kKeyIns), E(2, kKeyDel), C(1, 'S'),
                                C(2, kEsc), G(1, Gen::Any)};
// Mostly a number on the page or past it; Enter alone leaves or pages.
constexpr Pick kDivisionPage[] = {C(2, '1'), C(2, '2'), C(2, '3'), C(1, '9'), C(3, kEnter)};
constexpr Pick kFileForm[] = {
    E(6, kKeyDown), E(3, kKeyUp), C(10, kEnter), C(2, 'S'), C(1, 's'), E(1, kKeyDel), C(2, kEsc),
    C(1, 'X'), E(1, kKeyShiftF5),
};
constexpr Pick kMovePaging[] = {C(4, ' '), C(1, 'x'), C(1, kEsc), C(1, kEnter)};
constexpr Pick kNumberEntry[] = {G(1, Gen::Number)};
constexpr Pick kTextEntry[] = {G(1, Gen::Text)};
// A name, a tag or a part of one; Enter alone looks for the last again.
constexpr Pick kFindEntry[] = {G(4, Gen::Find), C(1, kEnter)};
constexpr Pick kTypeChoice[] = {E(3, kKeyLeft), E(3, kKeyRight), C(1, 'K'), C(1, 'M'), C(4, kEnter), C(1, kEsc)};
constexpr Pick kYesNo[] = {C(6, kEnter), E(2, kKeyLeft), E(2, kKeyRight), C(1, kEsc)};
constexpr Pick kSaveChanges[] = {C(5, 'y'), C(1, 'Y'), C(2, kEnter), C(2, 'n'), C(1, 'N'), C(1, kEsc)};
constexpr Pick kAnyKey[] = {G(1, Gen::Any)};
constexpr Pick kSetup[] = {E(3, kKeyDown), E(2, kKeyUp), C(8, kEnter), C(2, kEsc)};
constexpr Pick kSetupPath[] = {G(1, Gen::Path)};
constexpr Pick kEntry[] = {G(1, Gen::Number), G(1, Gen::Text)};
constexpr Pick kUnknown[] = {C(3, kEnter), C(3, kEsc), C(1, ' '), C(1, 'y'), C(1, 'n'), G(3, Gen::Any)};

// In the order of ScreenKind.
constexpr std::span<const Pick> kPicks[] = {
    kTitle, kMainMenu, kMsgBrowser, kMsgList, kMsgForm, kMsgForm, kFileBrowser, kFileForm, kFileForm,
    kMovePaging, kNumberEntry, kNumberEntry, kTextEntry, kTypeChoice, kYesNo, kYesNo, kSaveChanges,
    kAnyKey, kAnyKey, kSetup, kSetupPath, kEntry, kLaterMsgBrowser, kLaterFileBrowser, kLaterPage, kSecondPage, kDivisionPage, kFindEntry, kUnknown,
};
// Only the number of tables is checked, not their order. ChooseKeys uses the kind as the index, so
// a new kind needs its table at the same place as in ScreenKind.
static_assert(std::size(kPicks) == kScreenKinds, "keys for every kind of screen");

// Drawn before the table is looked at, on every kind of screen, so keys a table does not list are
// tried there too.
constexpr int kAnyKeyPercent = 20;

const Pick& Weighted(Rng& rng, std::span<const Pick> picks) {
  int total = 0;
  for (const Pick& p : picks) total += p.weight;
  // Walks the table, taking off each weight passed. In the main menu's table a draw of 12 is not
  // below Enter's 10, becomes 2, and is below the 3 of the Down key, which is returned.
  int at = rng.Below(total);
  for (const Pick& p : picks) {
    if (at < p.weight) return p;
    at -= p.weight;
  }
  // For a draw below the total the loop has already returned. The table must not be empty.
  return picks.back();
}

Key AnyKey(Rng& rng) {
  const std::vector<std::uint8_t>& ext = ExtendedCodes();
  // Characters come from all 256 values, control codes and zero included; the other draws take a
  // code from the list of extended keys, each equally likely.
  if (rng.Chance(70)) return Key::Char(static_cast<std::uint8_t>(rng.Below(256)));
  return Key::Ext(ext[static_cast<std::size_t>(rng.Below(static_cast<int>(ext.size())))]);
}

// A byte the entry keeps: blanks and everything printable, code page 437
// letters and graphics included.
char ShownByte(Rng& rng) {
  // Draws 32 to 254 and moves everything from 127 up by one, so 126 stays, 127 becomes 128 and 254
  // becomes 255: the value 127 is left out and no other is favoured.
  int b = 32 + rng.Below(255 - 32);
  return static_cast<char>(b >= 127 ? b + 1 : b);
}

// With high set, the bytes all lie from 128 to 255; otherwise they are what ShownByte gives.
std::string Bytes(Rng& rng, int n, bool high) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += high ? static_cast<char>(128 + rng.Below(128)) : ShownByte(rng);
  return s;
}

constexpr std::string_view kWords[] = {
    "General", "Fido chat", "Sysop", "C:\\MSG\\NEW\\", "Normal", "Squish", "*.MSG", "Echo",
    "Files", "Uploads", "Demo", "MENU",
};

std::string Word(Rng& rng) { return std::string(kWords[rng.Below(static_cast<int>(std::size(kWords)))]); }

std::string FieldText(Rng& rng) {
  switch (rng.Below(12)) {
    case 0: return "";
    case 1: return Word(rng) + " " + Word(rng);
    // The length is 31 to 60, or in a quarter of the draws 31 to 260.
    case 2: return Bytes(rng, 31 + rng.Below(rng.Chance(25) ? 230 : 30), false);  // longer than any field
    case 3: return Word(rng) + "," + Word(rng);              // asked again
    case 4: return "\"" + Word(rng) + ", " + Word(rng) + "\"";
    case 5: return "\"  " + Word(rng) + "\"";                // leading blanks kept by the quotes
    case 6: return "\"" + Word(rng);                         // no closing quote
    case 7: return "\"" + Word(rng) + "\" tail";             // asked again
    case 8: return "\"   \"";                                // blanks: clears the field
    case 9: return Bytes(rng, 1 + rng.Below(30), true);
    case 10: return "   " + Word(rng) + "   ";
    default: return std::to_string(rng.Below(1000));
  }
}

constexpr std::string_view kPaths[] = {
    "max\\", "MAX", "max/", "Max\\", "alt\\", "ALT", "alt/", "nowhere\\", "max\\sub\\", "",
    "\"max\"", "max,alt", "  alt  ", "m\x84x\\",
};

std::string PathText(Rng& rng) {
  if (rng.Chance(85)) return std::string(kPaths[rng.Below(static_cast<int>(std::size(kPaths)))]);
  std::string s;
  // The length is drawn once, in the loop's first part; in the condition it would be drawn anew
  // for each letter. It runs from 1 to 60.
  for (int i = 0, n = 1 + rng.Below(60); i < n; ++i) s += static_cast<char>('a' + rng.Below(26));
  return s;
}

constexpr Key kEditKeys[] = {
    Key::Ext(kKeyLeft), Key::Ext(kKeyRight), Key::Ext(kKeyHome), Key::Ext(kKeyEnd),
    Key::Char(kKeyBackspace), Key::Char(kKeyEsc), Key::Ext(kKeyDel),
};

// The text as keys and Enter; now and then with the cursor keys, a
// Backspace or an Esc (which empties the line) in between.
std::vector<Key> Typed(Rng& rng, const std::string& text) {
  std::vector<Key> keys;
  // Decided once for the whole text, so four texts in five arrive exactly as made. In the others
  // each character has a one in ten chance of an editing key before it, and what the entry ends up
  // holding may differ from the text.
  bool edits = rng.Chance(20);
  for (char c : text) {
    if (edits && rng.Chance(10)) keys.push_back(kEditKeys[rng.Below(static_cast<int>(std::size(kEditKeys)))]);
    keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  }
  // Sent for an empty text too, so the result always has at least one key.
  keys.push_back(Key::Char(kKeyEnter));
  return keys;
}

std::vector<Key> Generated(Rng& rng, Gen gen, const WalkView& view) {
  switch (gen) {
    case Gen::Any: return {AnyKey(rng)};
    case Gen::Text: return Typed(rng, FieldText(rng));
    case Gen::Number: return Typed(rng, NumberText(rng, std::max(view.msgCount, view.fileCount)));
    case Gen::Path: return Typed(rng, PathText(rng));
    case Gen::Find: return Typed(rng, rng.Chance(70) ? Word(rng) : FieldText(rng));
    case Gen::None: break;
  }
  return {};
}

}  // namespace

const std::vector<std::uint8_t>& ExtendedCodes() {
  // Built at the first call and kept for the rest of the program, so the reference stays good.
  static const std::vector<std::uint8_t> codes = [] {
    std::vector<std::uint8_t> c;
    // Adds n codes that follow one another, which is why F11 and F12, outside the run of F1 to
    // F10, are added by hand.
    auto range = [&](int from, int n) {
      for (int i = 0; i < n; ++i) c.push_back(static_cast<std::uint8_t>(from + i));
    };
    range(kKeyF1, 10);
    c.insert(c.end(), {kKeyF11, kKeyF12});
    range(kKeyShiftF1, 10);
    range(kKeyCtrlF1, 10);
    range(kKeyAltF1, 10);
    c.insert(c.end(), {kKeyHome, kKeyUp, kKeyPgUp, kKeyLeft, kKeyRight, kKeyEnd, kKeyDown, kKeyPgDn,
                       kKeyIns, kKeyDel, kKeyCtrlLeft, kKeyCtrlRight});
    range(kKeyAlt1, 10);
    range(16, 10);  // Alt+Q .. Alt+P
    range(30, 9);   // Alt+A .. Alt+L
    range(44, 7);   // Alt+Z .. Alt+M
    return c;
  }();
  return codes;
}

std::string NumberText(Rng& rng, int count) {
  static constexpr std::string_view kOdd[] = {
      "0", "-1", "-32768", "32767", "32768", "40000", "99999", "1e39", "1e-50", "2.5", "3.5",
      "1.49", "  7  ", "", "abc", "3,4", "+2", "-0", "1e3", ".5", "0.6", "1e",
  };
  switch (rng.Below(6)) {
    case 0:
    // For an empty list this gives 1, the first number that is out of range.
    case 1: return std::to_string(1 + rng.Below(count > 0 ? count : 1));
    // The edge of the list: for a count of 10 this gives 10, 11 or 12, the last area and two
    // numbers beyond it.
    case 2: return std::to_string(count + rng.Below(3));
    case 3: return std::to_string(1 + rng.Below(3));
    default: return std::string(kOdd[rng.Below(static_cast<int>(std::size(kOdd)))]);
  }
}

std::vector<Key> ChooseKeys(Rng& rng, ScreenKind kind, const WalkView& view) {
  // A random key is sent alone, even on an entry. The queue is then empty again, so the next wait
  // makes a new choice for whatever screen is showing.
  if (rng.Chance(kAnyKeyPercent)) return {AnyKey(rng)};
  const Pick& p = Weighted(rng, kPicks[static_cast<std::size_t>(kind)]);
  if (p.gen != Gen::None) return Generated(rng, p.gen, view);
  return {p.key};
}

}  // namespace qv::walk
