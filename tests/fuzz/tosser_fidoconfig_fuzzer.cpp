// A tosser's list in the Fidoconfig form as any bytes, with a file it may include:
// see tosser_list_check.h for what is held.
#include "tosser_list_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::CheckList(qv::TosserFormat::Fidoconfig, data, size);
  return 0;
}
