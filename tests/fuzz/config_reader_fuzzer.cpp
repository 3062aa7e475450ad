// quorvel.cfg as any bytes.
//
// Held: a file of fewer than 35 lines is refused as input past its end, any
// other is read; the default records taken into the buffers, stored back
// and taken again leave the buffers as they were; and the file the
// configuration writes reads back to the same 35 lines.
#include <array>
#include <cstring>
#include <string>

#include "base/failure.h"
#include "config/config.h"
#include "fuzz_support.h"

namespace {

struct Lines {
  std::string path;
  std::array<std::string, 25> msg;
  std::array<std::string, 9> file;
  bool operator==(const Lines&) const = default;
};

Lines LinesOf(const qv::Config& cfg) { return {cfg.MaximusPath, cfg.MsgDefaults, cfg.FileDefaults}; }

// False when the file is refused.
bool Read(qv::Config& cfg) {
  qv::DosFile file = qv::OpenConfiguration();
  try {
    qv::ReadConfiguration(cfg, file);
  } catch (const qv::Failure& f) {
    QV_FUZZ_CHECK(f.text.ends_with(" are needed: see quorvel --init"), "a configuration is refused only when short");
    return false;
  }
  return true;
}

void CheckDefaultsRoundTrip(qv::Config& cfg) {
  qv::MsgAreaRecord msg;
  qv::FileAreaRecord file;
  std::memset(&msg, ' ', sizeof msg);
  std::memset(&file, ' ', sizeof file);
  qv::ApplyMsgDefaults(cfg, msg);
  qv::ApplyFileDefaults(cfg, file);
  const qv::MsgAreaRecord msgBefore = msg;
  const qv::FileAreaRecord fileBefore = file;
  qv::StoreMsgDefaults(cfg, msg);
  qv::StoreFileDefaults(cfg, file);
  qv::ApplyMsgDefaults(cfg, msg);
  qv::ApplyFileDefaults(cfg, file);
  QV_FUZZ_CHECK(std::memcmp(&msg, &msgBefore, sizeof msg) == 0 && std::memcmp(&file, &fileBefore, sizeof file) == 0,
                "stored defaults apply as they were");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::EnterScratchDir();
  qv::fuzz::PutFile(qv::kConfigFile, qv::fuzz::Bytes(data, size));
  qv::Config cfg;
  if (!Read(cfg)) return 0;
  const Lines read = LinesOf(cfg);

  qv::WriteConfiguration(cfg);
  qv::Config again;
  QV_FUZZ_CHECK(Read(again), "the written configuration is read");
  QV_FUZZ_CHECK(LinesOf(again) == read, "the written configuration reads back to the same lines");

  CheckDefaultsRoundTrip(cfg);
  return 0;
}
