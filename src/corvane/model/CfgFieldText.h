#pragma once
// Field texts of the router database's records: fixed-width ANSI byte fields,
// zero-padded and not necessarily terminated. Lookups and uniqueness tests
// compare them byte for byte with a text already in the ANSI code page.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Ansi.h"

namespace corvane::cfgtext {

// The bytes of a field up to its first NUL or its width.
inline std::string_view Field(const char* field, size_t width) {
  const void* nul = std::memchr(field, 0, width);
  return std::string_view(field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : width);
}

template <size_t N>
inline std::string_view Field(const char (&field)[N]) {
  return Field(field, N);
}

// A field as UTF-8 text.
template <size_t N>
inline std::string Text(const char (&field)[N]) {
  return platform::ansi::ReadField(field, N);
}

// A UTF-8 text in the ANSI code page, as fields hold it.
inline std::string ToAnsi(const std::string& utf8) { return platform::ansi::FromUtf8(utf8); }

// A narrow text as it is; a null pointer matches nothing.
inline bool Equals(std::string_view field, const char* text) { return text && field == std::string_view(text); }

// Length of a UTF-8 text in UTF-16 code units (the characters a wide text counts).
inline size_t WideLength(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    n += c >= 0xF0 ? 2 : 1;            // outside the basic plane: a surrogate pair
  }
  return n;
}

// The text cut to at most `chars` characters (UTF-16 code units, as a wide
// text counts them), never inside a character.
inline std::string CutWide(std::string_view utf8, size_t chars) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    const size_t width = c >= 0xF0 ? 2 : 1;
    if (units + width > chars) return std::string(utf8.substr(0, i));
    units += width;
  }
  return std::string(utf8);
}

// Writes a text into a fixed field of `width` bytes that keeps as many
// characters: cut to that many characters, converted to the code page,
// copied without terminator (whole characters only) and zero-padded.
inline void PutField(void* field, size_t width, std::string_view utf8) {
  platform::ansi::FillField(field, width, CutWide(utf8, width), false);
}

// As PutField, and the text itself keeps the cut form.
inline void PutFieldCut(void* field, size_t width, std::string& utf8) {
  utf8 = CutWide(utf8, width);
  platform::ansi::FillField(field, width, utf8, false);
}

// The length rule of the name checks: 1 to maxChars characters.
inline bool LengthOk(const std::string& utf8, size_t maxChars) {
  size_t n = WideLength(utf8);
  return n > 0 && n <= maxChars;
}

}  // namespace corvane::cfgtext
