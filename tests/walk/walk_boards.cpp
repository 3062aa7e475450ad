// The three boards and the opening keys of the slots board.
#include "walk/walk_boards.h"

#include <filesystem>
#include <string_view>

#include "records/fields.h"
#include "shell/board_fixture.h"
#include "support/test_support.h"

namespace qv::walk {

namespace {

constexpr const char* kTypeLines[] = {"Local", "EchoMail", "Matrix", "ConFerence"};
constexpr const char* kMsgFlags[] = {"Alias", "Anonymous", "Public Only", "Private Only", "Use Real Name",
                                     "No Real Name Kludge", "Read Only", "High Bit Allowed"};

// Areas of many kinds: each type, flags, a comma, code page 437 letters, and
// one area with two type lines.
std::string MsgArea(int n) {
  const std::string id = std::to_string(n);
  std::string a = "Area Area" + id + "\r\n";
  a += std::string("  ") + kTypeLines[n % 4] + " C:\\MSG\\A" + id + "\\\r\n";
  if (n == 5) a += "  EchoMail C:\\MSG\\A" + id + "\\\r\n";
  a += "  MsgInfo Info " + id + ", with a comma\r\n";
  a += "  MsgAccess Normal\r\n";
  if (n % 3 == 0) a += "  Origin The b\x84rger board\r\n";
  if (n % 2 == 0) a += "  Renum Days " + std::to_string(n * 3) + "\r\n";
  a += std::string("  ") + kMsgFlags[n % 8] + "\r\n";
  a += "  Type Squish\r\nEnd Area\r\n\r\n";
  return a;
}

std::string FileArea(int n) {
  const std::string id = std::to_string(n);
  std::string a = "Area Files" + id + "\r\n";
  a += "  Download C:\\FILES\\F" + id + "\\\r\n";
  a += "  FileInfo Files " + id + ", \x81" "ber alles\r\n";
  if (n % 2 == 0) a += "  Upload C:\\UPLOAD\\\r\n";
  if (n % 3 == 0) a += "  FileAccess Privil\x82ged\r\n";
  a += "End Area\r\n\r\n";
  return a;
}

// Short blocks, so 32,767 of them read quickly at every start.
std::string ShortMsgArea(int n) { return "Area M" + std::to_string(n) + "\r\nLocal C:\\M\\\r\nEnd Area\r\n"; }
std::string ShortFileArea(int n) { return "Area F" + std::to_string(n) + "\r\nDownload C:\\F\\\r\nEnd Area\r\n"; }

std::string Areas(int count, std::string (*area)(int)) {
  std::string out;
  for (int n = 1; n <= count; ++n) out += area(n);
  return out;
}

constexpr int kSlotsAreas = 20;
constexpr int kLaterAreas = 12;

constexpr const char* kLaterStyles[] = {"Squish Local Pub", "*.MSG Net Pvt", "Squish Echo Pub Pvt Alias",
                                        "Conf Pub HiBit Hidden", "Squish Loc Pvt Audit ReadOnly"};

// Later-form blocks: every third in a division (one nested), tabs and
// blanks, values longer than their fields, lines no field holds, comments
// inside blocks, an LF line among CR LF ones.
std::string LaterMsgArea(int n) {
  const std::string id = std::to_string(n);
  std::string a = "  MsgArea L" + id + "\r\n";
  a += "\tACS\tNormal\r\n";
  a += n % 2 ? "\tDesc\tArea " + id + " with a description longer than thirty\r\n" : "\tDesc Area " + id + "\r\n";
  if (n % 4 == 1) a += "\t% a comment in the block\r\n";
  a += std::string("\tStyle\t") + kLaterStyles[n % 5] + "\r\n";
  a += "\tPath\tspool/msgbase/a" + id + (n % 3 == 0 ? "/deep/down/where/no/field/reaches\n" : "\r\n");
  if (n % 3 == 1) a += "\tTag\tTAG" + id + "\r\n";
  if (n % 5 == 4) a += "\tOwner\tSysop\r\n";
  if (n % 4 == 2) a += "\tRenum Days 1200\r\n";
  if (n % 6 == 5) a += "\tFrobnicate " + id + "\r\n";
  a += "  End MsgArea\r\n";
  return a;
}

std::string LaterFileArea(int n) {
  const std::string id = std::to_string(n);
  std::string a = "FileArea F" + id + "\n";
  a += "    ACS     Normal\n";
  a += "    Desc    Files " + id + (n % 2 ? " with a description longer than thirty\n" : "\n");
  a += "    Download /var/max/files/f" + id + "\n";
  if (n % 3 == 0) a += "    Type    CD Hidden\n";
  if (n % 4 == 1) a += "    % uploads go elsewhere\n    Upload  /var/max/upload\n";
  a += "End FileArea\n";
  return a;
}

// The areas in divisions of three, the second division inside the first.
std::string LaterAreas(std::string (*area)(int), const char* div, const std::string& end) {
  std::string out = std::string("% The board's areas in the later form") + end + end;
  for (int n = 1; n <= kLaterAreas; ++n) {
    if (n == 4) out += std::string(div) + "DivisionBegin outer Normal . Outer areas" + end;
    if (n == 7) out += std::string(div) + "DivisionBegin inner Normal . Inner areas" + end;
    out += area(n);
    if (n == 9) out += std::string(div) + "DivisionEnd" + end + div + "DivisionEnd" + end + end;
  }
  return out;
}

// The fork's [[area]] tables: the shipped layout for most, and among them
// comments, literal strings, keys in another order, values longer than
// their fields, a character without a glyph, keys no field holds, CR LF.
std::string ForkMsgArea(int n) {
  const std::string id = std::to_string(n);
  std::string a = "[[area]]\r\n";
  if (n % 4 == 1) a += "# area " + id + ", kept as written\r\n";
  a += n % 3 ? "name = \"T" + id + "\"\r\n" : "name = 'T" + id + "'\r\n";
  a += n % 2 ? "description = \"Area " + id + " with a description longer than thirty\"\r\n"
             : "description = \"Area " + id + " \u00e9\u2603\"  # a snowman has no glyph\r\n";
  a += "acs = \"Normal\"\r\n";
  a += n >= 4 && n <= 9 ? "division = \"outer\"\r\n" : "division = \"\"\r\n";
  if (n % 3 == 1) a += "tag = \"TAG" + id + "\"\r\n";
  a += "path = \"data/msgbase/a" + id + (n % 3 == 0 ? "/deep/down/where/no/field/reaches" : "") + "\"\r\n";
  if (n % 5 == 4) a += "owner = \"Sysop\"\r\n";
  a += std::string("style = ") + (n % 2 ? "[\"Squish\", \"Local\", \"Pub\"]" : "[\"Net\", \"Pvt\", \"Email\"]") + "\r\n";
  if (n % 4 == 2) a += "renum_days = 1200\r\n";
  if (n % 6 == 5) a += "frobnicate = " + id + "\r\n";
  return a + "\r\n";
}

std::string ForkFileArea(int n) {
  const std::string id = std::to_string(n);
  std::string a = "\n[[area]]\nname = \"F" + id + "\"\n";
  a += "description = \"Files " + id + (n % 2 ? " with a description longer than thirty\"\n" : "\"\n");
  a += "acs = \"Normal\"\nmenu = \"\"\ndivision = \"\"\n";
  a += "download = \"data/files/f" + id + "\"\nupload = \"data/files/up\"\nfilelist = \"\"\nbarricade = \"\"\n";
  a += n % 3 == 0 ? "types = [\"CD\", \"Hidden\"]\n" : "types = []\n";
  return a;
}

std::string ForkAreas(std::string (*area)(int), bool divisions) {
  std::string out;
  for (int n = 1; n <= kLaterAreas; ++n) out += area(n);
  if (divisions) out += "[[division]]\r\nname = \"outer\"\r\nkey = \"outer\"\r\nacs = \"Normal\"\r\nlevel = 0\r\n";
  return out;
}

void WriteMaximus(const char* dir, const std::string& msgs, const std::string& files) {
  std::filesystem::create_directory(dir);
  test::WriteFile(std::filesystem::path(dir) / "msgarea.ctl", msgs);
  test::WriteFile(std::filesystem::path(dir) / "filearea.ctl", files);
}

void Type(std::vector<Key>& keys, std::string_view text) {
  for (unsigned char c : text) keys.push_back(Key::Char(c));
}

// In the browser on view: areas at these positions moved past the end.
void MoveOut(std::vector<Key>& keys) {
  for (const char* pos : {"1", "4", "9"}) {
    Type(keys, "j");
    Type(keys, pos);
    Type(keys, "\rmx99\r");  // x ends the paging of the move list
  }
  Type(keys, "\x1bn");  // leave without saving: the slots stay in the work file
}

}  // namespace

const char* BoardName(Board board) {
  switch (board) {
    case Board::Slots: return "slots";
    case Board::Full: return "full";
    case Board::Empty: return "empty";
    case Board::Later: return "later";
    case Board::Fork: return "fork";
  }
  return "?";
}

std::optional<Board> BoardNamed(const std::string& name) {
  for (Board b : kBoards)
    if (name == BoardName(b)) return b;
  return std::nullopt;
}

int AreasOf(Board board) {
  switch (board) {
    case Board::Slots: return kSlotsAreas;
    case Board::Full: return kMaxAreas;
    case Board::Empty: return 0;
    case Board::Later: return kLaterAreas;
    case Board::Fork: return kLaterAreas;
  }
  return 0;
}

void WriteBoard(Board board) {
  test::WriteMarkedImages();
  test::WriteFile("quorvel.cfg", test::ConfigText());
  switch (board) {
    case Board::Slots:
      WriteMaximus("max", Areas(kSlotsAreas, MsgArea), Areas(kSlotsAreas, FileArea));
      break;
    case Board::Full:
      WriteMaximus("max", Areas(kMaxAreas, ShortMsgArea), Areas(kMaxAreas, ShortFileArea));
      break;
    case Board::Empty:
      WriteMaximus("max", "% no areas yet\r\n", "");
      break;
    case Board::Later:
      WriteMaximus("max", LaterAreas(LaterMsgArea, "Msg", "\r\n"), LaterAreas(LaterFileArea, "File", "\n"));
      break;
    case Board::Fork:
      std::filesystem::create_directories("max/config/areas/msg");
      std::filesystem::create_directories("max/config/areas/file");
      test::WriteFile("max/config/areas/msg/areas.toml", ForkAreas(ForkMsgArea, true));
      test::WriteFile("max/config/areas/file/areas.toml", ForkAreas(ForkFileArea, false));
      break;
  }
  WriteMaximus("alt", Areas(2, MsgArea), Areas(1, FileArea));
}

std::vector<Key> OpeningKeys(Board board) {
  std::vector<Key> keys;
  if (board != Board::Slots) return keys;
  Type(keys, "x\r");  // past the title, into the message browser
  MoveOut(keys);
  keys.push_back(Key::Ext(kKeyDown));
  Type(keys, "\r");  // the file browser
  MoveOut(keys);
  return keys;
}

}  // namespace qv::walk
