// What `quorvel set` selects and what it sets, as the command line writes
// them: `--where` conditions (Tag~FIDO_*, division=fido, style~Pvt,
// position=3..9) and settings (ACS=Normal/F, +Pvt, Local=off, Origin=).
// Fields go by the names `list` prints and the later form's keywords, in
// any case; Style words stand for the flags they set.
#pragma once

#include <string>
#include <string_view>

#include "commands/set_board.h"
#include "ctl/later_tables.h"

namespace qv {

// What a condition looks at or a setting changes.
enum class SubjectKind {
  Text,      // a text field
  Flag,      // a flag field (EchoMail, or a Style word that sets one)
  Word,      // a Style word no single flag holds: Pub, Pvt, a storage word
  Style,     // the Style words as a whole
  Division,  // the later form's division
  Position,  // the area's place in the list
  AnyFlag,   // flag=NAME: the flag the value names
};

struct Subject {
  SubjectKind kind = SubjectKind::Text;
  FieldRef field{0, 0};                    // Text, Flag
  const later::StyleWord* word = nullptr;  // Word
  std::string name;                        // as the command line gave it
};

enum class Compare { Equal, NotEqual, Glob };

struct Condition {
  Subject subject;
  Compare compare = Compare::Equal;
  std::string value;      // code page 437
  bool on = false;        // a Flag or Word subject: the state asked for
  Subject target;         // AnyFlag, style=: the flag or word named
  int from = 0, to = 0;   // Position
};

enum class Change { Value, On, Off };

struct Setting {
  Subject subject;
  Change change = Change::Value;
  std::string value;                    // Text: code page 437; "" clears
  std::vector<Subject> words;           // Style: the words it is to hold
};

// One --where or one FIELD=VALUE / +WORD / -WORD; "" when understood, else
// what is wrong with it, for a usage error.
std::string ParseCondition(LaterKind kind, std::string_view text, Condition& out);
std::string ParseSetting(LaterKind kind, std::string_view text, Setting& out);

// "+WORD" or "-WORD" naming a Style word or a flag: a setting, never an
// option, on the command line.
bool IsWordSetting(std::string_view word);

// A setting checked against the file's form: a value too long for the
// field, a setting the form cannot hold. "" when it may be made.
std::string CheckSetting(LaterKind kind, bool later, const Setting& s);

template <class Record>
bool Holds(const Condition& c, const AreaAt<Record>& a);
template <class Record>
void Apply(const Setting& s, AreaAt<Record>& a);

// Shell-style: * any run, ? any one byte, [...] a set (! or ^ negates, a-z
// ranges); letters compared without regard to case.
bool GlobMatch(std::string_view pattern, std::string_view text);

}  // namespace qv
