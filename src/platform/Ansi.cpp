#include "platform/Ansi.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform::ansi {

namespace {

std::mutex g_lock;
std::string g_codePage = "WINDOWS-1252";

// Converts with iconv; bytes it cannot convert become '?' (one per input
// character: a whole UTF-8 sequence is skipped at once).
std::string Convert(std::string_view in, const char* to, const char* from, bool inputIsUtf8) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * (inputIsUtf8 ? 1 : 2) + 4);
  const char* src = in.data();
  size_t srcLeft = in.size();
  char buf[256];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof(buf);
    size_t r = iconv(cd, const_cast<char**>(&src), &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one character and go on.
      // One '?' per character: a lead byte and its continuation bytes, but
      // never the next character when the sequence is broken.
      size_t skip = 1;
      if (inputIsUtf8) {
        unsigned char c = static_cast<unsigned char>(*src);
        size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        while (skip < want && skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      }
      src += skip;
      srcLeft -= skip;
      out.push_back('?');
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

bool SetCodePage(const std::string& name) {
  iconv_t cd = iconv_open(name.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  std::lock_guard<std::mutex> g(g_lock);
  g_codePage = name;
  return true;
}

std::string CodePage() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_codePage;
}

static bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string FromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert(utf8, CodePage().c_str(), "UTF-8", true);
}

std::string FirstUnheld(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string();
  iconv_t cd = iconv_open(CodePage().c_str(), "UTF-8");
  // An unknown page converts nothing, so it changes nothing either.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string unheld;
  for (size_t at = 0; at < utf8.size() && unheld.empty();) {
    // One character at a time: its lead byte and continuation bytes.
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    const size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < want && at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
      ++length;
    const char* src = utf8.data() + at;
    size_t srcLeft = length;
    char buf[16];
    char* dst = buf;
    size_t dstLeft = sizeof(buf);
    if (iconv(cd, const_cast<char**>(&src), &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
      unheld.assign(utf8.substr(at, length));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    at += length;
  }
  iconv_close(cd);
  return unheld;
}

std::string ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  return Convert(bytes, "UTF-8", CodePage().c_str(), false);
}

void FillField(void* field, size_t width, std::string_view utf8, bool nulTerminated) {
  if (width == 0) return;
  std::string bytes = FromUtf8(utf8);
  size_t room = nulTerminated ? width - 1 : width;
  if (bytes.size() > room) {
    // Whole characters only: a multi-byte code page must not leave half of
    // one at the end. Every character takes at least one byte, so at most
    // `room` of them fit; drop more from the end until the rest fits.
    size_t chars = 0, end = 0;
    for (; end < utf8.size(); ++end)
      if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && chars++ == room) break;
    utf8 = utf8.substr(0, end);
    bytes = FromUtf8(utf8);
    while (bytes.size() > room && !utf8.empty()) {
      size_t cut = utf8.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
      utf8 = utf8.substr(0, cut);
      bytes = FromUtf8(utf8);
    }
  }
  size_t n = bytes.size() < room ? bytes.size() : room;
  auto* dst = static_cast<char*>(field);
  std::memcpy(dst, bytes.data(), n);
  std::memset(dst + n, 0, width - n);
}

std::string ReadField(const void* field, size_t width) {
  auto* p = static_cast<const char*>(field);
  size_t n = 0;
  while (n < width && p[n] != '\0') ++n;
  return ToUtf8(std::string_view(p, n));
}

}  // namespace platform::ansi
