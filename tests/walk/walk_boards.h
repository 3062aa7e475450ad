// The boards a walk runs on, each written into the current directory with
// the marked screen images: one whose lists get empty slots, one whose
// lists are full, one with no areas at all, and one in the later form
// (divisions, comments, long values, keywords no field holds), and one of
// the maintained fork (its TOML area files). Every board has a second
// Maximus directory, alt/, for Setup's path to point at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/key.h"

namespace qv::walk {

enum class Board { Slots, Full, Empty, Later, Fork };

inline constexpr Board kBoards[] = {Board::Slots, Board::Full, Board::Empty, Board::Later, Board::Fork};

const char* BoardName(Board board);
std::optional<Board> BoardNamed(const std::string& name);

void WriteBoard(Board board);

// The keys a walk on the board begins with: on the slots board, moves of
// areas past the end in both browsers, which leave empty slots behind.
std::vector<Key> OpeningKeys(Board board);

// The number of areas in each list of the board as written.
int AreasOf(Board board);

}  // namespace qv::walk
