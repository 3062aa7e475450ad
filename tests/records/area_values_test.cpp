// A field's value as the file holds it: the whole value while the field
// holds its cut, the field's own text otherwise.
#include <gtest/gtest.h>

#include <cstring>

#include "records/area_values.h"
#include "records/msg_record.h"

namespace qv {
namespace {

const std::string kLong = "A description well beyond thirty characters";

MsgAreaRecord Blank() {
  MsgAreaRecord r;
  std::memset(static_cast<void*>(&r), ' ', sizeof r);
  return r;
}

TEST(AreaValues, TheWholeValueCountsWhileTheFieldHoldsItsCut) {
  constexpr FieldRef kDesc = QV_MSG_FIELD(MsgInfo);
  struct Case {
    const char* what;
    const char* typedAfter;  // nullptr: the field is left as the long value set it
    std::string want;
  } cases[] = {
      {"left as set", nullptr, kLong},
      {"its cut typed again", "A description well beyond thir", kLong},
      {"a short value typed", "Chat", "Chat"},
      {"the cut changed in its last character", "A description well beyond thiX", "A description well beyond thiX"},
      {"cleared", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MsgAreaRecord rec = Blank();
    LaterSlot slot;
    SetFileValue(rec, slot, kDesc, kLong);
    ASSERT_EQ(slot.whole.size(), 1u);
    if (c.typedAfter) SetField(rec, kDesc, c.typedAfter);  // as a plain field entry stores it
    EXPECT_EQ(FileValue(rec, slot, kDesc), c.want);
    EXPECT_EQ(HeldWhole(slot, rec, kDesc) != nullptr, c.want == kLong);
  }
}

TEST(AreaValues, SettingAValueThatFitsDropsTheWholeOne) {
  MsgAreaRecord rec = Blank();
  LaterSlot slot;
  SetFileValue(rec, slot, QV_MSG_FIELD(MsgInfo), kLong);
  SetFileValue(rec, slot, QV_MSG_FIELD(Path), "/var/max/spool/msgbase/staff/sysop/private");
  SetFileValue(rec, slot, QV_MSG_FIELD(MsgInfo), "  Chat\t");
  ASSERT_EQ(slot.whole.size(), 1u);  // the Path's stays
  EXPECT_EQ(FileValue(rec, slot, QV_MSG_FIELD(MsgInfo)), "Chat");  // as a line writes it
  EXPECT_EQ(FileValue(rec, slot, QV_MSG_FIELD(Path)), "/var/max/spool/msgbase/staff/sysop/private");
  // Blanks at the ends do not make a value long.
  SetFileValue(rec, slot, QV_MSG_FIELD(MsgName), "ECHO_TAG                          ");
  EXPECT_EQ(slot.whole.size(), 1u);
}

}  // namespace
}  // namespace qv
