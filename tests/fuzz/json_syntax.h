// Whether a text is one well-formed JSON document: the grammar of values,
// strings without raw control characters and with valid escapes, numbers
// in JSON's own form, and UTF-8 throughout (the encoding JSON text must
// have). A recursive descent over the text, nesting bounded so that a bad
// document cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <string_view>

namespace qv::fuzz {

// Walks one cursor forward over the text, each parser consuming what it accepts. Value chooses a
// parser from the next byte, and the object and array parsers call back into it for what they
// hold. There is no backtracking: a parser that fails may leave the cursor in the middle of a
// token, so its failure goes straight up to the caller.
class JsonSyntax {
 public:
  static bool Valid(std::string_view text) {
    JsonSyntax p(text);
    p.Blanks();
    if (!p.Value(0)) return false;
    p.Blanks();
    // Text left after the value fails the document: "{} x" stops at 3 of 4 bytes.
    return p.at_ == text.size();
  }

  static bool Utf8(std::string_view text) {
    JsonSyntax p(text);
    while (p.More())
      if (!p.Utf8Char()) return false;
    return true;
  }

 private:
  static constexpr int kMaxDepth = 64;

  explicit JsonSyntax(std::string_view t) : t_(t) {}

  bool More() const { return at_ < t_.size(); }
  // The zero given at the end looks the same as a NUL byte in the text, which is why Eat also asks
  // More.
  char Peek() const { return More() ? t_[at_] : '\0'; }
  bool Eat(char c) {
    if (Peek() != c || !More()) return false;
    ++at_;
    return true;
  }
  void Blanks() {
    while (More() && (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r')) ++at_;
  }
  bool Word(std::string_view w) {
    if (t_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool Value(int depth) {
    // The outermost value has depth 0, so 65 nested arrays pass if the innermost is empty; a value
    // inside that one would be at depth 65 and fails.
    if (depth > kMaxDepth) return false;
    switch (Peek()) {
      case '{': return Members(depth);
      case '[': return Elements(depth);
      case '"': return String();
      case 't': return Word("true");
      case 'f': return Word("false");
      case 'n': return Word("null");
      // The end of the text also lands here and fails, since Number finds no digit.
      default: return Number();
    }
  }

  bool Members(int depth) {
    Eat('{');
    Blanks();
    if (Eat('}')) return true;
    for (;;) {
      Blanks();
      // String does not look at whether its opening quote was there, so the quote is tested first.
      if (Peek() != '"' || !String()) return false;
      Blanks();
      if (!Eat(':')) return false;
      Blanks();
      if (!Value(depth + 1)) return false;
      Blanks();
      if (Eat('}')) return true;
      if (!Eat(',')) return false;
    }
  }

  bool Elements(int depth) {
    Eat('[');
    Blanks();
    if (Eat(']')) return true;
    for (;;) {
      Blanks();
      if (!Value(depth + 1)) return false;
      Blanks();
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }

  static bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

  bool String() {
    Eat('"');
    while (More()) {
      unsigned char c = static_cast<unsigned char>(t_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        char e = Peek();
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k)
            if (at_ + k >= t_.size() || !IsHex(t_[at_ + k])) return false;
          // The cursor is on the u, so five steps pass it and its four digits.
          at_ += 5;
        } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos && More()) {
          ++at_;
        } else {
          return false;
        }
        continue;
      }
      if (!Utf8Char()) return false;
    }
    return false;
  }

  // One UTF-8 character, shortest form, no surrogate, at most U+10FFFF.
  bool Utf8Char() {
    // Reads without a bounds check, so callers must first know that a byte is left.
    unsigned char b = static_cast<unsigned char>(t_[at_]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || at_ + n > t_.size()) return false;
    // Keeps the lead byte's payload bits: for n = 3 the mask is 0x0F.
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char c = static_cast<unsigned char>(t_[at_ + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    at_ += n;
    return true;
  }

  bool Digits() {
    std::size_t from = at_;
    while (Peek() >= '0' && Peek() <= '9' && More()) ++at_;
    return at_ > from;
  }

  bool Number() {
    Eat('-');
    if (Eat('0')) {
      // A leading zero must stand alone, so 01 is refused while 0.1 goes on.
      if (Peek() >= '0' && Peek() <= '9') return false;
    } else if (!Digits()) {
      return false;
    }
    if (Eat('.') && !Digits()) return false;
    if (Eat('e') || Eat('E')) {
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
    }
    return true;
  }

  std::string_view t_;
  std::size_t at_ = 0;
};

}  // namespace qv::fuzz
