// Comparing the board with the tosser's list, tag by tag.
#include "tosser/tosser_compare.h"

#include <algorithm>
#include <map>

namespace qv {

namespace {

std::string Capitals(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SamePlace(const std::string& a, const std::string& b) { return Capitals(PlaceKey(a)) == Capitals(PlaceKey(b)); }

}  // namespace

TagIndex::TagIndex(std::span<const BoardEcho> board) {
  for (std::size_t i = 0; i < board.size(); ++i)
    if (!board[i].tag.empty()) sorted_.emplace_back(Capitals(board[i].tag), static_cast<int>(i));
  // Stable: of one tag the first area counts.
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

int TagIndex::Find(std::string_view tag) const {
  std::string key = Capitals(tag);
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                             [](const auto& e, const std::string& k) { return e.first < k; });
  return it != sorted_.end() && it->first == key ? it->second : -1;
}

std::string PlaceKey(std::string_view host) {
  std::vector<std::string_view> parts;
  bool rooted = !host.empty() && (host[0] == '/' || host[0] == '\\');
  std::size_t at = 0;
  while (at <= host.size()) {
    std::size_t end = host.find_first_of("/\\", at);
    if (end == std::string_view::npos) end = host.size();
    std::string_view part = host.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!rooted) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + std::string(parts[i]);
  return out;
}

const TosserArea* TosserAreaOf(const TosserList& list, std::string_view tag) {
  std::string key = Capitals(tag);
  for (const TosserArea& a : list.areas)
    if (Capitals(a.tag) == key) return &a;
  return nullptr;
}

std::vector<TosserMatch> CompareWithTosser(std::span<const BoardEcho> board, const TosserList& list,
                                           std::span<const std::string> tosserHosts) {
  std::vector<TosserMatch> out;
  TagIndex byTag(board);
  int netArea = -1;
  for (std::size_t i = 0; i < board.size() && netArea < 0; ++i)
    if (board[i].net) netArea = static_cast<int>(i);

  std::map<std::string, int> listTags;  // in capitals: the first area of the tag
  for (std::size_t t = 0; t < list.areas.size(); ++t) {
    const TosserArea& a = list.areas[t];
    const int ti = static_cast<int>(t);
    auto [first, fresh] = listTags.emplace(Capitals(a.tag), ti);
    if (!fresh) {
      out.push_back({TosserMismatch::TagTwice, -1, ti, first->second});
      continue;
    }
    int b = byTag.Find(a.tag);
    if (a.kind == TosserKind::Net && b < 0) b = netArea;
    if (b < 0) {
      if (a.kind == TosserKind::Echo && !a.passthrough) out.push_back({TosserMismatch::NoArea, -1, ti});
      continue;
    }
    if (a.passthrough) {
      out.push_back({TosserMismatch::Passthrough, b, ti});
      continue;
    }
    const BoardEcho& e = board[static_cast<std::size_t>(b)];
    if (a.kind == TosserKind::Echo && !e.echo) out.push_back({TosserMismatch::NotEcho, b, ti});
    const std::string& host = t < tosserHosts.size() ? tosserHosts[t] : std::string();
    if (!host.empty() && !e.host.empty() && !SamePlace(host, e.host)) out.push_back({TosserMismatch::Path, b, ti});
    if (e.storage != a.storage) out.push_back({TosserMismatch::Storage, b, ti});
  }

  for (std::size_t i = 0; i < board.size(); ++i) {
    const BoardEcho& e = board[i];
    if (e.echo && byTag.Find(e.tag) == static_cast<int>(i) && !listTags.count(Capitals(e.tag)))
      out.push_back({TosserMismatch::NotCarried, static_cast<int>(i), -1});
  }

  std::map<std::string, int> boardPlaces;
  for (std::size_t i = 0; i < board.size(); ++i) {
    const BoardEcho& e = board[i];
    if (!e.echo || e.host.empty()) continue;
    auto [first, fresh] = boardPlaces.emplace(Capitals(PlaceKey(e.host)), static_cast<int>(i));
    if (!fresh) out.push_back({TosserMismatch::BoardTwice, static_cast<int>(i), -1, first->second});
  }
  std::map<std::string, int> listPlaces;
  for (std::size_t t = 0; t < list.areas.size() && t < tosserHosts.size(); ++t) {
    if (list.areas[t].passthrough || tosserHosts[t].empty()) continue;
    auto [first, fresh] = listPlaces.emplace(Capitals(PlaceKey(tosserHosts[t])), static_cast<int>(t));
    if (!fresh && Capitals(list.areas[static_cast<std::size_t>(first->second)].tag) != Capitals(list.areas[t].tag))
      out.push_back({TosserMismatch::TosserTwice, -1, static_cast<int>(t), first->second});
  }
  return out;
}

}  // namespace qv
