/*
 * Converts text between UTF-8 and the ANSI form of platform::ansi and hands it out as a new array,
 * a string or in the caller's buffer. Both forms are char bytes; no wide characters are involved.
 */
#include "vorlign/core/UnicodeSupport.h"

#include <cstring>

#include "platform/Ansi.h"
#include "vorlign/core/VkException.h"

namespace {

// A zero-filled array of the text, its terminator and one more byte.
std::unique_ptr<char[]> CopyOut(const std::string& text) {
  // make_unique zeroes the array, so copying the text alone leaves it terminated: "abc" takes 5
  // bytes, the last two zero.
  auto out = std::make_unique<char[]>(text.size() + 2);
  std::memcpy(out.get(), text.data(), text.size());
  return out;
}

// A text that does not fit is refused, not cut, and the buffer stays untouched: "abc" needs a size
// of 4.
bool CopyInto(const std::string& text, char* buffer, size_t size) {
  if (buffer == nullptr || text.size() + 1 > size) return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

}  // namespace

std::unique_ptr<char[]> UNICODEtoASCII(std::string_view text) {
  VK_TRY
    return CopyOut(platform::ansi::FromUtf8(text));
  VK_CATCH_RETURN("UNICODEtoASCII", nullptr)
}

// The size is measured against the converted text, whose length can differ from the input's.
bool UNICODEtoASCIIBuffer(std::string_view text, char* buffer, size_t size) {
  VK_TRY
    return CopyInto(platform::ansi::FromUtf8(text), buffer, size);
  VK_CATCH_RETURN("UNICODEtoASCIIBuffer", false)
}

std::unique_ptr<char[]> ASCIItoUNICODE(const char* narrow) {
  VK_TRY
    if (narrow == nullptr) return nullptr;
    return CopyOut(platform::ansi::ToUtf8(narrow));
  VK_CATCH_RETURN("ASCIItoUNICODE", nullptr)
}

// Null gives an empty string, so here it looks the same as empty text.
std::string ASCIItoUNICODEString(const char* narrow) {
  VK_TRY
    if (narrow == nullptr) return std::string();
    return platform::ansi::ToUtf8(narrow);
  VK_CATCH_RETURN("ASCIItoUNICODEString", std::string())
}

bool ASCIItoUNICODEBuffer(const char* narrow, char* buffer, size_t size) {
  VK_TRY
    if (narrow == nullptr) return false;
    return CopyInto(platform::ansi::ToUtf8(narrow), buffer, size);
  VK_CATCH_RETURN("ASCIItoUNICODEBuffer", false)
}
