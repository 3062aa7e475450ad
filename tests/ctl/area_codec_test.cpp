// The codec of a list is its file's form, chosen as the file is read: the
// same list read again from a file of the other form takes that form's
// codec and nothing of the last one's, and a codec's plan is the save.
#include <gtest/gtest.h>

#include "ctl/area_codec.h"
#include "ctl_fixture.h"
#include "later_board.h"

namespace qv::test {
namespace {

using AreaCodecs = CtlFixture;

constexpr const char* kEarlier = "Area ONE\r\nMsgInfo The first\r\nLocal max\\one\r\nEnd Area\r\n\r\n";

TEST_F(AreaCodecs, EachReadChoosesTheCodecOfItsFile) {
  ReadMsg(kLaterMsgBoard);
  EXPECT_STREQ(CodecOf(st.msgs).name, "the later form");
  EXPECT_TRUE(CodecOf(st.msgs).lossless);
  EXPECT_TRUE(st.msgs.keepsSlots);
  EXPECT_EQ(st.msgs.slots.size(), 3u);

  ReadMsg(kEarlier);
  EXPECT_STREQ(CodecOf(st.msgs).name, "the earlier form");
  EXPECT_FALSE(CodecOf(st.msgs).lossless);
  EXPECT_FALSE(st.msgs.keepsSlots);
  EXPECT_TRUE(st.msgs.slots.empty());
  EXPECT_FALSE(st.msgs.later.has_value());
  // A store keeps no slot for a form that has none.
  LoadRecord(st.msgs, 1);
  StoreRecord(st.msgs, 1);
  EXPECT_TRUE(st.msgs.slots.empty());

  ReadMsg(kLaterMsgBoard);
  EXPECT_TRUE(st.msgs.later.has_value());
  EXPECT_EQ(st.msgs.slots.size(), 3u);
  for (const LaterSlot& s : st.msgs.slots) EXPECT_FALSE(s.edited);
}

TEST_F(AreaCodecs, APlanIsWhatTheSaveWrites) {
  for (const char* text : {kEarlier, kLaterMsgBoard}) {
    SCOPED_TRACE(text);
    int count = ReadMsg(text);
    LoadRecord(st.msgs, 1);
    st.msgs.buffer.MsgInfo.Set("Changed");
    StoreRecord(st.msgs, 1);
    std::string planned = CodecOf(st.msgs).plan(st.msgs, "max/msgarea.ctl");
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), text);  // a plan writes nothing
    ASSERT_TRUE(WriteMsg(count));
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), planned);
    EXPECT_NE(planned.find("Changed"), std::string::npos);
  }
}

}  // namespace
}  // namespace qv::test
