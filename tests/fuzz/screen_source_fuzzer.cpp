// A screen-image source as any bytes, compiled as the screen tool compiles
// it.
//
// Held: a source is either compiled or refused with a SourceError (nothing
// else escapes, so the tool's one handler reports it), whose message is not
// empty and, when it names a line, names one of the source's; a compiled
// image is the 4007-byte file of a whole screen (signature 253, segment
// 0xB800, offset 0, 4000 data bytes) that decodes back to the image; and
// the image decompiled, with the source as its model or without one,
// compiles back to the same image, the model's header and legend kept.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "screen_source.h"

namespace {

namespace bsv = qv::bsv;

int LineCount(std::string_view text) {
  int n = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return n + (text.empty() || text.back() != '\n' ? 1 : 0);
}

void CheckRefusal(const bsv::SourceError& e, std::string_view text) {
  std::string_view what = e.what();
  QV_FUZZ_CHECK(!what.empty(), "a refusal says why");
  if (!what.starts_with("line ")) return;
  what.remove_prefix(5);
  int line = 0;
  while (!what.empty() && what[0] >= '0' && what[0] <= '9' && line < 1000000) {
    line = line * 10 + (what[0] - '0');
    what.remove_prefix(1);
  }
  QV_FUZZ_CHECK(what.starts_with(": "), "a line at fault is named 'line N: '");
  QV_FUZZ_CHECK(line >= 1 && line <= LineCount(text), "the line at fault is one of the source's");
}

void CheckImageFile(const std::string& file, const bsv::Image& image) {
  QV_FUZZ_CHECK(file.size() == bsv::kHeaderBytes + bsv::kDataBytes, "an image file has 4007 bytes");
  const std::string header("\xFD\x00\xB8\x00\x00\xA0\x0F", bsv::kHeaderBytes);
  QV_FUZZ_CHECK(file.compare(0, header.size(), header) == 0, "the header names the whole colour screen");
  QV_FUZZ_CHECK(bsv::DecodeBsv(file) == image, "the file decodes back to the image");
}

bool SameLegend(const bsv::LegendEntry& a, const bsv::LegendEntry& b) {
  return a.code == b.code && a.attr == b.attr && a.comment == b.comment;
}

void CheckDecompiled(const bsv::Source& src) {
  const bsv::Source plain = bsv::ParseSource(bsv::FormatSource(src.image));
  QV_FUZZ_CHECK(plain.image == src.image, "a decompiled image compiles back to itself");
  const bsv::Source like = bsv::ParseSource(bsv::FormatSource(src.image, &src));
  QV_FUZZ_CHECK(like.image == src.image, "an image decompiled like its source compiles back to itself");
  QV_FUZZ_CHECK(like.header == src.header, "decompiling like a source keeps its header");
  QV_FUZZ_CHECK(like.legend.size() == src.legend.size(), "decompiling like a source adds no codes");
  for (std::size_t i = 0; i < src.legend.size(); ++i)
    QV_FUZZ_CHECK(SameLegend(like.legend[i], src.legend[i]), "decompiling like a source keeps its legend");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = qv::fuzz::Bytes(data, size);
  bsv::Source src;
  try {
    src = bsv::ParseSource(text);
  } catch (const bsv::SourceError& e) {
    CheckRefusal(e, text);
    return 0;
  }
  CheckImageFile(bsv::EncodeBsv(src.image), src.image);
  CheckDecompiled(src);
  return 0;
}
