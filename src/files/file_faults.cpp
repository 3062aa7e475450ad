// The injected faults and the watcher, kept in function statics so that a
// test's hooks are there before any other static is built.
#include "files/file_faults.h"

#include <utility>
#include <vector>

#include "base/failure.h"

namespace qv {

namespace {

struct Fault {
  FileOp op;
  int left;
  std::string text;
};

std::vector<Fault>& Faults() {
  static std::vector<Fault> faults;
  return faults;
}

FileOpWatcher& Watcher() {
  static FileOpWatcher watcher;
  return watcher;
}

}  // namespace

bool FileFaultDue(FileOp op, std::string_view dosName, std::string& text) {
  if (Watcher()) Watcher()(op, dosName);
  auto& faults = Faults();
  bool due = false;
  for (auto it = faults.begin(); it != faults.end();) {
    if (it->op == op && --it->left <= 0) {
      if (!due) text = it->text;
      due = true;
      it = faults.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

void CheckFileFault(FileOp op, std::string_view dosName) {
  std::string text;
  if (FileFaultDue(op, dosName, text)) Fail(text, std::string(dosName));
}

void InjectFileFault(FileOp op, int nth, std::string text) {
  Faults().push_back(Fault{op, nth < 1 ? 1 : nth, std::move(text)});
}

void ClearFileFaults() { Faults().clear(); }

void WatchFileOps(FileOpWatcher watcher) { Watcher() = std::move(watcher); }

}  // namespace qv
