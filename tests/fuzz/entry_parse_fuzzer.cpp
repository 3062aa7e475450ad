// A typed line, as any bytes, read as a text entry and as a number entry.
//
// Held: a text value is a piece of the line; a number the line gives is the
// value the C library reads from the same characters (an underflow may
// become 0), finite and within a 32-bit float; Overflow is exactly the
// lines whose value lies beyond that; a refused line carries no value; and
// the position rounded from a number lies within half of it.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/entry_parse.h"
#include "fuzz_support.h"
#include "records/positions.h"

namespace {

// The smallest magnitude a 32-bit float cannot hold (FLT_MAX and half a unit).
constexpr double kFloatOverflow = 0x1.ffffffp127;

void CheckText(std::string_view line) {
  std::optional<std::string> value = qv::ParseTextEntry(line);
  if (value) QV_FUZZ_CHECK(line.find(*value) != std::string_view::npos, "a text value comes from the line");
}

void CheckNumber(std::string_view line) {
  qv::NumberEntry entry = qv::ParseNumberEntry(line);
  if (entry.verdict == qv::NumberVerdict::Invalid) {
    QV_FUZZ_CHECK(entry.value == 0, "a refused line carries no value");
    return;
  }
  // The grammar the entry accepts is a part of strtod's, so strtod reads the
  // same number from it; a NUL cannot be in an accepted line.
  const std::string text(line);
  const double expected = std::strtod(text.c_str(), nullptr);
  if (entry.verdict == qv::NumberVerdict::Overflow) {
    QV_FUZZ_CHECK(entry.value == 0, "an overflow carries no value");
    QV_FUZZ_CHECK(std::fabs(expected) >= kFloatOverflow, "only a value beyond a float overflows");
    return;
  }
  QV_FUZZ_CHECK(std::isfinite(entry.value) && std::fabs(entry.value) < kFloatOverflow,
                "a valid number fits a float");
  QV_FUZZ_CHECK(entry.value == expected || (entry.value == 0 && std::fabs(expected) < DBL_MIN),
                "a valid number is the value its digits name");
  long pos = qv::RoundHalfEven(entry.value);
  if (std::fabs(entry.value) < 2e9) QV_FUZZ_CHECK(std::fabs(static_cast<double>(pos) - entry.value) <= 0.5,
                                                 "a rounded position lies within half of the number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line = qv::fuzz::Bytes(data, size);
  CheckText(line);
  CheckNumber(line);
  return 0;
}
