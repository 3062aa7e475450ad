// Planning and placing the lines a tosser's list lacks.
#include "tosser/tosser_lines.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/dos_files.h"

namespace qv {

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }
bool Same(std::string_view a, std::string_view b) { return SameLetters(a, b); }

bool Absolute(std::string_view p) { return (!p.empty() && IsSep(p[0])) || (p.size() >= 2 && p[1] == ':'); }

// The column a text ends at, tabs every 8.
std::size_t ColumnAfter(std::string_view text, std::size_t col = 0) {
  for (char c : text) col = c == '\t' ? (col / 8 + 1) * 8 : col + 1;
  return col;
}

// The list's last echo line that is not passthrough, of the storage when
// there is one of it; nullptr when it has no echo line.
const TosserArea* ModelLine(const TosserList& list, Storage storage) {
  const TosserArea* any = nullptr;
  const TosserArea* same = nullptr;
  for (const TosserArea& a : list.areas) {
    if (a.kind != TosserKind::Echo || a.passthrough) continue;
    any = &a;
    if (a.storage == storage) same = &a;
  }
  return same ? same : any;
}

// Where new echo lines go: after the last echo line, or in a fidoconfig
// after the last one of the model's group.
const TosserArea* PlaceAfter(const TosserList& list, const TosserArea* model) {
  const TosserArea* last = nullptr;
  for (const TosserArea& a : list.areas)
    if (a.kind == TosserKind::Echo && (!model || model->group.empty() || a.group == model->group)) last = &a;
  return last;
}

bool IsStorageFlag(const std::string& w) {
  return (w.size() >= 2 && w[0] == '-' && w[1] == '$') || Same(w, "-f") || w == "-0";
}

// Flags of one area alone, never copied to another: nodes left out or
// added for it.
bool IsOwnFlag(const std::string& w) {
  return w.size() >= 2 && w[0] == '-' && (w[1] == 'x' || w[1] == 'X' || w[1] == '+');
}

std::vector<std::string> SquishWords(const TosserArea* model, const NewTosserEcho& e, const std::string& path) {
  std::vector<std::string> w{model ? model->words[0].text : "EchoArea", e.tag, path};
  std::string flag = e.storage == Storage::Squish ? "-$" : "";
  if (!model) {
    if (!flag.empty()) w.push_back(flag);
    return w;
  }
  bool msgFlag = false;
  for (std::size_t i = model->flagsAt; i < model->nodesAt; ++i) msgFlag |= Same(model->words[i].text, "-f");
  if (e.storage == Storage::Msg && msgFlag) flag = "-f";
  bool placed = flag.empty();
  for (std::size_t i = model->flagsAt; i < model->words.size(); ++i) {
    const std::string& t = model->words[i].text;
    // A flag counts wherever it stands, among the nodes too.
    if (IsStorageFlag(t)) {
      if (!placed) w.push_back(flag);
      placed = true;
      continue;
    }
    if (i == model->nodesAt && !placed) {
      w.push_back(flag);
      placed = true;
    }
    if (!IsOwnFlag(t)) w.push_back(t);
  }
  if (!placed) w.push_back(flag);
  return w;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? '\'' : c;
  return out + "\"";
}

std::vector<std::string> FidoWords(const TosserList& list, const TosserArea* model, const TosserArea* after,
                                   const NewTosserEcho& e, const std::string& path) {
  const char* storage = e.storage == Storage::Squish ? "Squish" : e.storage == Storage::Jam ? "Jam" : "Msg";
  std::vector<std::string> w{model ? model->words[0].text : "EchoArea", e.tag, path};
  // Without -b a line takes the EchoAreaDefaults in force where it stands:
  // right after the line it follows, or at the end of the list named.
  std::optional<Storage> inForce = after ? after->defaults : list.defaultStorageAtEnd[0];
  bool modelB = false;
  if (model)
    for (std::size_t i = model->flagsAt; i + 1 < model->nodesAt; ++i) modelB |= Same(model->words[i].text, "-b");
  // Right after the path when the model has none: nothing copied from it
  // (a word with an open quote) can swallow it there.
  if (!modelB && e.storage != inForce.value_or(Storage::Msg)) w.insert(w.end(), {"-b", storage});
  if (!model) return w;
  for (std::size_t i = model->flagsAt; i < model->words.size(); ++i) {
    const std::string& t = model->words[i].text;
    if (Same(t, "-pass")) continue;  // the reader takes it wherever it stands
    bool valued = i < model->nodesAt && i + 1 < model->nodesAt && FidoOptionTakesValue(t);
    if (valued && Same(t, "-b")) {
      w.insert(w.end(), {t, storage});  // the model names it: so does the new line
    } else if (valued && Same(t, "-d")) {
      if (!e.description.empty()) w.insert(w.end(), {t, Quoted(e.description)});
    } else {
      w.push_back(t);
      if (valued) w.push_back(model->words[i + 1].text);
    }
    if (valued) ++i;
  }
  return w;
}

std::vector<std::string> AreasBbsWords(const TosserArea* model, const NewTosserEcho& e, const std::string& path) {
  std::vector<std::string> w{(e.storage == Storage::Squish ? "$" : "") + path, e.tag};
  if (model)
    for (std::size_t i = model->nodesAt; i < model->words.size(); ++i) w.push_back(model->words[i].text);
  return w;
}

// The words laid out as the model's are: its indent, and each word at the
// column the model's word of that place starts at (reached by blanks, or by
// tabs where the model has them), or one blank or tab after the one before.
std::string LaidOut(const TosserList& list, const TosserArea* model, const std::vector<std::string>& words) {
  if (!model) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
  }
  std::string_view line = list.files[model->file].Line(static_cast<std::size_t>(model->line - 1));
  const std::vector<TosserWord>& mw = model->words;
  std::string out(line.substr(0, mw[0].begin));
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      // The model's gap before the word of this place, or its last gap.
      std::size_t k = std::min(i, mw.size() - 1);
      std::string_view gap = " ";
      if (k >= 1) {
        std::size_t prevEnd = mw[k - 1].begin + mw[k - 1].text.size();
        gap = line.substr(prevEnd, mw[k].begin - prevEnd);
      }
      bool tabs = gap.find('\t') != std::string_view::npos;
      std::size_t want = i < mw.size() ? ColumnAfter(line.substr(0, mw[i].begin)) : 0;
      std::size_t col = ColumnAfter(out);
      if (tabs) {
        do {
          out += '\t';
          col = (col / 8 + 1) * 8;
        } while (col < want);
      } else if (gap.size() <= 1) {
        out += ' ';  // words a blank apart: no columns to keep
      } else {
        out += ' ';
        while (++col < want) out += ' ';
      }
    }
    out += words[i];
  }
  return out;
}

}  // namespace

std::string TosserPathFor(const TosserList& list, const std::string& host, Storage storage) {
  int absolute = 0, relative = 0, back = 0, forward = 0, ended = 0, open = 0;
  for (const TosserArea& a : list.areas) {
    if (a.path.empty()) continue;
    ++(Absolute(a.path) ? absolute : relative);
    back += a.path.find('\\') != std::string::npos;
    forward += a.path.find('/') != std::string::npos;
    if (a.storage == Storage::Msg) ++(IsSep(a.path.back()) ? ended : open);
  }
  std::string path = host;
  while (path.size() > 1 && IsSep(path.back())) path.pop_back();
  if (relative > absolute && !list.files.empty()) {
    std::error_code ec;
    // The directory the list is named in: a list that is a link keeps its
    // paths from where the link stands, as they are read.
    std::filesystem::path named = std::filesystem::absolute(HostPath(list.files[0].name), ec);
    std::filesystem::path dir = std::filesystem::weakly_canonical(named.parent_path(), ec);
    std::filesystem::path rel = std::filesystem::path(path).lexically_relative(dir);
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) path = rel.native();
  }
  if (back > forward)
    for (char& c : path)
      if (c == '/') c = '\\';
  if (storage == Storage::Msg && ended > open) path += back > forward ? '\\' : '/';
  return path;
}

TosserLinePlan PlanTosserLines(const TosserList& list, std::span<const NewTosserEcho> echoes) {
  TosserLinePlan plan;
  std::vector<AddedTosserLine> lines;
  for (std::size_t n = 0; n < echoes.size(); ++n) {
    const NewTosserEcho& e = echoes[n];
    if (e.storage == Storage::Jam && list.format != TosserFormat::Fidoconfig) {
      plan.skipped.emplace_back(static_cast<int>(n), std::string("a Jam base, which ") +
                                                         TosserFormatName(list.format) + " cannot name");
      continue;
    }
    if (list.format == TosserFormat::AreasBbs && list.originLine == 0) {
      // The first line of an AREAS.BBS is the board's origin: a line added
      // to a list without one would be read as it.
      plan.skipped.emplace_back(static_cast<int>(n), "the AREAS.BBS has no origin line to follow");
      continue;
    }
    const TosserArea* model = ModelLine(list, e.storage);
    const TosserArea* after = PlaceAfter(list, model);
    AddedTosserLine l;
    l.file = after ? after->file : 0;
    l.after = after ? after->line : static_cast<int>(list.files.empty() ? 0 : list.files[0].lines.size());
    std::string path = TosserPathFor(list, e.host, e.storage);
    std::vector<std::string> words = list.format == TosserFormat::Squish       ? SquishWords(model, e, path)
                                     : list.format == TosserFormat::AreasBbs ? AreasBbsWords(model, e, path)
                                                                             : FidoWords(list, model, after, e, path);
    l.text = LaidOut(list, model, words);
    l.echo = static_cast<int>(n);
    lines.push_back(std::move(l));
  }
  // Grouped by file, in the order they follow; the line numbers as written.
  std::stable_sort(lines.begin(), lines.end(), [](const AddedTosserLine& a, const AddedTosserLine& b) {
    return a.file != b.file ? a.file < b.file : a.after < b.after;
  });
  int shift = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && lines[i].file != lines[i - 1].file) shift = 0;
    lines[i].line = lines[i].after + ++shift;
  }
  plan.lines = std::move(lines);
  return plan;
}

std::string WithAddedLines(const TosserFile& file, std::size_t index, std::span<const AddedTosserLine> lines) {
  std::string out;
  out.reserve(file.bytes.size() + lines.size() * 64);
  auto addAfter = [&](int after) {
    for (const AddedTosserLine& l : lines)
      if (l.file == index && l.after == after) out += l.text + file.lineEnd;
  };
  addAfter(0);
  for (std::size_t n = 0; n < file.lines.size(); ++n) {
    std::size_t begin = file.lines[n].begin;
    std::size_t next = n + 1 < file.lines.size() ? file.lines[n + 1].begin : file.bytes.size();
    out.append(file.bytes, begin, next - begin);
    bool adds = std::any_of(lines.begin(), lines.end(), [&](const AddedTosserLine& l) {
      return l.file == index && l.after == static_cast<int>(n + 1);
    });
    if (adds && n + 1 == file.lines.size() && !file.lastLineEnded)
      // A CR the line ends in is a byte of it: an LF alone would make it
      // part of the end.
      out += out.ends_with('\r') ? "\r\n" : file.lineEnd;
    addAfter(static_cast<int>(n + 1));
  }
  return out;
}

}  // namespace qv
