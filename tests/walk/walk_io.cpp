// The walk's keyboard.
#include "walk/walk_io.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "base/failure.h"

namespace qv::walk {

namespace {

// QV_WALK_TRACE=1 folds every screen the walk waits on and the board's
// files as they then stand into one figure per walk, so that two builds can
// be compared key for key.
bool Tracing() {
  static const bool on = [] {
    const char* v = std::getenv("QV_WALK_TRACE");
    return v && *v && *v != '0';
  }();
  return on;
}

std::uint64_t Fold(std::uint64_t h, const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

// The control files, their backups and quorvel.cfg anywhere in the walk's
// directory, in name order.
std::uint64_t FoldFiles(std::uint64_t h) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(".", ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    std::string ext = p.extension().string();
    if (it->is_regular_file(ec) && (ext == ".ctl" || ext == ".toml" || ext == ".bak" || p.filename() == "quorvel.cfg")) files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  // A file is read again only when its size or time changed.
  struct Seen {
    fs::file_time_type time;
    std::uintmax_t size;
    std::uint64_t hash;
  };
  static std::map<std::string, Seen> seen;
  for (const fs::path& p : files) {
    std::string name = fs::absolute(p).generic_string();
    auto time = fs::last_write_time(p, ec);
    auto size = fs::file_size(p, ec);
    auto it = seen.find(name);
    if (it == seen.end() || it->second.time != time || it->second.size != size) {
      std::ifstream in(p, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      it = seen.insert_or_assign(name, Seen{time, size, Fold(14695981039346656037ull, bytes.data(), bytes.size())}).first;
    }
    std::string rel = p.generic_string();
    h = Fold(h, rel.data(), rel.size());
    h = Fold(h, &it->second.hash, sizeof it->second.hash);
  }
  return h;
}


constexpr std::size_t kRecentKeys = 16;

std::string KeyText(Key k) {
  char buf[16];
  if (k.ch == 0) {
    // A key with both parts zero also comes out here, as "ext 0". A blank is not quoted but shown
    // as "char 32".
    std::snprintf(buf, sizeof buf, "ext %u", k.code);
  } else if (k.ch >= 33 && k.ch < 127) {
    std::snprintf(buf, sizeof buf, "'%c'", k.ch);
  } else {
    std::snprintf(buf, sizeof buf, "char %u", k.ch);
  }
  return buf;
}

// The same seed gives each board a stream of its own.
std::uint64_t StreamOf(const WalkPlan& plan) {
  // The factor keeps neighbours apart: without it, seed 0 on the second board would share its
  // stream with seed 1 on the first.
  return plan.seed * 0x100000001B3ull + static_cast<std::uint64_t>(plan.board) + 1;
}

}  // namespace

WalkIo::WalkIo(const WalkPlan& plan, BoardChecks& checks, WalkTally& tally)
    : plan_(plan), checks_(checks), tally_(tally), rng_(StreamOf(plan)) {}

Key WalkIo::WaitKey(const Screen& screen) {
  progress_.fetch_add(1, std::memory_order_relaxed);
  checks_.AfterKey(*st_);
  if (!checks_.InsideBoard(st_->cfg.MaximusPath)) throw RunCut{};
  if (driven_ >= plan_.keys) {
    exhausted_ = true;
    throw Failure("Input ended");
  }
  if (Tracing()) {
    std::uint64_t h = tally_.trace;
    for (const Cell& c : screen.cells) h = Fold(h, &c, sizeof c);
    const int cursor[3] = {screen.cursorRow, screen.cursorCol, screen.cursorVisible};
    tally_.trace = FoldFiles(Fold(h, cursor, sizeof cursor));
  }
  const ScreenKind kind = Recognise(screen);
  ++tally_.screens[static_cast<std::size_t>(kind)];
  ++tally_.notices[static_cast<std::size_t>(NoticeOf(screen))];
  if (pending_.empty()) {
    WalkView view{st_->msgs.count, st_->files.count};
    for (Key k : ChooseKeys(rng_, kind, view)) pending_.push_back(k);
  }
  const Key key = pending_.front();
  pending_.pop_front();
  if (key.ch == 0 && key.code != 0)
    tally_.extended.set(key.code);
  else
    tally_.chars.set(key.ch);  // a zero character with code 0 is the key value 0
  recent_.push_back({kind, key});
  if (recent_.size() > kRecentKeys) recent_.pop_front();
  ++driven_;
  ++keysThisRun_;
  tally_.keys = driven_;
  return key;
}

std::string WalkIo::Recent() const {
  std::string out;
  // After 20 keys with 16 kept, index starts at 4 and the first line shown is key 5.
  long index = driven_ - static_cast<long>(recent_.size());
  for (const Given& g : recent_) out += "  key " + std::to_string(++index) + ": " + KeyText(g.key) + " on " + KindName(g.kind) + "\n";
  return out;
}

}  // namespace qv::walk
