/*
 * Turns the bytes of an XML file into UTF-8 on the way in and replaces characters that XML forbids
 * on the way out. InputToUtf8 looks at the byte order mark first, then at the declared encoding,
 * and either checks the text or converts it through iconv. SafeOutput walks the markup once as a
 * small state machine, because the replacement depends on where a character stands. Both
 * directions rely on DecodeOne for strict UTF-8, and no state outlasts a call.
 */
#include "platform/XmlText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/Text.h"

namespace platform::xml {

namespace {

// The code point of the well-formed UTF-8 sequence at `at` and its length;
// length 0 when the bytes there are not one.
struct Decoded {
  char32_t code = 0;
  size_t length = 0;
};

Decoded DecodeOne(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // The lead byte is read unchecked, so at must be below s.size().
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t code = 0;
  // The smallest code point that needs this length. E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong.
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return {};
  }
  if (at + length > s.size()) return {};
  for (size_t i = 1; i < length; ++i) {
    const unsigned char c = byte(at + i);
    if ((c & 0xC0) != 0x80) return {};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
    // sign.
    code = (code << 6) | (c & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// Surrogates and values above 0x10FFFF pass here. DecodeOne never returns them, and SafeOutput
// tests for them itself when it meets a reference.
bool XmlChar(char32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  return c != 0xFFFE && c != 0xFFFF;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The encoding named by the XML declaration at the start; empty when none.
std::string DeclaredEncoding(std::string_view s) {
  // Only a declaration at the very first byte counts, so a byte order mark has to be removed
  // beforehand. One that cannot be read gives an empty string, which InputToUtf8 treats as UTF-8.
  if (s.substr(0, 5) != "<?xml") return std::string();
  const size_t end = s.find("?>");
  const std::string_view decl = s.substr(0, end);
  size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return std::string();
  at += 8;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n')) ++at;
  if (at >= decl.size() || decl[at] != '=') return std::string();
  ++at;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n')) ++at;
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return std::string();
  const char quote = decl[at++];
  const size_t close = decl.find(quote, at);
  if (close == std::string_view::npos) return std::string();
  return Lower(Trim(decl.substr(at, close - at)));
}

// Strict conversion from a single-byte code page: a byte the page does not
// define fails the whole conversion.
bool ConvertStrict(std::string_view in, const char* from, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  // Only a first guess: byte 0x80 of windows-1252 becomes three bytes, and append grows the string
  // when needed.
  out.reserve(in.size() * 2);
  const char* src = in.data();
  size_t left = in.size();
  bool ok = true;
  char buf[512];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t r = iconv(cd, const_cast<char**>(&src), &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    // E2BIG only means that buf is full; src and left have moved on and the next round continues
    // there. On other errors out is left with the part converted so far.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const Decoded d = DecodeOne(bytes, i);
    if (d.length == 0) return false;
    i += d.length;
  }
  return true;
}

namespace {

// A character reference ("&#N;" or "&#xH;") at `at`: its length, and the
// code point it names (0x110000 when out of range); length 0 when none.
size_t Reference(std::string_view s, size_t at, char32_t& code) {
  if (s.compare(at, 2, "&#") != 0) return 0;
  size_t i = at + 2;
  const bool hex = i < s.size() && s[i] == 'x';
  if (hex) ++i;
  const size_t first = i;
  uint32_t value = 0;
  for (; i < s.size() && i - first < 9; ++i) {
    const char c = s[i];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  if (i == first || i >= s.size() || s[i] != ';') return 0;
  code = value > 0x10FFFF ? 0x110000 : value;
  // The closing ';' is counted: "&#13;" gives length 5 and code 13.
  return i + 1 - at;
}

}  // namespace

std::string SafeOutput(std::string_view serialized) {
  // Where we are in the markup: a mended character inside a tag, outside its
  // quoted values, is part of a name, where '?' is not allowed.
  enum class Place { Text, Tag, Value, Special };
  Place place = Place::Text;
  char quote = 0;
  std::string_view specialEnd;
  const auto starts = [&](size_t at, std::string_view mark) { return serialized.compare(at, mark.size(), mark) == 0; };
  std::string out;
  out.reserve(serialized.size());
  for (size_t i = 0; i < serialized.size();) {
    // A processing instruction (the declaration among them) holds a target and
    // names too, and a '?' there could end it early: '_' as in a tag.
    const char mend = place == Place::Tag || (place == Place::Special && specialEnd == "?>") ? '_' : '?';
    const char c = serialized[i];
    // In a special section only its end mark is looked for, so a '<' or a quote inside a comment
    // does not change place.
    if (place == Place::Special && starts(i, specialEnd)) {
      out.append(specialEnd);
      i += specialEnd.size();
      place = Place::Text;
      continue;
    }
    if (place == Place::Text && c == '<') {
      // The order matters: "<!" is a prefix of the comment and CDATA marks and would match them if
      // it came first.
      for (std::string_view open : {"<!--", "<![CDATA[", "<?", "<!"}) {
        if (!starts(i, open)) continue;
        place = Place::Special;
        specialEnd = open == "<!--" ? "-->" : open == "<![CDATA[" ? "]]>" : open == "<?" ? "?>" : ">";
        out.append(open);
        i += open.size();
        break;
      }
      if (place == Place::Special) continue;
      // This and the branches below only change place; the character itself is copied further
      // down.
      place = Place::Tag;
    } else if (place == Place::Tag && (c == '"' || c == '\'')) {
      place = Place::Value;
      quote = c;
    } else if (place == Place::Tag && c == '>') {
      place = Place::Text;
    } else if (place == Place::Value && c == quote) {
      place = Place::Tag;
    }
    // The serialiser writes control characters as references: as forbidden
    // as the characters themselves.
    char32_t referenced = 0;
    if (const size_t length = Reference(serialized, i, referenced)) {
      // The range tests are needed because XmlChar lets surrogates and 0x110000 through. In text
      // "&#9;" is kept, while "&#1;" becomes '?'.
      const bool allowed = XmlChar(referenced) && !(referenced >= 0xD800 && referenced <= 0xDFFF) &&
                           referenced <= 0x10FFFF && referenced != 0;
      if (allowed)
        out.append(serialized.substr(i, length));
      else
        out.push_back(mend);
      i += length;
      continue;
    }
    const Decoded d = DecodeOne(serialized, i);
    if (d.length == 0) {
      out.push_back(mend);
      ++i;
      continue;
    }
    // XML parsers turn a literal carriage return into a line feed; in text and quoted values a
    // reference preserves it. Inside a tag it is mere white space and is copied.
    if (d.code == '\r' && place != Place::Tag)
      out += "&#13;";
    else if (!XmlChar(d.code))
      out.push_back(mend);
    else
      out.append(serialized.substr(i, d.length));
    i += d.length;
  }
  return out;
}

bool InputToUtf8(std::string_view bytes, std::string& utf8, bool& passThrough, std::string& error) {
  passThrough = false;
  error.clear();
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  using namespace std::string_view_literals;
  // The sv literals keep their length; as a plain C string the mark 00 00 FE FF would be empty.
  // These bytes are handed on unconverted, so utf8 does not hold UTF-8 when passThrough is true.
  if (starts("\xFF\xFE"sv) || starts("\xFE\xFF"sv) || starts("\x00\x00\xFE\xFF"sv)) {
    passThrough = true;
    utf8.assign(bytes);
    return true;
  }
  std::string_view body = bytes;
  if (starts("\xEF\xBB\xBF"sv)) body.remove_prefix(3);
  const std::string encoding = DeclaredEncoding(body);
  if (encoding.empty() || encoding == "utf-8" || encoding == "utf8") {
    if (!IsValidUtf8(body)) {
      error = "the file is not valid UTF-8";
      return false;
    }
    utf8.assign(body);
    return true;
  }
  // Stays null for a name outside this list, which is refused before iconv is asked. The
  // declaration is converted along with the rest and goes on naming the source encoding.
  const char* from = nullptr;
  if (encoding == "windows-1252" || encoding == "cp1252")
    from = "WINDOWS-1252";
  else if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "iso_8859-1" || encoding == "l1")
    from = "ISO-8859-1";
  else if (encoding == "us-ascii" || encoding == "ascii")
    from = "US-ASCII";
  if (from == nullptr) {
    error = "unsupported encoding \"" + encoding + "\"";
    return false;
  }
  if (!ConvertStrict(body, from, utf8)) {
    error = "the file holds bytes that are not " + encoding;
    return false;
  }
  return true;
}

}  // namespace platform::xml
