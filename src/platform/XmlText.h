#pragma once
// The bytes of the XML files the program reads and writes. Other programs
// read our files too: what we write is well-formed XML 1.0 in UTF-8 whatever
// a device or a user put into a text, and what we read is UTF-8 or converted
// to it before the parser sees it.
#include <string>
#include <string_view>

namespace platform::xml {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A serialised document made safe to write: bytes that are not UTF-8 and
// characters XML 1.0 forbids (C0 controls other than tab, LF and CR; U+FFFE,
// U+FFFF) each become '?', and a CR becomes "&#13;" so that it survives the
// reader's line-end normalisation. Inside a tag, outside its quoted values,
// such a character belongs to a name read leniently, and becomes '_' so the
// name stays one the reader accepts.
std::string SafeOutput(std::string_view serialized);

// The file's bytes as UTF-8 for the parser. A file with a UTF-16 or UTF-32
// byte-order mark is left to the parser (`passThrough`). A file declaring
// windows-1252, ISO-8859-1 (latin1) or US-ASCII is converted; one declaring
// UTF-8, or nothing, must be valid UTF-8. Anything else is refused: false,
// with the reason in `error`.
bool InputToUtf8(std::string_view bytes, std::string& utf8, bool& passThrough, std::string& error);

}  // namespace platform::xml
