// The message-area editor as data: its keys, its form, its texts and
// colours, and the small functions where it differs from the file areas.
#include "msgedit/msg_editor.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "areaedit/area_browser.h"
#include "areaedit/area_screens.h"
#include "areaedit/ctl_screens.h"
#include "areaedit/later_screens.h"
#include "console/screen_files.h"
#include "ctl/msgarea_ctl.h"
#include "files/dos_files.h"
#include "terminal/key.h"
#include "tosser/tosser_compare.h"

namespace qv {
namespace {

using Rec = MsgAreaRecord;

Then ListAndLeave(Browse<Rec>& b) {
  ListMsgAreas(b.ed);
  return Then::Leave;  // without the Save Changes prompt
}

// Key values, not keys: an extended key acts as the character sharing its
// value (see key.h), so the Down arrow steps back with "P", the Right arrow
// steps on with "M", the Left arrow steps back with "K", F5 is "?" and F7 is
// "A". The Up arrow and PgUp share "H" and "I", which do nothing; that is
// why move and insert answer only to lowercase "m" and "i".
constexpr BrowseKey<Rec> kMsgBrowserKeys[] = {
    {'N', browse::Next},          {'n', browse::Next},      {kKeyRight, browse::Next},     // Right is "M"
    {kKeyDown, browse::Previous}, {'p', browse::Previous},  {kKeyLeft, browse::Previous},  // Down is "P", Left "K"
    {kKeyEnter, browse::EditFields},
    {kKeyEsc, browse::Leave},
    {'A', browse::Append},        {'a', browse::Append},  // "A" is F7 too
    {'J', browse::Jump},          {'j', browse::Jump},
    {'m', browse::Move},
    {'Z', ListAndLeave},          {'z', ListAndLeave},
    {'i', browse::Insert},
    {'k', browse::Kill},
    {'/', browse::Help},          {kKeyF5, browse::Help},  // F5 is "?"
    {'r', browse::LaterLines},    // "R" is Ins
    {'F', browse::Find},          {'f', browse::Find},     // "/" is the help page's
    {kKeyF3, browse::FindAgain},  // F3 is "="
    {'d', browse::Division},      // "D" is F10
};

constexpr FieldRef kMsgFindFields[] = {QV_MSG_FIELD(AreaName), QV_MSG_FIELD(MsgName), QV_MSG_FIELD(MsgInfo)};

constexpr FieldKind kText = FieldKind::Text, kFlag = FieldKind::Flag;

// Labels end in a blank except Origin's, whose entry starts right after it.
constexpr FormRow kMsgForm[] = {
    {QV_MSG_FIELD(AreaName), 2, 14, "Area Name : ", 32, kText},
    {QV_MSG_FIELD(MsgInfo), 4, 23, "MsgInfo : ", 30, kText},
    {QV_MSG_FIELD(MsgAccess), 5, 23, "Message Access : ", 37, kText},
    {QV_MSG_FIELD(Type), 6, 23, "Type : ", 27, kText},
    {QV_MSG_FIELD(Local), 5, 54, nullptr, 0, FieldKind::Choice},  // the area type
    {QV_MSG_FIELD(Path), 7, 23, "Path/Filename : ", 36, kText},
    {QV_MSG_FIELD(MsgBarricade), 8, 23, "MsgBarricade : ", 35, kText},
    {QV_MSG_FIELD(MsgMenuName), 9, 23, "MsgMenuName : ", 34, kText},
    {QV_MSG_FIELD(Origin), 10, 23, "Origin :", 29, kText},
    {QV_MSG_FIELD(MsgName), 11, 23, "Msg Name : ", 31, kText},
    {QV_MSG_FIELD(MsgOverride), 12, 23, "MsgOverRide : ", 34, kText},
    {QV_MSG_FIELD(RenumDays), 13, 32, " Renumber Days : ", 37, kText},
    {QV_MSG_FIELD(RenumMax), 13, 60, "Renumber Max Messages : ", 44, kText},
    {QV_MSG_FIELD(Alias), 15, 32, nullptr, 0, kFlag},
    {QV_MSG_FIELD(PublicOnly), 15, 62, nullptr, 0, kFlag},
    {QV_MSG_FIELD(Anonymous), 16, 32, nullptr, 0, kFlag},
    {QV_MSG_FIELD(PrivateOnly), 16, 62, nullptr, 0, kFlag},
    {QV_MSG_FIELD(UseRealName), 17, 32, nullptr, 0, kFlag},
    {QV_MSG_FIELD(PublicAndPrivate), 17, 62, nullptr, 0, kFlag},
    {QV_MSG_FIELD(NoRealNameKludge), 18, 32, nullptr, 0, kFlag},
    {QV_MSG_FIELD(ReadOnly), 18, 62, nullptr, 0, kFlag},
    {QV_MSG_FIELD(HighBitAllowed), 20, 47, nullptr, 0, kFlag},
};

// The later form's names where the image's labels differ (see LaterLabel);
// Path, Origin, Renum and Alias are named alike.
constexpr LaterLabel kMsgLaterLabels[] = {
    {2, 2, 9, "MsgArea"},       {4, 3, 7, "Desc"},       {5, 3, 9, "ACS"},
    {6, 3, 4, "Style"},         {8, 3, 12, "Barricade"}, {9, 3, 11, "MenuName"},
    {11, 3, 7, "Tag"},          {12, 3, 11, "Override"},
    {15, 49, 11, "Pub alone", true},      {16, 21, 9, "Anon", true},
    {16, 48, 12, "Pvt alone", true},      {17, 17, 13, "RealName", true},
    {17, 42, 18, "Pub Pvt", true},        {18, 11, 19, "NoNameKludge", true},
    {18, 51, 9, "ReadOnly", true},        {20, 29, 16, "HiBit", true},
};

// Seventeen characters a block row; each flag lands in column 68.
constexpr ChoiceOption kAreaTypes[] = {
    {" Local ", 20, "   Local     (", QV_MSG_FIELD(Local)},
    {" NetMail ", 30, "   NetMail   (", QV_MSG_FIELD(Matrix)},
    {" EchoMail ", 42, "   EchoMail  (", QV_MSG_FIELD(EchoMail)},
    {" Conference ", 55, " Conference  (", QV_MSG_FIELD(Conference)},
};

void DrawMsgHeader(Console& con, int areaNum, int count) {
  BlankHeaderPlace(con);
  if (areaNum > 0) {
    PrintNumberedHeader(con, areaNum, count);
  } else {
    // Only AreaNum above 0 is a live area; anything else is shown as a slot.
    PrintText(con, "*** Deleted ***");
  }
}

void DrawMsgDefaultHeader(Console& con) {
  BlankHeaderPlace(con);
  PrintText(con, "    Default Record");
}

void PrintMsgMoveRow(Console& con, const Rec& rec, int row) {
  int areaNum = rec.AreaNum.Get();
  if (areaNum > 0) {
    PlaceCursor(con, row, 2);
    PrintNumber(con, areaNum, false);
    PrintAt(con, row, 16, rec.AreaName.Get());
    PrintAt(con, row, 49, rec.MsgInfo.Get());
  } else {
    // A number below 0 is no live area either; show it as a slot rather
    // than leave the previous page's row standing.
    for (int col : {3, 16, 49}) PrintAt(con, row, col, "Empty");
  }
}

// The board's tosser's list, found where the board keeps it and read again
// only when the board or the file changed: a form is drawn at every key.
const TosserList* BoardTosserList(const std::string& maximusPath) {
  static std::string board;  // the Maximus directory, absolute
  static std::optional<FoundTosserList> found;
  static struct stat read {};
  static TosserList list;
  std::error_code ec;
  std::string here = std::filesystem::absolute(HostPath(maximusPath.empty() ? "." : maximusPath), ec).string();
  struct stat now {};
  if (here != board || !found || ::stat(found->name.c_str(), &now) != 0) {
    board = here;
    found = FindTosserList(maximusPath);
    read = {};
    if (!found || ::stat(found->name.c_str(), &now) != 0) return nullptr;
  }
  if (now.st_ino != read.st_ino || now.st_dev != read.st_dev || now.st_size != read.st_size ||
      now.st_mtim.tv_sec != read.st_mtim.tv_sec || now.st_mtim.tv_nsec != read.st_mtim.tv_nsec) {
    read = now;
    list = ReadTosserList(found->format, found->name, ReadTosserFile);
  }
  return &list;
}

// On the bottom frame, right of its corner: whether the tosser carries the
// area's tag (MsgName, else its name), and where. The frame is drawn anew
// first, as the form is drawn over the last area's. Nothing without a list.
void DrawTosserNote(Console& con, const Config& cfg, const Rec& rec) {
  constexpr int kRow = 21, kFirst = 2, kLast = 79;  // between the corners
  const TosserList* list = BoardTosserList(cfg.MaximusPath);
  if (!list) return;
  SetColours(con, kCyan, kBlue);
  PrintAt(con, kRow, kFirst, std::string(kLast - kFirst + 1, '\xCD'));  // ═
  std::string tag(TrimTrailingBlanks(rec.MsgName.Get()));
  if (tag.empty()) tag = TrimTrailingBlanks(rec.AreaName.Get());
  // A blank each side, and one frame cell left before the corner.
  std::string note = TosserNote(*list, tag, rec.EchoMail.IsSet(), kLast - kFirst - 3, kMoreMark);
  if (!note.empty()) {
    SetColours(con, kLightCyan, kBlue);
    PrintAt(con, kRow, kFirst + 1, " " + note + " ");
  }
  SetColours(con, kYellow, kBlue);
}

}  // namespace

// Yellow on blue, the highlight yellow on red; the move page all yellow.
constinit const AreaKind<Rec> kMsgAreas = {
    .image = kMsgImage,
    .keys = kMsgBrowserKeys,
    .jump = {"Jump Where? 1 to", ":"},
    .afterKill = ShowPreviousAfterKill,
    .ctlStem = "msgarea",
    .saveCtl = WriteMsgAreaCtl,
    .form = {.image = kMsgEditImage,
             .rows = kMsgForm,
             .choice = kAreaTypes,
             .colours = {kYellow, kBlue},
             .highlight = {kYellow, kRed},
             .areaHeader = DrawMsgHeader,
             .defaultHeader = DrawMsgDefaultHeader,
             .laterLabels = kMsgLaterLabels,
             .labelFg = kWhite,
             .frameFg = kCyan,
             .titleFg = kLightCyan,
             .frameNote = DrawTosserNote},
    .move = {.image = kMsgMoveImage, .firstRowFg = kYellow, .whereCol = 45, .printRow = PrintMsgMoveRow},
    .findFields = kMsgFindFields,
};

}  // namespace qv
