/*
 * Describes a new file as runs of old bytes and runs of added text, then reads stretches of it
 * back. Copy and Add append in order, each new piece starting where size_ stood; empty input adds
 * none, so the starts rise strictly. First's binary search rests on that, and Bytes joins what
 * Each hands out.
 */
#include "ctl/later_pieces.h"

#include <algorithm>
#include <limits>

#include "base/failure.h"

namespace qv {

namespace {

// A new file of 4 GiB or more could not be read again.
std::uint32_t Offset32(std::size_t n) {
  if (n > std::numeric_limits<std::uint32_t>::max()) Fail("File too large");
  return static_cast<std::uint32_t>(n);
}

}  // namespace

void LaterPieces::Copy(std::size_t begin, std::size_t size) {
  if (size == 0) return;
  // Stretches that meet in the file are one piece.
  if (!pieces_.empty() && !pieces_.back().own && std::size_t{pieces_.back().begin} + pieces_.back().size == begin)
    pieces_.back().size = Offset32(std::size_t{pieces_.back().size} + size);
  else
    pieces_.push_back({size_, Offset32(begin), Offset32(size), false});
  size_ += size;
}

void LaterPieces::Add(std::string_view text) {
  if (text.empty()) return;
  if (!pieces_.empty() && pieces_.back().own) {
    pieces_.back().size = Offset32(std::size_t{pieces_.back().size} + text.size());
  } else {
    pieces_.push_back({size_, Offset32(own_.size()), Offset32(text.size()), true});
  }
  own_ += text;
  size_ += text.size();
}

char LaterPieces::Back(std::string_view file) const {
  const Piece& p = pieces_.back();
  return (p.own ? std::string_view(own_) : file)[p.begin + p.size - 1];
}

std::size_t LaterPieces::First(std::size_t from) const {
  // With pieces at 0, 10 and 25, byte 12 finds the third as the first beyond it and gives index 1.
  auto it = std::upper_bound(pieces_.begin(), pieces_.end(), from, [](std::size_t v, const Piece& p) { return v < p.at; });
  return it == pieces_.begin() ? 0 : static_cast<std::size_t>(it - pieces_.begin()) - 1;
}

std::string LaterPieces::Bytes(std::string_view file, std::size_t from, std::size_t to) const {
  std::string out;
  // The nested min keeps the subtraction from wrapping when `from` lies past the end.
  out.reserve(std::min(to, size_) - std::min(from, std::min(to, size_)));
  Each(file, [&](std::string_view s) { out += s; }, from, to);
  return out;
}

}  // namespace qv
