// What a finished escape sequence, or Esc before a character, means as a PC
// key: the tables of the terminal families, looked up once the decoder has
// parsed a sequence generically (parameters, then a final byte).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "terminal/key.h"
#include "terminal/key_decoder.h"

namespace qv {

// "CSI params final": the PC extended code, or -1 when the sequence names
// no key (unknown, or parameters that are not plain numbers).
int CsiKeyCode(std::string_view params, char final, bool alt, const KeyDecoderOptions& opt);
// "SS3 params final": the key (the keypad's characters and Enter are
// characters), or none.
std::optional<Key> Ss3Key(std::string_view params, char final, bool alt, const KeyDecoderOptions& opt);
// "ESC [ [ c", the Linux console's F1-F5: the code, or -1 past E.
int LinuxFunctionKeyCode(char c, bool alt);
// Alt with the character c: the PC code of the key bearing it, or -1.
int AltCharCode(std::uint8_t c);

}  // namespace qv
