// The two tables of field names.
#include "records/field_names.h"

#include <iterator>

#include "records/file_record.h"
#include "records/msg_record.h"

namespace qv {

namespace {

// Ties field names to their places in the records, so a FieldRef leads to its name and a name to
// its table index. Each macro builds an entry from one identifier, the # giving its text and the
// field macro its offset and width, so the two cannot disagree. The lookups walk whichever table
// they are handed.
#define QV_MSG_NAMED(name) NamedField{#name, QV_MSG_FIELD(name)}
#define QV_FILE_NAMED(name) NamedField{#name, QV_FILE_FIELD(name)}

const NamedField kMsgFields[] = {
    QV_MSG_NAMED(AreaName),     QV_MSG_NAMED(MsgInfo),          QV_MSG_NAMED(MsgAccess),
    QV_MSG_NAMED(Type),         QV_MSG_NAMED(Local),            QV_MSG_NAMED(Matrix),
    QV_MSG_NAMED(Conference),   QV_MSG_NAMED(EchoMail),         QV_MSG_NAMED(Path),
    QV_MSG_NAMED(MsgBarricade), QV_MSG_NAMED(MsgMenuName),      QV_MSG_NAMED(Origin),
    QV_MSG_NAMED(MsgName),      QV_MSG_NAMED(MsgOverride),      QV_MSG_NAMED(RenumDays),
    QV_MSG_NAMED(RenumMax),     QV_MSG_NAMED(Alias),            QV_MSG_NAMED(PublicOnly),
    QV_MSG_NAMED(Anonymous),    QV_MSG_NAMED(PrivateOnly),      QV_MSG_NAMED(UseRealName),
    QV_MSG_NAMED(PublicAndPrivate), QV_MSG_NAMED(NoRealNameKludge), QV_MSG_NAMED(ReadOnly),
    QV_MSG_NAMED(HighBitAllowed),
};

const NamedField kFileFields[] = {
    QV_FILE_NAMED(AreaName),      QV_FILE_NAMED(Download),     QV_FILE_NAMED(FileAccess),
    QV_FILE_NAMED(FileBarricade), QV_FILE_NAMED(FileInfo),     QV_FILE_NAMED(FileList),
    QV_FILE_NAMED(FileMenuName),  QV_FILE_NAMED(FileOverride), QV_FILE_NAMED(Upload),
};

// An entry added or dropped without changing the header's count stops the build here.
static_assert(std::size(kMsgFields) == kMsgNamedFields);
static_assert(std::size(kFileFields) == kFileNamedFields);

#undef QV_MSG_NAMED
#undef QV_FILE_NAMED

}  // namespace

std::span<const NamedField> MsgFieldNames() { return kMsgFields; }
std::span<const NamedField> FileFieldNames() { return kFileFields; }

// Offset and width must both match: in the file table 32 and 30 find AreaName, while the spare at
// offset 2 gives nullptr.
const NamedField* FindNamedField(std::span<const NamedField> names, FieldRef field) {
  for (const NamedField& f : names)
    if (f.field.offset == field.offset && f.field.width == field.width) return &f;
  return nullptr;
}

// Case counts: "Download" gives 1 in the file table, "download" gives -1. Reordering a table
// changes these results.
int NamedFieldIndex(std::span<const NamedField> names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name == names[i].name) return static_cast<int>(i);
  return -1;
}

}  // namespace qv
