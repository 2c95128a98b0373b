#pragma once
// The ANSI code page of the program: one process-wide code page (Windows-1252
// by default) for texts that go to devices, payloads and fixed-width fields.
// Inside the program text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ansi {

// Sets the process-wide code page by its iconv name. False when unknown.
bool SetCodePage(const std::string& name);
std::string CodePage();

// UTF-8 to the code page; characters it cannot hold become '?'.
std::string FromUtf8(std::string_view utf8);
// Code-page bytes to UTF-8.
std::string ToUtf8(std::string_view bytes);

// The first character of a UTF-8 text that the code page cannot hold (its
// UTF-8 bytes; a broken sequence counts as one), empty when it holds them
// all. What FromUtf8 would turn into '?'.
std::string FirstUnheld(std::string_view utf8);

// Fills a fixed-width narrow field from UTF-8 text: converts, copies at most
// the field's width (or width - 1 when the field must stay NUL-terminated)
// and zero-fills the rest.
void FillField(void* field, size_t width, std::string_view utf8, bool nulTerminated);

// Reads a fixed-width narrow field (up to its first NUL or its width) as UTF-8.
std::string ReadField(const void* field, size_t width);

}  // namespace platform::ansi
