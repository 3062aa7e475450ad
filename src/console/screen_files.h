// The screen images, all in the current directory.
#pragma once

namespace qv {

// Names carry no directory, so a load depends on the current directory at that moment.
// LoadScreenImage accepts a file only if its 7-byte header starts with 253 and its segment lies in
// 0xB000 to 0xBFFF.
inline constexpr const char* kTopImage = "top.bsv";
inline constexpr const char* kMainImage = "main.bsv";
inline constexpr const char* kGoodbyeImage = "goodbye.bsv";
inline constexpr const char* kSetupImage = "setup.bsv";
inline constexpr const char* kMsgImage = "msg.bsv";
inline constexpr const char* kMsgEditImage = "medit.bsv";
inline constexpr const char* kMsgMoveImage = "mmove.bsv";
inline constexpr const char* kFileImage = "file.bsv";
inline constexpr const char* kFileMoveImage = "fmove.bsv";
inline constexpr const char* kHelpImage = "help.bsv";

}  // namespace qv
