// Terminal bytes with their timing. The first byte chooses the decoder's
// options; then each pair is (milliseconds since the byte before, byte), so
// both the lone-Esc and the abandoned-sequence timeouts are reached.
//
// Held for every input: a key is either a character or an extended code,
// never a zero character alone; while a sequence is pending its bytes give
// no keys (at most an Esc that came before it); a timeout at the deadline
// settles everything; and a decoder settled at each deadline, as the
// terminal's wait does, gives the same keys as one that only sees the
// next byte late.
#include <vector>

#include "fuzz_support.h"
#include "terminal/key_decoder.h"

namespace {

using qv::Key;
using qv::KeyDecoder;

qv::KeyDecoderOptions OptionsFrom(std::uint8_t b) {
  qv::KeyDecoderOptions o;
  o.shiftFnAsF11To20 = (b & 1) != 0;
  o.ss3ArrowsAreCtrl = (b & 2) != 0;
  o.escPrefixIsAlt = (b & 4) == 0;  // on unless asked, as in a terminal
  return o;
}

std::vector<Key> Drain(KeyDecoder& d) {
  std::vector<Key> keys;
  while (d.hasKey()) keys.push_back(d.popKey());
  return keys;
}

void CheckWellFormed(const std::vector<Key>& keys) {
  for (const Key& k : keys) QV_FUZZ_CHECK((k.ch == 0) != (k.code == 0), "a key is a character or an extended code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const qv::KeyDecoderOptions opt = OptionsFrom(data[0]);
  KeyDecoder late(opt), waiting(opt);
  std::vector<Key> lateKeys, waitingKeys;
  KeyDecoder::Ms now = 0;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    now += data[i];
    const std::uint8_t byte = data[i + 1];

    // The waiting decoder is woken at its deadline before the byte comes.
    if (auto d = waiting.deadline(); d && now >= *d) {
      waiting.timeout(*d);
      QV_FUZZ_CHECK(!waiting.deadline(), "a timeout at the deadline settles everything");
    }
    waiting.feed(byte, now);
    for (const Key& k : Drain(waiting)) waitingKeys.push_back(k);

    // The late decoder settles inside feed(); only when nothing fell due
    // can the byte be held to continuing a sequence.
    auto before = late.deadline();
    bool settles = before && now >= *before;
    late.feed(byte, now);
    std::vector<Key> keys = Drain(late);
    if (!settles && late.deadline()) {
      for (const Key& k : keys)
        QV_FUZZ_CHECK(k == Key::Char(qv::kKeyEsc), "a pending sequence gives no key of its bytes");
    }
    lateKeys.insert(lateKeys.end(), keys.begin(), keys.end());
  }

  late.flush();
  QV_FUZZ_CHECK(!late.deadline(), "flush leaves nothing pending");
  for (const Key& k : Drain(late)) lateKeys.push_back(k);
  if (auto d = waiting.deadline()) waiting.timeout(*d);
  QV_FUZZ_CHECK(!waiting.deadline(), "a timeout at the deadline settles everything");
  for (const Key& k : Drain(waiting)) waitingKeys.push_back(k);

  CheckWellFormed(lateKeys);
  QV_FUZZ_CHECK(lateKeys == waitingKeys, "waking at the deadline changes no key");
  return 0;
}
