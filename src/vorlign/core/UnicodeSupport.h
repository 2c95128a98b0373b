#pragma once
// Conversions between the program's text (UTF-8) and narrow text in the
// process's ANSI code page (platform::ansi, Windows-1252 by default).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A new NUL-terminated code-page copy of the text, zero-filled one byte
// beyond its terminator; null after a reported exception.
std::unique_ptr<char[]> UNICODEtoASCII(std::string_view text);
// Converts into buffer (size in bytes) when the converted text and its
// terminator fit; otherwise false and the buffer is untouched.
bool UNICODEtoASCIIBuffer(std::string_view text, char* buffer, size_t size);

// A new NUL-terminated UTF-8 copy of code-page text, zero-filled one byte
// beyond its terminator; null for a null text or after a reported exception.
std::unique_ptr<char[]> ASCIItoUNICODE(const char* narrow);
// The converted text; empty for a null text or after a reported exception.
std::string ASCIItoUNICODEString(const char* narrow);
// Converts into buffer (size in bytes) when the converted text and its
// terminator fit; otherwise false.
bool ASCIItoUNICODEBuffer(const char* narrow, char* buffer, size_t size);
