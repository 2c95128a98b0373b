#pragma once
// Helpers the editors share for the fixed-width name fields of the router
// database records and for names that end in a number (UTF-8 text inside).
#include <cstddef>
#include <cstdint>
#include <string>

namespace VkControl {

// The text of a narrow field up to its first zero byte or n bytes, decoded
// with the program's ANSI code page.
std::string CStringFromCharBuf(const char* buffer, size_t n);

// Copies min(sourceLength, destinationSize - 1) bytes and zero-fills the rest,
// so the destination always ends with a zero byte. Returns 0.
int CopyCharBuf(const char* source, size_t sourceLength, char* destination, size_t destinationSize);

// Non-empty and decimal digits only.
bool IsAllDigits(const std::string& text);

// Non-empty, and digits only or ending in a digit run whose value is not 0.
bool IsIncrementableName(const std::string& text);

// Replaces the text by the next name (its trailing number, taken as 16 bits,
// plus one modulo 65536); false and the text unchanged when there is no
// non-zero number or the result would exceed maxLength characters.
bool IncrementName(std::string& text, size_t maxLength);

}  // namespace VkControl
