// Each editor's form table, read as the program exports it, once against
// the compiled images the form is drawn over: every place is free in the
// image and stands right after its label's colon (a flag between its
// brackets), the label names its field, and the area-type block reads like
// its highlight. The form tests then take their places
// from the same table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "areaedit/area_screens.h"
#include "fileedit/file_editor.h"
#include "msgedit/msg_editor.h"
#include "records/field_names.h"
#include "support/test_support.h"

namespace qv {
namespace {

// A compiled image as the screen it loads: the 7-byte header, then
// character and attribute for each cell.
Screen Image(const std::string& name) {
  const std::string bsv = test::ReadFile(std::filesystem::path(QV_BUILT_SCREENS) / name);
  EXPECT_EQ(bsv.size(), 7u + 2 * kRows * kCols) << name;
  Screen s;
  for (std::size_t i = 0; i < s.cells.size() && 8 + 2 * i < bsv.size(); ++i)
    s.cells[i] = Cell{static_cast<std::uint8_t>(bsv[7 + 2 * i]), static_cast<std::uint8_t>(bsv[8 + 2 * i])};
  return s;
}

bool Free(const Screen& s, int row, int col, int len) {
  for (int c = col; c < col + len; ++c)
    if (s.at(row, c).ch != ' ' && s.at(row, c).ch != 0) return false;
  return true;
}

std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// The nearest text before the place, with the blanks, colon or bracket
// between them, is the field's name in words ("Renum Days" for RenumDays).
void ExpectLabelNames(const Screen& s, const FormRow& r, const char* fieldName) {
  std::string before = test::TextAt(s, r.row, 1, r.col - 1);
  std::string label = before;
  while (!label.empty() && std::string(" :[").find(label.back()) != std::string::npos) label.pop_back();
  EXPECT_LE(before.size() - label.size(), 18u) << "'" << before << "'";
  EXPECT_TRUE(Squeezed(label).ends_with(Squeezed(fieldName))) << "'" << before << "' for " << fieldName;
}

template <class Record>
void CheckFormOnImages(const AreaKind<Record>& kind, std::span<const NamedField> names) {
  const std::set<std::string> images = {kind.image, kind.form.image};
  for (const std::string& name : images) {
    SCOPED_TRACE(name);
    const Screen s = Image(name);
    EXPECT_TRUE(Free(s, kHeaderRow, kHeaderCol, kHeaderWidth)) << "the header place";
    for (const FormRow& r : kind.form.rows) {
      SCOPED_TRACE(testing::Message() << "row " << r.row << " col " << r.col);
      if (r.kind == FieldKind::Choice) {
        // The image holds the block as its highlight prints it, flags blank.
        int row = r.row;
        for (const ChoiceOption& o : kind.form.choice) {
          const std::string text = std::string(o.blockText) + " ) ";
          const int width = static_cast<int>(text.size());
          if (row > r.row) {
            EXPECT_EQ(test::TextAt(s, row, r.col, width), std::string(text.size(), ' '));
            ++row;
          }
          EXPECT_EQ(test::TextAt(s, row++, r.col, width), text);
        }
        continue;
      }
      EXPECT_TRUE(Free(s, r.row, r.col, r.field.width)) << test::RowText(s, r.row);
      // Right after its label's ": ", or a flag between its brackets.
      if (r.kind == FieldKind::Flag) {
        EXPECT_EQ(test::TextAt(s, r.row, r.col - 1, 3), "[ ]") << test::RowText(s, r.row);
      } else {
        EXPECT_EQ(test::TextAt(s, r.row, r.col - 2, 2), ": ") << test::RowText(s, r.row);
      }
      const NamedField* f = FindNamedField(names, r.field);
      ASSERT_NE(f, nullptr) << "a form item edits a named field";
      ExpectLabelNames(s, r, f->name);
    }
  }
}

// Each later-form label covers the whole of an image label in the label
// colour, so its name leaves nothing of the old one: letters at both ends of
// its place, a blank after it, and the labels' colour throughout.
template <class Record>
void CheckLaterLabels(const AreaKind<Record>& kind) {
  const std::set<std::string> images = {kind.image, kind.form.image};
  const std::uint8_t labelAttr = static_cast<std::uint8_t>(kind.form.labelFg | (kind.form.colours.bg << 4));
  for (const std::string& name : images) {
    const Screen s = Image(name);
    for (const LaterLabel& l : kind.form.laterLabels) {
      SCOPED_TRACE(testing::Message() << name << " " << l.name);
      const std::string old = test::TextAt(s, l.row, l.col, l.width);
      EXPECT_NE(old.front(), ' ') << old;
      EXPECT_NE(old.back(), ' ') << old;
      EXPECT_TRUE(Free(s, l.row, l.col + l.width, 1)) << test::RowText(s, l.row);
      if (!l.alignRight) {
        EXPECT_TRUE(Free(s, l.row, l.col - 1, 1)) << test::RowText(s, l.row);
      }
      for (int c = l.col; c < l.col + l.width; ++c) EXPECT_EQ(s.at(l.row, c).attr, labelAttr) << c;
      // A name longer than the old label runs only over blanks.
      const int over = static_cast<int>(std::string(l.name).size()) - l.width;
      if (over > 0) {
        EXPECT_TRUE(Free(s, l.row, l.alignRight ? l.col - over : l.col + l.width, over));
      }
    }
  }
}

TEST(FormImages, LaterLabelsCoverTheImagesLabels) {
  CheckLaterLabels(kMsgAreas);
  CheckLaterLabels(kFileAreas);
}

TEST(FormImages, MessageFormFitsMsgAndMedit) { CheckFormOnImages(kMsgAreas, MsgFieldNames()); }

TEST(FormImages, FileFormFitsFile) { CheckFormOnImages(kFileAreas, FileFieldNames()); }

// Every named field is on its form once, so a field added to the record
// and not to the form (or the other way round) shows here.
template <class Record>
void ExpectEveryNamedFieldOnce(const AreaKind<Record>& kind, std::span<const NamedField> names) {
  std::multiset<std::string> onForm;
  for (const FormRow& r : kind.form.rows) {
    if (r.kind == FieldKind::Choice) {
      for (const ChoiceOption& o : kind.form.choice) {
        const NamedField* f = FindNamedField(names, o.flag);
        onForm.insert(f ? f->name : "(not a named field)");
      }
      continue;
    }
    const NamedField* f = FindNamedField(names, r.field);
    onForm.insert(f ? f->name : "(not a named field)");
  }
  std::multiset<std::string> named;
  for (const NamedField& f : names) named.insert(f.name);
  EXPECT_EQ(onForm, named);
}

TEST(FormImages, EachFormShowsEveryNamedFieldOnce) {
  ExpectEveryNamedFieldOnce(kMsgAreas, MsgFieldNames());
  ExpectEveryNamedFieldOnce(kFileAreas, FileFieldNames());
}

}  // namespace
}  // namespace qv
