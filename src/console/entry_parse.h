// How a typed line is read as a text or as a number. The one-line entries
// use these; they are apart so the rules can be checked without a screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The value of a text entry, or nothing when the line must be typed again
// (a comma, or anything but blanks after a closing double quote).
std::optional<std::string> ParseTextEntry(std::string_view line);

enum class NumberVerdict { Valid, Invalid, Overflow };

struct NumberEntry {
  NumberVerdict verdict = NumberVerdict::Invalid;
  double value = 0;
};

// Blanks, an optional sign, digits with an optional fraction and exponent,
// blanks. An empty line is 0. Beyond the range of a 32-bit float is Overflow.
NumberEntry ParseNumberEntry(std::string_view line);

}  // namespace qv
