// A fresh directory with screen images, an open ftemp.dat and a scripted
// keyboard, for driving the file-area screens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "areaedit/area_browser.h"
#include "areaedit/area_form.h"
#include "areaedit/area_move.h"
#include "fileedit/file_editor.h"
#include "records/file_record.h"
#include "shell/session.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv::test {

// Each image is filled with its own character, so a test sees which one is
// loaded: 'f' file.bsv, 'v' fmove.bsv, 'h' help.bsv.
inline void WriteFileEditImages() {
  WriteBlankImages();
  WriteFile("file.bsv", BlankImage('f'));
  WriteFile("fmove.bsv", BlankImage('v'));
  WriteFile("help.bsv", BlankImage('h'));
}

// Before every key it puts marks on the live screen: '#' at row 25, column 80
// (only an image load removes it) and '#' at row 2, column 15 (drawing the
// form removes it). seen[i + 1] thus tells whether key i reloaded the image
// or redrew the form.
class FileMarkingIo : public ScriptIo {
 public:
  explicit FileMarkingIo(Console& con) : con_(con) {}
  Key WaitKey(const Screen& screen) override {
    Key k = ScriptIo::WaitKey(screen);
    con_.screen.at(25, 80).ch = '#';
    con_.screen.at(2, 15).ch = '#';
    return k;
  }

 private:
  Console& con_;
};

inline bool ImageReloaded(const Screen& s) { return s.at(25, 80).ch != '#'; }
inline bool FormRedrawn(const Screen& s) { return s.at(2, 15).ch != '#'; }

inline std::string Pad30(const std::string& v) { return v + std::string(30 - v.size(), ' '); }

// One scene: a fresh directory, the state and the keyboard. Tests that walk
// a table of cases make one per case.
class FileBench {
 public:
  FileBench() {
    WriteFileEditImages();
    st.con.io = &io;
    st.files.work.Open(kFileWorkFile, kFileRecordSize);
    st.cfg.MaximusPath = "./";
    const char* defaults[9] = {"New area", "dl\\", "Normal", "bar.txt", "New info",
                               "files.bbs", "menu", "ovr", "ul\\"};
    for (int i = 0; i < 9; ++i) st.cfg.FileDefaults[i] = defaults[i];
  }

  // A live area with FileInfo "Info <name>" and something in FileSpare1.
  static FileAreaRecord MakeArea(int num, const std::string& name) {
    FileAreaRecord r;
    std::memset(&r, ' ', sizeof r);
    r.AreaNum.Set(num);
    r.AreaName.Set(name);
    r.FileInfo.Set("Info " + name);
    r.FileSpare1.Set("spare " + name);
    return r;
  }
  static FileAreaRecord EmptySlot() {
    FileAreaRecord r;
    std::memset(&r, ' ', sizeof r);
    r.AreaNum.Set(0);
    return r;
  }
  void Put(int pos, const FileAreaRecord& r) { st.files.work.Store(pos, &r); }
  FileAreaRecord Get(int pos) {
    FileAreaRecord r;
    st.files.work.Load(pos, &r);
    return r;
  }
  // Areas 1 to count, with empty slots at the positions given.
  void MakeAreas(int count, std::initializer_list<int> slots = {}) {
    for (int p = 1; p <= count; ++p) {
      bool slot = std::find(slots.begin(), slots.end(), p) != slots.end();
      Put(p, slot ? EmptySlot() : MakeArea(p, std::to_string(p)));
    }
    st.files.count = count;
  }
  std::string WorkBytes() { return ReadFile(kFileWorkFile); }

  void Browse() { BrowseAreas(ed); }
  const Screen& Seen(std::size_t i) const { return io.seen.at(i); }
  // The screen as the last key was asked for, and the one before.
  const Screen& Last(std::size_t back = 0) const { return io.seen.at(io.seen.size() - 1 - back); }

  TempDir dir;
  Session st;
  FileEditor ed{st.con, st.cfg, st.files, kFileAreas};
  FileMarkingIo io{st.con};
};

}  // namespace qv::test
