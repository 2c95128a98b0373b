/*
 * Judges XML by a reader other than the program's own: xmllint when the shell finds it, else a
 * walk over the bytes. An empty result means accepted, and other text is the complaint. Text in
 * memory goes through a temporary file, so both entry points share one path. The byte walk does
 * not look at tags or nesting and therefore accepts more than xmllint does.
 */
#include "ConformingXml.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TestSupport.h"

namespace vktest {

namespace {

bool HaveXmllint() {
  // The static keeps the answer, so the shell is started once per process.
  static const bool have = std::system("xmllint --version >/dev/null 2>&1") == 0;
  return have;
}

// Serves both raw characters and the numbers in references, so the two are held to the same range.
bool Allowed(unsigned long c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Written from the UTF-8 and XML 1.0 definitions, apart from the program's own
// code.
std::string StrictCheck(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned long c = 0;
    if (b < 0x80) {
      n = 1;
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4;
      c = b & 0x07;
    } else {
      return "byte " + std::to_string(i) + " starts no UTF-8 character";
    }
    // Checked before the continuation bytes are read, which keeps the loop below inside the
    // string.
    if (i + n > s.size()) return "a UTF-8 character is cut at the end";
    for (size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return "a broken UTF-8 character at byte " + std::to_string(i);
      c = (c << 6) | (t & 0x3F);
    }
    // The smallest code point that needs n bytes. C0 AF decodes to 0x2F, below the 0x80 for two
    // bytes, so it is overlong.
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (n > 1 && c < least[n]) return "an overlong UTF-8 form at byte " + std::to_string(i);
    if (!Allowed(c)) return "character " + std::to_string(c) + " at byte " + std::to_string(i);
    if (c == '&' && s.compare(i, 2, "&#") == 0) {
      const bool hex = s.compare(i, 3, "&#x") == 0;
      const size_t end = s.find(';', i);
      if (end == std::string::npos) return "an unended reference";
      // For "&#x1F;" the prefix takes 3 characters and leaves "1F", which is 31 and refused. A
      // reference without digits converts to 0 and is refused as well.
      const std::string digits = s.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
      const unsigned long ref = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
      if (!Allowed(ref)) return "a reference to character " + std::to_string(ref);
    }
    i += n;
  }
  return std::string();
}

}  // namespace

std::string ConformingXmlReader() { return HaveXmllint() ? "xmllint" : "strict byte check"; }

std::string ConformingXmlError(const std::filesystem::path& file) {
  if (!HaveXmllint()) return StrictCheck(ReadAll(file));
  // popen passes on standard output only, so the complaints on standard error are sent there too.
  const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "xmllint did not start";
  std::string out;
  std::array<char, 512> chunk{};
  size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
  const int status = ::pclose(pipe);
  // An empty result would count as accepted, so a silent failure needs a text of its own.
  if (status != 0 && out.empty()) out = "xmllint refused the file";
  // The first complaints say enough.
  if (out.size() > 1500) out = out.substr(0, 1500) + "...";
  return status == 0 ? std::string() : out;
}

std::string ConformingXmlTextError(const std::string& text) {
  TempDir dir;
  WriteAll(dir / "saved.xml", text);
  return ConformingXmlError(dir / "saved.xml");
}

}  // namespace vktest
