// The 64-byte masks, with SSE2 where the build targets it.
#include "ctl/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::scan {

namespace {

// The vector compare below knows the blanks by name; the reader's idea of
// a blank must stay those three bytes.
constexpr bool BlanksAreSpaceTabCr() {
  for (int c = 0; c < 256; ++c)
    if (later::IsBlank(static_cast<char>(c)) != (c == ' ' || c == '\t' || c == '\r')) return false;
  return true;
}
static_assert(BlanksAreSpaceTabCr());

}  // namespace

Bits64 ScanBitsPlain(const char* p) {
  Bits64 out;
  for (int k = 0; k < 64; ++k) {
    out.blank |= static_cast<std::uint64_t>(later::IsBlank(p[k])) << k;
    out.lf |= static_cast<std::uint64_t>(p[k] == '\n') << k;
  }
  return out;
}

Bits64 ScanBits(const char* p) {
#if defined(__SSE2__)
  Bits64 out;
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'),
                newline = _mm_set1_epi8('\n');
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)), _mm_cmpeq_epi8(v, cr));
    out.blank |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(blank))) << (16 * k);
    out.lf |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)))) << (16 * k);
  }
  return out;
#else
  return ScanBitsPlain(p);
#endif
}

}  // namespace qv::scan
