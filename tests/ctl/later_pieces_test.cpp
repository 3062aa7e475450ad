// A save's new bytes as pieces: stretches of the file and the save's own
// text, put together in order, whole or any part of them.
#include <gtest/gtest.h>

#include <string>

#include "ctl/later_pieces.h"

namespace qv {
namespace {

TEST(LaterPieces, EveryPartIsTheSameBytesAsTheWhole) {
  const std::string file = "MsgArea a\nEnd MsgArea\nMsgArea b\n";
  LaterPieces pieces;
  pieces.Copy(0, 10);      // MsgArea a
  pieces.Copy(10, 12);     // End MsgArea: meets the stretch before
  pieces.Add("  Desc x");  // the save's own
  pieces.Add("\n");
  pieces.Copy(0, 0);       // nothing
  pieces.Add("");
  pieces.Copy(22, 10);     // MsgArea b
  pieces.Copy(8, 2);       // from earlier in the file
  const std::string whole = "MsgArea a\nEnd MsgArea\n  Desc x\nMsgArea b\na\n";
  ASSERT_EQ(pieces.Size(), whole.size());
  EXPECT_EQ(pieces.Bytes(file), whole);
  EXPECT_EQ(pieces.Back(file), '\n');
  for (std::size_t from = 0; from <= whole.size(); ++from)
    for (std::size_t to = from; to <= whole.size() + 1; ++to)
      EXPECT_EQ(pieces.Bytes(file, from, to), whole.substr(from, to - from)) << from << " to " << to;
  std::string joined;
  pieces.Each(file, [&](std::string_view s) {
    EXPECT_FALSE(s.empty());
    joined += s;
  });
  EXPECT_EQ(joined, whole);

  pieces.Add("!");
  EXPECT_EQ(pieces.Back(file), '!');
}

}  // namespace
}  // namespace qv
