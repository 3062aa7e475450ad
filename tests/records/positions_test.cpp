// The positions the jump and move dialogues make of a typed number.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "records/positions.h"

namespace qv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RoundHalfEven, NearestWithHalvesToEven) {
  const struct {
    double in;
    long out;
  } cases[] = {{2.5, 2},   {3.5, 4},         {-2.5, -2},      {-3.5, -4},   {0.5, 0},
               {1.5, 2},   {2.4999, 2},      {2.5001, 3},     {-0.4, 0},    {7, 7},
               {1e12, INT_MAX}, {-1e12, INT_MIN}, {kInf, INT_MAX}, {-kInf, INT_MIN}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

struct PositionCase {
  double answer;
  int count, position;
};

// Everything lands on a position from 1 to the count, and on 1 when the
// list is empty.
TEST(JumpPosition, RoundsIntoTheList) {
  const PositionCase cases[] = {
      {3, 5, 3},       {2.5, 5, 2},      {3.5, 5, 4},  {9, 5, 5},      {5.4, 5, 5},  {5.5, 5, 5},
      {0, 5, 1},       {0.4, 5, 1},      {0.6, 5, 1},  {-5, 5, 1},     {1e12, 5, 5}, {-kInf, 5, 1},
      {std::nan(""), 5, 1}, {1, 0, 1},   {3, 0, 1},    {0, 0, 1},      {32767, 32767, 32767},
  };
  for (const PositionCase& c : cases)
    EXPECT_EQ(JumpPosition(c.answer, c.count), c.position) << c.answer << " of " << c.count;
}

// 0 moves nothing; past the count is the position after the last area.
TEST(MoveTarget, ATargetInsideThePositionAfterOrNothing) {
  const PositionCase cases[] = {
      {3, 5, 3},     {2.5, 5, 2},  {3.5, 5, 4},     {5, 5, 5},      {5.2, 5, 6},  {9, 5, 6},
      {1e12, 5, 6},  {kInf, 5, 6}, {1, 5, 1},       {0.99, 5, 0},   {0, 5, 0},    {-3, 5, 0},
      {-kInf, 5, 0}, {std::nan(""), 5, 0}, {1, 0, 1}, {0.5, 0, 1}, {0, 0, 0}, {32768, 32767, 32768},
  };
  for (const PositionCase& c : cases)
    EXPECT_EQ(MoveTarget(c.answer, c.count), c.position) << c.answer << " of " << c.count;
}

}  // namespace
}  // namespace qv
