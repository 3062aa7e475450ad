// The file-area editor as data: its keys, its form, its texts and colours,
// and the small functions where it differs from the message areas.
#include "fileedit/file_editor.h"

#include <string>

#include "areaedit/area_browser.h"
#include "areaedit/area_screens.h"
#include "areaedit/ctl_screens.h"
#include "console/screen_files.h"
#include "ctl/filearea_ctl.h"
#include "terminal/key.h"

namespace qv {
namespace {

using Rec = FileAreaRecord;

// Key values are shared between letters and extended keys (see key.h),
// which is why Down steps back (it is "P"), PgUp inserts (it is "I"), Del
// shows the area again (it is "S") and F5 is "?". Kill and move answer only
// to lowercase: "K" and "M" are the Left and Right arrows, which step.
constexpr BrowseKey<Rec> kFileBrowserKeys[] = {
    {'N', browse::Next},           {'n', browse::Next},         {kKeyRight, browse::Next},
    {kKeyDown, browse::Previous},  {'p', browse::Previous},     {kKeyLeft, browse::Previous},
    {kKeyEnter, browse::EditFields},
    {kKeyEsc, browse::Leave},      {'X', browse::Leave},        {'x', browse::Leave},
    {'A', browse::Append},         {'a', browse::Append},
    {'J', browse::Jump},           {'j', browse::Jump},
    {kKeySpace, browse::ShowAgain}, {kKeyDel, browse::ShowAgain}, {'s', browse::ShowAgain},
    {'m', browse::Move},
    {kKeyPgUp, browse::Insert},    {'i', browse::Insert},
    {'k', browse::Kill},
    {'/', browse::Help},           {'?', browse::Help},
    {'r', browse::LaterLines},     // "R" is Ins
    {'F', browse::Find},           {'f', browse::Find},        // "/" is the help page's
    {kKeyF3, browse::FindAgain},   // F3 is "="
    {'d', browse::Division},      // "D" is F10
};

constexpr FieldRef kFileFindFields[] = {QV_FILE_FIELD(AreaName), QV_FILE_FIELD(FileInfo)};

constexpr FieldKind kText = FieldKind::Text;

// Typing starts right after the label, except for FileOverride, whose label
// has no closing blank and whose entry still starts one column on, as the
// operators know it.
constexpr FormRow kFileForm[] = {
    {QV_FILE_FIELD(AreaName), 2, 15, "Area Name : ", 32, kText},
    {QV_FILE_FIELD(FileInfo), 4, 24, "FileInfo : ", 31, kText},
    {QV_FILE_FIELD(Download), 6, 24, "DownLoad Path : ", 36, kText},
    {QV_FILE_FIELD(Upload), 8, 24, "UpLoad Path : ", 34, kText},
    {QV_FILE_FIELD(FileAccess), 10, 24, "FileAccess : ", 33, kText},
    {QV_FILE_FIELD(FileList), 12, 24, "FileList : ", 31, kText},
    {QV_FILE_FIELD(FileBarricade), 14, 24, "FileBarricade : ", 36, kText},
    {QV_FILE_FIELD(FileMenuName), 16, 24, "FileMenuName : ", 35, kText},
    {QV_FILE_FIELD(FileOverride), 18, 24, "FileOveride :", 34, kText},
};

// The later form's names where the image's labels differ (see LaterLabel).
constexpr LaterLabel kFileLaterLabels[] = {
    {2, 3, 9, "FileArea"},   {4, 3, 8, "Desc"},       {10, 3, 10, "ACS"},
    {14, 3, 13, "Barricade"}, {16, 3, 12, "MenuName"}, {18, 3, 12, "Override"},
};

void DrawFileHeader(Console& con, int areaNum, int count) {
  PlaceCursor(con, kHeaderRow, kHeaderCol);
  if (areaNum >= 0) BlankHeaderPlace(con);
  if (areaNum > 0) {
    PrintNumberedHeader(con, areaNum, count);
  } else if (areaNum == 0) {
    PrintText(con, "   ***Deleted***   ");
  }
  // A negative number is no state the editor makes: the header stays as it is.
}

void DrawFileDefaultHeader(Console& con) {
  PlaceCursor(con, kHeaderRow, kHeaderCol);
  PrintText(con, "  Default");
}

void PrintFileMoveRow(Console& con, const Rec& rec, int row) {
  int num = rec.AreaNum.Get();
  if (num == 0) {
    PrintAt(con, row, 3, "Empty");
    PrintAt(con, row, 16, "Empty                  ");
    PrintAt(con, row, 49, "Empty                  ");
  } else if (num > 0) {
    PlaceCursor(con, row, 2);
    PrintNumber(con, num, false);
    PrintText(con, "     ");
    PrintAt(con, row, 16, rec.AreaName.Get());
    PrintAt(con, row, 49, rec.FileInfo.Get());
  }
}

}  // namespace

// Yellow on red, the highlight yellow on blue; the move page's first row
// bright white, the rest yellow.
constinit const AreaKind<Rec> kFileAreas = {
    .image = kFileImage,
    .keys = kFileBrowserKeys,
    .jump = {"Jump where ? 1 to", " :"},
    .afterKill = ShowNextAfterKill,
    .ctlStem = "filearea",
    .saveCtl = WriteFileAreaCtl,
    .form = {.image = kFileImage,
             .rows = kFileForm,
             .choice = {},
             .colours = {kYellow, kRed},
             .highlight = {kYellow, kBlue},
             .areaHeader = DrawFileHeader,
             .defaultHeader = DrawFileDefaultHeader,
             .laterLabels = kFileLaterLabels,
             .labelFg = kWhite,
             .frameFg = kLightRed,
             .titleFg = kLightCyan},
    .move = {.image = kFileMoveImage, .firstRowFg = kWhite, .whereCol = 35, .printRow = PrintFileMoveRow},
    .findFields = kFileFindFields,
};

}  // namespace qv
