// The commands' half of the codecs, by the list's form.
#include "commands/form_commands.h"

namespace qv {

template <class Record>
const FormCommands<Record>& CommandsOf(const AreaList<Record>& list) {
  switch (list.form) {
    case CtlForm::Later: return LaterCommands<Record>();
    case CtlForm::Toml: return TomlCommands<Record>();
    case CtlForm::Earlier: break;
  }
  return EarlierCommands<Record>();
}

template const FormCommands<MsgAreaRecord>& CommandsOf(const MsgAreaList&);
template const FormCommands<FileAreaRecord>& CommandsOf(const FileAreaList&);

}  // namespace qv
