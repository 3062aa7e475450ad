// Reading the tosser's list in each of its forms, includes in place.
#include "tosser/tosser_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <span>

#include "base/failure.h"
#include "config/config.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Turns the text of a tosser's area list into a TosserList: the bytes of each file, where its
// lines lie, the areas found and the problems met. ReadTosserList runs one Reader, whose Read
// loads a file through the caller's source, splits it and passes it line by line to ReadLine. That
// ends in AreaLine or AreasBbsLine, or for an include in a nested Read, so areas come out in
// reading order. The nested calls share the list, the chain of open files and the defaults in
// force. The functions at the end find the list on disk and resolve include names.
constexpr int kMostIncludeDepth = 16;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsSep(char c) { return c == '/' || c == '\\'; }

bool Same(std::string_view a, std::string_view b) { return SameLetters(a, b); }

// Records lines as offsets into bytes, so "a\r\nb" gives {0, 1} and {3, 1} with lastLineEnded
// false. An empty file gets no lines and keeps the true it was made with. Only a CR right before
// the LF is left out of the line.
void SplitLines(TosserFile& f) {
  std::string_view all = f.bytes;
  std::size_t crlf = 0, lf = 0;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find('\n', at);
    if (end == std::string_view::npos) {
      f.lines.push_back({at, all.size() - at});
      f.lastLineEnded = false;
      break;
    }
    std::size_t size = end - at;
    if (size > 0 && all[end - 1] == '\r') {
      --size;
      ++crlf;
    } else {
      ++lf;
    }
    f.lines.push_back({at, size});
    at = end + 1;
  }
  // A tie goes to "\n", and so does a file without any line end.
  f.lineEnd = crlf > lf ? "\r\n" : "\n";
}

// The line without its comment: from a ';' anywhere (squish.cfg), from a
// '#' that starts a word outside quotes (fidoconfig, whose descriptions may
// hold one inside a word or quotes).
std::string_view WithoutComment(std::string_view line, TosserFormat format) {
  if (format == TosserFormat::Squish) return line.substr(0, line.find(';'));
  if (format == TosserFormat::AreasBbs) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // A ';' further along belongs to the line. A comment line is cut to its leading blanks, which
    // give no words, so it is not taken for the origin line either.
    return first < line.size() && line[first] == ';' ? line.substr(0, first) : line;
  }
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A quote left open lasts to the end of the line, and a '#' after it is then text.
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

struct KindWord {
  const char* word;
  TosserKind kind;
};

constexpr KindWord kSquishKinds[] = {
    {"EchoArea", TosserKind::Echo}, {"NetArea", TosserKind::Net}, {"BadArea", TosserKind::Bad},
    {"DupeArea", TosserKind::Dupe}};
constexpr KindWord kFidoKinds[] = {{"EchoArea", TosserKind::Echo},   {"NetmailArea", TosserKind::Net},
                                   {"BadArea", TosserKind::Bad},     {"DupeArea", TosserKind::Dupe},
                                   {"LocalArea", TosserKind::Local}};

// fidoconfig's area options that take the next word as their value.
constexpr std::array<const char*, 16> kFidoValued = {"-b",  "-g",  "-a",     "-d",     "-dupeCheck", "-dupeHistory",
                                                     "-p",  "-$m", "-lr",    "-lw",    "-sbadd",     "-sbign",
                                                     "-aka", "-fperm", "-uid", "-gid"};


std::optional<Storage> StorageWord(std::string_view w) {
  if (Same(w, "Squish")) return Storage::Squish;
  if (Same(w, "Jam")) return Storage::Jam;
  if (Same(w, "Msg")) return Storage::Msg;
  return std::nullopt;
}

std::string Unquoted(const std::string& w) {
  return w.size() >= 2 && w.front() == '"' && w.back() == '"' ? w.substr(1, w.size() - 2) : w;
}

class Reader {
 public:
  Reader(TosserFormat format, const TosserSource& source) : source_(source) { list_.format = format; }

  // from and line are the place of the include, where problems are reported. The chain is checked
  // first because a file on it is also in files and would otherwise be called a mere repeat. Names
  // are compared as spelled, so a loop whose spelling changes at each turn is ended by the depth
  // limit. The list itself is depth 0, so depth 16 is still read and 17 is not.
  void Read(const std::string& name, std::size_t from, int line, int depth) {
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
      Problem(from, line, "the include leads back to a file that includes it: not read again");
      return;
    }
    for (const TosserFile& f : list_.files)
      if (f.name == name) {
        Problem(from, line, "the file is included again: its areas were read once");
        return;
      }
    if (depth > kMostIncludeDepth) {
      Problem(from, line, "includes nested more than 16 deep: not read");
      list_.whole = false;
      return;
    }
    std::optional<std::string> bytes = source_(name);
    if (!bytes) {
      // No line names the list itself, so when it cannot be read there is no problem entry, only
      // whole false and an empty files.
      if (depth > 0) Problem(from, line, "the included file cannot be read: its areas are not known");
      list_.whole = false;
      return;
    }
    std::size_t index = list_.files.size();
    list_.files.push_back({name, std::move(*bytes), {}, "\n", true});
    SplitLines(list_.files[index]);
    // Grown together with files so that one index serves both. The slot is filled only after the
    // file's lines, when its includes may have added slots of their own behind it.
    list_.defaultStorageAtEnd.emplace_back();
    chain_.push_back(name);
    bool originSeen = false;
    // Taken afresh each time: an include adds files, which may move them.
    for (std::size_t n = 0; n < list_.files[index].lines.size(); ++n)
      ReadLine(index, static_cast<int>(n + 1), list_.files[index].Line(n), depth, originSeen);
    list_.defaultStorageAtEnd[index] = defaults_;
    chain_.pop_back();
  }

  TosserList Take() { return std::move(list_); }

 private:
  void Problem(std::size_t file, int line, std::string what) { list_.problems.push_back({file, line, std::move(what)}); }

  void ReadLine(std::size_t file, int lineNo, std::string_view raw, int depth, bool& originSeen) {
    const TosserFormat format = list_.format;
    // The words hold copies of the text. raw must not be used past this point, since a nested Read
    // can move the file whose bytes it views.
    std::vector<TosserWord> words = TosserWords(WithoutComment(raw, format), format == TosserFormat::Fidoconfig);
    if (words.empty()) return;
    // AREAS.BBS is dealt with wholly here, ahead of the keywords, so an Include is never looked
    // for in it. Its first line with words is the origin whatever it says, even one that starts
    // with '-'.
    if (format == TosserFormat::AreasBbs) {
      if (!originSeen) {
        originSeen = true;  // the board's origin line
        if (file == 0) list_.originLine = lineNo;
        return;
      }
      AreasBbsLine(file, lineNo, std::move(words));
      return;
    }
    const std::string& key = words[0].text;
    if (Same(key, "Include")) {
      if (words.size() < 2) {
        Problem(file, lineNo, "an include without a file name");
        return;
      }
      std::string named = format == TosserFormat::Fidoconfig ? Unquoted(words[1].text) : words[1].text;
      Read(IncludedName(list_.files[file].name, named), file, lineNo, depth + 1);
      return;
    }
    if (format == TosserFormat::Fidoconfig && Same(key, "EchoAreaDefaults")) {
      // Each EchoAreaDefaults replaces the one before it entirely: after "-b Squish", a second
      // line with only "-p 30" leaves no default storage. With several -b the last one decides,
      // and a word StorageWord does not know gives none.
      defaults_.reset();
      if (words.size() >= 2 && Same(words[1].text, "off")) return;
      for (std::size_t i = 1; i + 1 < words.size(); ++i)
        if (Same(words[i].text, "-b")) defaults_ = StorageWord(words[i + 1].text);
      return;
    }
    // A line whose keyword is in neither Include nor the table falls through without a problem, as
    // the list may hold other settings.
    for (const KindWord& k : format == TosserFormat::Squish ? std::span<const KindWord>(kSquishKinds)
                                                             : std::span<const KindWord>(kFidoKinds))
      if (Same(key, k.word)) {
        AreaLine(file, lineNo, k.kind, std::move(words));
        return;
      }
  }

  void AreaLine(std::size_t file, int lineNo, TosserKind kind, std::vector<TosserWord> words) {
    if (words.size() < 3) {
      Problem(file, lineNo,
              words[0].text + (words.size() < 2 ? " without a tag or a path" : " without a path") +
                  ": the line is passed over");
      return;
    }
    TosserArea a;
    a.kind = kind;
    a.tag = words[1].text;
    a.path = words[2].text;
    a.file = file;
    a.line = lineNo;
    a.flagsAt = 3;
    // The word count stands for "no node yet"; the min below then keeps the first node found,
    // whatever follows it.
    a.nodesAt = words.size();
    if (list_.format == TosserFormat::Squish) {
      for (std::size_t i = 3; i < words.size(); ++i) {
        const std::string& w = words[i].text;
        if (w.empty() || w[0] != '-') {
          a.nodesAt = std::min(a.nodesAt, i);
          continue;
        }
        if (w.size() >= 2 && w[1] == '$') {
          a.storage = Storage::Squish;
          // "-$d30" gives purgeDays "30", while a bare "-$d" sets only the storage. The text is
          // kept as written, not checked to be a number.
          if (w.size() > 3 && (w[2] == 'd' || w[2] == 'D')) a.purgeDays = w.substr(3);
          if (w.size() > 3 && (w[2] == 'm' || w[2] == 'M')) a.purgeMax = w.substr(3);
        }
        else if (Same(w, "-f")) a.storage = Storage::Msg;
        else if (w == "-0") a.passthrough = true;
      }
    } else {
      bool given = false;
      if (Same(a.path, "passthrough")) {
        a.passthrough = true;
        // Emptied so that the word is not taken for a directory; TosserPathFor passes over empty
        // paths. The word itself stays in words[2].
        a.path.clear();
      }
      for (std::size_t i = 3; i < words.size(); ++i) {
        const std::string& w = words[i].text;
        if (w.empty() || w[0] != '-') {
          a.nodesAt = std::min(a.nodesAt, i);
          continue;
        }
        if (Same(w, "-pass")) a.passthrough = true;
        // Values are taken only ahead of the first node, and skipping them keeps them from being
        // counted as one. In "EchoArea T p -b Squish -g A n" words 4 and 6 are values, so nodesAt
        // is 7. FidoWords steps through a model line by the same rule, so the two must change
        // together.
        if (i + 1 < words.size() && a.nodesAt == words.size() && FidoOptionTakesValue(w)) {
          const std::string& v = words[i + 1].text;
          if (Same(w, "-b")) {
            if (Same(v, "passthrough")) a.passthrough = true;
            else if (std::optional<Storage> s = StorageWord(v)) {
              a.storage = *s;
              given = true;
            }
          } else if (Same(w, "-g")) {
            a.group = Unquoted(v);
          } else if (Same(w, "-d")) {
            a.description = Unquoted(v);
          } else if (Same(w, "-p")) {
            a.purgeDays = v;
          } else if (Same(w, "-$m")) {
            a.purgeMax = v;
          }
          ++i;
        }
      }
      // given is set only by a known storage word, so "-b passthrough" still takes the default
      // storage. Other kinds of area never take it, though the defaults are recorded for them
      // below.
      if (!given && kind == TosserKind::Echo && defaults_) a.storage = *defaults_;
      a.defaults = defaults_;
    }
    a.words = std::move(words);
    list_.areas.push_back(std::move(a));
  }

  void AreasBbsLine(std::size_t file, int lineNo, std::vector<TosserWord> words) {
    // Indexing [0] holds because TosserWords never yields an empty word.
    if (words[0].text[0] == '-') return;  // an option line of some tossers: kept as it is
    if (words.size() < 2) {
      Problem(file, lineNo, "an area without a tag: the line is passed over");
      return;
    }
    TosserArea a;
    std::string_view path = words[0].text;
    // The marks may come in either order and together: "#$/m/a" is a passthrough Squish area at
    // "/m/a". path views words[0], so it has to be copied before words is moved away below.
    while (!path.empty() && (path[0] == '#' || path[0] == '$')) {
      if (path[0] == '#') a.passthrough = true;
      else a.storage = Storage::Squish;
      path.remove_prefix(1);
    }
    a.path = std::string(path);
    a.tag = words[1].text;
    a.file = file;
    a.line = lineNo;
    // This form has no flags, so both indexes are equal and each word after the tag counts as a
    // node.
    a.flagsAt = 2;
    a.nodesAt = 2;
    a.words = std::move(words);
    list_.areas.push_back(std::move(a));
  }

  // Held by reference: the source must outlive the reader.
  const TosserSource& source_;
  TosserList list_;
  std::vector<std::string> chain_;
  // Not saved or restored around an include, so defaults set in an included file stay in force in
  // the file that includes it.
  std::optional<Storage> defaults_;
};

// stat follows links, so a link to a regular file counts, and a directory of that name does not.
bool IsPlainFile(const std::string& dosName) {
  struct stat st;
  return ::stat(HostPath(dosName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Paired by index with kListFormats; the order is also the order of preference within one
// directory.
constexpr const char* kListNames[] = {"squish.cfg", "areas.bbs", "fidoconfig"};
constexpr TosserFormat kListFormats[] = {TosserFormat::Squish, TosserFormat::AreasBbs, TosserFormat::Fidoconfig};

}  // namespace

bool FidoOptionTakesValue(std::string_view option) {
  return std::any_of(kFidoValued.begin(), kFidoValued.end(), [&](const char* v) { return Same(option, v); });
}

const char* TosserFormatName(TosserFormat format) {
  switch (format) {
    case TosserFormat::Squish: return "squish.cfg";
    case TosserFormat::AreasBbs: return "AREAS.BBS";
    case TosserFormat::Fidoconfig: return "fidoconfig";
  }
  return "";
}

const char* StorageName(Storage s) {
  switch (s) {
    case Storage::Squish: return "Squish";
    case Storage::Msg: return "*.MSG";
    case Storage::Jam: return "Jam";
  }
  return "";
}

// begin counts from the start of the line given. WithoutComment cuts only the tail, so it is also
// right for the whole line, which LaidOut relies on to copy columns. With quotes set, `-d "my
// area" x` gives words at 0, 3 and 13.
std::vector<TosserWord> TosserWords(std::string_view line, bool quotes) {
  std::vector<TosserWord> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::size_t start = i;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (quotes && line[i] == '"') quoted = !quoted;
      ++i;
    }
    words.push_back({start, std::string(line.substr(start, i - start))});
  }
  return words;
}

TosserList ReadTosserList(TosserFormat format, const std::string& name, const TosserSource& source) {
  Reader reader(format, source);
  reader.Read(name, 0, 0, 0);
  return reader.Take();
}

std::optional<std::string> ReadTosserFile(const std::string& name) {
  try {
    if (!DosFileExists(name)) return std::nullopt;
    // Called for the Failure it may throw, which ends as nothing below, and so ahead of reading
    // any bytes.
    TrustedTarget(name);
    return ReadDosFile(name);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// "b.cfg" named in "d/a.cfg" becomes "d/b.cfg", and stays "b.cfg" when the including name has no
// directory. A drive letter makes a name absolute, even without a separator after it.
std::string IncludedName(const std::string& including, std::string_view named) {
  if (named.empty() || IsSep(named[0]) || (named.size() >= 2 && named[1] == ':')) return std::string(named);
  std::size_t slash = including.find_last_of("/\\");
  return (slash == std::string::npos ? std::string() : including.substr(0, slash + 1)) + std::string(named);
}

std::vector<std::string> TosserListDirs(const std::string& maximusPath) {
  std::string board = BoardDirectory(maximusPath);
  std::vector<std::string> dirs{maximusPath};
  for (std::string d : {board, board + "etc/"})
    if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  return dirs;
}

std::optional<FoundTosserList> FindTosserList(const std::string& maximusPath) {
  const std::string board = BoardDirectory(maximusPath);
  // Directories are the outer loop: a fidoconfig beside the control files wins over a squish.cfg
  // in the board's directory.
  for (const std::string& dir : TosserListDirs(maximusPath))
    for (std::size_t n = 0; n < std::size(kListNames); ++n)
      if (IsPlainFile(dir + kListNames[n])) {
        const char* where = dir == maximusPath ? "beside the control files"
                            : dir == board     ? "in the board's directory"
                                               : "in the board's etc/";
        return FoundTosserList{kListFormats[n], HostPath(dir + kListNames[n]), where};
      }
  return std::nullopt;
}

// Written out by hand, so a change to kListNames has to be made here too.
std::string TosserListNames() { return "squish.cfg, areas.bbs or fidoconfig"; }

}  // namespace qv
