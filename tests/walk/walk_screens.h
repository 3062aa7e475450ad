// Which screen is on view while the program waits for a key, told from the
// marked screen images of the board fixture and from what the program
// printed over them (boxes, prompts, the highlight).
#pragma once

#include <array>
#include <cstddef>

#include "terminal/screen.h"

namespace qv::walk {

enum class ScreenKind {
  Title,
  MainMenu,
  MsgBrowser,
  MsgList,
  MsgForm,
  MsgDefaultsForm,
  FileBrowser,
  FileForm,
  FileDefaultsForm,
  MovePaging,   // the move list of either editor, before "Where ? "
  MoveWhere,    // the move's number entry
  Jump,         // the jump's number entry
  TextEntry,    // a field's one-line text entry
  TypeChoice,   // the message area's four types
  YesNo,        // Insert Area? / Kill Area?
  FlagYesNo,    // a flag's plain Yes/No
  SaveChanges,  // the Save Changes prompt of a browser or of Setup
  Notice,       // a refusal or a failed save, shown until a key
  Help,
  Setup,
  SetupPath,    // the Maximus path entry
  Entry,        // some entry after "Redo from start" scrolled its box away
  LaterMsgBrowser,   // a browser on a later-form list, which answers r too
  LaterFileBrowser,
  LaterPage,    // a refused save: pages, then a key
  SecondPage,   // the form's second page of a lossless form's area
  DivisionPage, // another division for an area: a number
  Find,         // a browser's find entry
  Unknown,
  kCount,
};

inline constexpr std::size_t kScreenKinds = static_cast<std::size_t>(ScreenKind::kCount);

const char* KindName(ScreenKind kind);
ScreenKind Recognise(const Screen& s);

// What a notice on view says, for the walk's tally.
enum class NoticeKind { None, ListFullAdd, ListFullMove, PositionTaken, SaveFailed, Other, kCount };
inline constexpr std::size_t kNoticeKinds = static_cast<std::size_t>(NoticeKind::kCount);
NoticeKind NoticeOf(const Screen& s);

}  // namespace qv::walk
