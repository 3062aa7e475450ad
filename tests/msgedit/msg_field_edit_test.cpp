// Editing the items of the message-area form: text dialogue, area-type
// choice and flags.
#include <span>

#include "msg_test_fixture.h"

namespace qv::test {
namespace {

// EditField is called here directly on the record in st.msgs.buffer, one form item at a time, and
// the tests check the stored value and the screen afterwards. Selections are found by searching
// the form's own row table, where an item's number is its index plus one. Edit expects the queued
// keys to finish the dialogue, while DialogueOf queues none, expects the Failure raised when the
// script runs dry and returns the first screen. The record is cleared before a case so that
// nothing carries over from the one before.
class MsgFieldEditTest : public MsgEditTest {
 protected:
  // Runs the edit with the keys given; the script must end the dialogue.
  void Edit(int selection, const std::string& keys) {
    // The keys have to be queued before EditField starts reading.
    io.Type(keys);
    EditField(ed, selection);
    // A key left over would mean the dialogue ended early, and it would be read by the next case.
    EXPECT_EQ(io.Remaining(), 0u);
  }
  // The screen at the dialogue's first wait.
  const Screen& DialogueOf(int selection) {
    io.seen.clear();
    EXPECT_THROW(EditField(ed, selection), Failure);
    // The reference points into io.seen and is good only until that is cleared, so a test must
    // finish with it before asking for another dialogue.
    return io.seen.front();
  }
};

const std::span<const FormRow> kRows = kMsgAreas.form.rows;

// Offset and width together identify a field of the record, so no names need comparing.
bool SameField(FieldRef a, FieldRef b) { return a.offset == b.offset && a.width == b.width; }

// The item that edits the field; 0 when the form has none.
int SelectionOf(FieldRef field) {
  // Selections count from 1, which leaves 0 free to mean not found.
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (SameField(kRows[i].field, field)) return static_cast<int>(i) + 1;
  return 0;
}

int ChoiceSelection() {
  // The area type takes up one row of the table although it stands for four flags.
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].kind == FieldKind::Choice) return static_cast<int>(i) + 1;
  return 0;
}

TEST_F(MsgFieldEditTest, TextDialogueShowsLabelAndValueAndReadsAtTheInputColumn) {
  // Counts the text items met, so that a table without any cannot let the loop pass unnoticed.
  int texts = 0;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const FormRow& c = kRows[i];
    if (c.kind != FieldKind::Text) continue;
    ++texts;
    SCOPED_TRACE(c.label);
    ClearRecord(st.msgs);
    // The value fills the field and ends in a different letter, so a dialogue that drops the last
    // character shows up.
    std::string old = std::string(c.field.width - 1, 'v') + "w";
    SetField(st.msgs.buffer, c.field, old);
    const Screen& s = DialogueOf(static_cast<int>(i) + 1);
    std::string shown = std::string(c.label) + old;
    int n = static_cast<int>(shown.size());
    EXPECT_EQ(TextAt(s, 11, 20, n), shown);
    // Label and old value are printed as one run in the same colour.
    EXPECT_TRUE(AttrsAre(s, 11, 20, n, MakeAttr(11, 6)));
    EXPECT_EQ(s.at(12, 17).ch, 200) << "the one-line box";
    EXPECT_EQ(s.cursorRow, 11);
    // The label starts at column 20. With a five-character label ending in its colon, the colon is
    // at 24, a blank follows at 25 and typing starts at 26.
    EXPECT_EQ(s.cursorCol, c.entryCol);
    // Typing starts one blank after the label's colon, whatever blanks the
    // label itself ends with.
    EXPECT_EQ(c.entryCol, 20 + static_cast<int>(std::string(c.label).find_last_not_of(' ')) + 2);
  }
  EXPECT_GT(texts, 0);
}

TEST_F(MsgFieldEditTest, TheAnswerIsStoredPaddedOrCut) {
  // The first number after the last item, used for the out-of-range case.
  const int past = static_cast<int>(kRows.size()) + 1;
  // An answer longer than the field is cut: 40 letters become 30, and 12345 in the three-wide
  // RenumDays becomes 123. Enter alone or bare blanks keep the old value, so clearing a field
  // takes a quoted blank. Outer blanks are dropped from a typed text, leading ones even inside
  // quotes.
  const struct {
    int selection;
    FieldRef field;
    std::string keys, result;
  } cases[] = {
      {SelectionOf(QV_MSG_FIELD(AreaName)), QV_MSG_FIELD(AreaName), std::string(40, 'n') + "\r", std::string(30, 'n')},
      {SelectionOf(QV_MSG_FIELD(RenumDays)), QV_MSG_FIELD(RenumDays), "12345\r", "123"},
      {SelectionOf(QV_MSG_FIELD(RenumMax)), QV_MSG_FIELD(RenumMax), "abc\r", "abc"},
      {SelectionOf(QV_MSG_FIELD(Path)), QV_MSG_FIELD(Path), "c:\\x\\\r", "c:\\x\\" + std::string(25, ' ')},
      {SelectionOf(QV_MSG_FIELD(MsgInfo)), QV_MSG_FIELD(MsgInfo), "\r", Pad("old", 30)},
      {SelectionOf(QV_MSG_FIELD(MsgInfo)), QV_MSG_FIELD(MsgInfo), "   \r", Pad("old", 30)},
      {SelectionOf(QV_MSG_FIELD(MsgInfo)), QV_MSG_FIELD(MsgInfo), "\" \"\r", std::string(30, ' ')},
      // msgarea.ctl keeps no leading blanks
      {SelectionOf(QV_MSG_FIELD(MsgInfo)), QV_MSG_FIELD(MsgInfo), "\"  Lead\"\r", Pad("Lead", 30)},
      {SelectionOf(QV_MSG_FIELD(Origin)), QV_MSG_FIELD(Origin), "  The board  \r", Pad("The board", 30)},
      {0, QV_MSG_FIELD(AreaName), "Zero\r", Pad("Zero", 30)},  // outside the form: the first item
      {past, QV_MSG_FIELD(AreaName), "Past\r", Pad("Past", 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selection << " " << c.keys);
    ClearRecord(st.msgs);
    // A known old value separates the cases that keep it from those that overwrite or blank it.
    SetField(st.msgs.buffer, c.field, "old");
    Edit(c.selection, c.keys);
    EXPECT_EQ(GetField(st.msgs.buffer, c.field), c.result);
    EXPECT_EQ(ImageOf(Shown()), kEditMark) << "medit.bsv loaded after the edit";
  }
}

// Gives the four raw flag characters in the order of the options, so one string comparison covers
// the flag set and the three that must be blank.
std::string TypeFlags(const MsgAreaRecord& r) {
  return {r.Local.c, r.Matrix.c, r.EchoMail.c, r.Conference.c};
}

TEST_F(MsgFieldEditTest, TypeChoiceSetsExactlyOneFlag) {
  // The highlight starts on Local and goes round in both directions: K twice passes Conference and
  // stops on EchoMail, and four times Right comes back to Local. Esc leaves the flags as they
  // were, even after a move.
  const struct {
    const char* what;
    std::vector<Key> keys;
    std::string flags;  // Local, Matrix, EchoMail, Conference
  } cases[] = {
      {"Enter at once is Local", {Key::Char(13)}, "X   "},
      {"Right is NetMail", {Key::Ext(kKeyRight), Key::Char(13)}, " X  "},
      {"M M is EchoMail", {Key::Char('M'), Key::Char('M'), Key::Char(13)}, "  X "},
      {"Left wraps to Conference", {Key::Ext(kKeyLeft), Key::Char(13)}, "   X"},
      {"K is Left", {Key::Char('K'), Key::Char('K'), Key::Char(13)}, "  X "},
      {"Right wraps to Local", {Key::Ext(kKeyRight), Key::Ext(kKeyRight), Key::Ext(kKeyRight),
                                Key::Ext(kKeyRight), Key::Char(13)}, "X   "},
      {"other keys ignored", {Key::Char('n'), Key::Ext(kKeyDown), Key::Char(13)}, "X   "},
      {"Esc changes nothing", {Key::Ext(kKeyRight), Key::Char(27)}, "  XX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecord(st.msgs);
    // Two flags are set at the start, so Enter has to clear the others as well as set its own, and
    // Esc has to return this exact pair.
    st.msgs.buffer.EchoMail.Set(true);
    st.msgs.buffer.Conference.Set(true);
    // Path and Type are filled to show that the choice changes nothing but the four flags.
    st.msgs.buffer.Path.Set("c:\\echo");
    st.msgs.buffer.Type.Set("Squish");
    for (Key k : c.keys) io.Press(k);
    EditField(ed, ChoiceSelection());
    EXPECT_EQ(TypeFlags(st.msgs.buffer), c.flags);
    EXPECT_EQ(st.msgs.buffer.Path.Get(), Pad("c:\\echo", 30));
    EXPECT_EQ(st.msgs.buffer.Type.Get(), Pad("Squish", 15));
    EXPECT_EQ(ImageOf(Shown()), kEditMark);
  }
}

TEST_F(MsgFieldEditTest, TypeChoiceStartsOnLocalAndMovesTheHighlight) {
  ClearRecord(st.msgs);
  // EchoMail is set in the record, yet the highlight is expected on Local: the dialogue does not
  // start from the stored type.
  st.msgs.buffer.EchoMail.Set(true);
  // One move and then no more keys gives two waits, before and after the move.
  io.Ext(kKeyRight);
  EXPECT_THROW(EditField(ed, ChoiceSelection()), Failure);
  const std::span<const ChoiceOption> options = kMsgAreas.form.choice;
  ASSERT_EQ(options.size(), 4u);
  // Holds the first column not yet taken; a button may start there or later, which rules out
  // overlap and a wrong order.
  int freeFrom = 18;  // the box's interior, columns 18 to 66
  for (const ChoiceOption& o : options) {
    SCOPED_TRACE(o.button);
    EXPECT_GE(o.buttonCol, freeFrom) << "side by side, in their order";
    freeFrom = o.buttonCol + static_cast<int>(std::string(o.button).size());
  }
  EXPECT_LE(freeFrom, 67);
  for (int wait = 0; wait < 2; ++wait) {
    const Screen& s = io.seen[wait];
    EXPECT_FALSE(s.cursorVisible);
    for (std::size_t i = 0; i < options.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "wait " << wait << " option " << i);
      int n = static_cast<int>(std::string(options[i].button).size());
      EXPECT_EQ(TextAt(s, 11, options[i].buttonCol, n), options[i].button);
      // The highlighted button has background 4 and the others 6. At wait 0 that is option 0, at
      // wait 1 option 1.
      EXPECT_TRUE(AttrsAre(s, 11, options[i].buttonCol, n, MakeAttr(14, static_cast<int>(i) == wait ? 4 : 6)));
    }
  }
}

TEST_F(MsgFieldEditTest, FlagsAreAnsweredYesOrNoOneByOne) {
  int flags = 0;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].kind != FieldKind::Flag) continue;
    ++flags;
    const int selection = static_cast<int>(i) + 1;
    const FieldRef flag = kRows[i].field;
    SCOPED_TRACE(selection);
    ClearRecord(st.msgs);
    // This copy gets the same flag set by hand below, and comparing the whole records then exposes
    // a change to any other byte.
    MsgAreaRecord before = st.msgs.buffer;
    Edit(selection, "\r");
    EXPECT_EQ(GetField(st.msgs.buffer, flag), "X");
    SetField(before, flag, "X");
    EXPECT_EQ(std::memcmp(&before, &st.msgs.buffer, sizeof before), 0) << "only this flag changes";
    EXPECT_EQ(ImageOf(Shown()), kEditMark);

    // The record is not cleared in between, so the flag is still X and answering No has to blank
    // it.
    io.Ext(kKeyRight).Type("\r");
    EditField(ed, selection);
    EXPECT_EQ(GetField(st.msgs.buffer, flag), " ");
  }
  EXPECT_GT(flags, 0);
  // Esc answers with the highlighted Yes; the other access flags stay.
  ClearRecord(st.msgs);
  // Access flags are independent, unlike the area type: setting PrivateOnly must leave this one
  // set.
  st.msgs.buffer.PublicOnly.Set(true);
  Edit(SelectionOf(QV_MSG_FIELD(PrivateOnly)), "\x1b");
  EXPECT_TRUE(st.msgs.buffer.PrivateOnly.IsSet());
  EXPECT_TRUE(st.msgs.buffer.PublicOnly.IsSet());
}

}  // namespace
}  // namespace qv::test
