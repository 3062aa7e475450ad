// Positions typed by the operator in the browsers' jump and move dialogues.
#pragma once

#include <climits>
#include <cmath>

namespace qv {

// A typed position: nearest whole number, halves to the even neighbour.
// Values beyond the int range are clamped.
inline long RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  double below = std::floor(value);
  double diff = value - below;
  double r;
  if (diff < 0.5)
    r = below;
  else if (diff > 0.5)
    r = below + 1;
  else
    r = std::fmod(below, 2.0) == 0 ? below : below + 1;
  return static_cast<long>(r);
}

// Jump: above the count goes to the last area; otherwise the nearest whole
// number (halves to the even neighbour); anything below 1 goes to 1, so with
// no areas a jump always ends at position 1.
inline int JumpPosition(double answer, int count) {
  long p = answer > count ? count : RoundHalfEven(answer);
  if (answer <= 0 || p < 1) p = 1;
  return static_cast<int>(p);
}

// Move: the target position, or 0 when nothing is to be moved. Above the
// count the area goes right after the last one (the caller grows the count).
inline int MoveTarget(double answer, int count) {
  if (answer > count) return count + 1;
  if (answer < 1) return 0;
  return static_cast<int>(RoundHalfEven(answer));
}

}  // namespace qv
