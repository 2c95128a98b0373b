// The bytes of XML files: what we write is XML 1.0 in UTF-8 whatever the
// texts held; what we read is UTF-8 or converted to it, or refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/XmlText.h"

using namespace std::string_literals;

TEST(XmlText, SafeOutputKeepsMarkupAndMendsOnlyWhatXmlForbids) {
  struct Case {
    const char* what;
    std::string in;
    // Text gets '?' and names get '_'. Broken sequences are mended byte by byte, so the five bytes
    // of the overlong and surrogate case give five marks, while U+FFFE, well formed but forbidden,
    // gives one for its three bytes. A forbidden reference shrinks to one mark as a whole. CR
    // turns into &#13; because an XML parser would read a raw one as LF.
    std::string out;
  };
  const Case cases[] = {
      {"plain text and markup", "<a>Studio &amp; B</a>\n\t", "<a>Studio &amp; B</a>\n\t"},
      {"C0 controls but tab, LF and CR", "<a>\x01\x08\x0B\x0C\x1F\x7F</a>", "<a>?????\x7F</a>"},
      {"a NUL byte", "<a>x\0y</a>"s, "<a>x?y</a>"},
      {"CR as a reference", "<a>1\r2\r\n3</a>", "<a>1&#13;2&#13;\n3</a>"},
      {"bytes that are no UTF-8", "<a>\xC9t\xFF\x80</a>",
       "<a>?t?"
       "?</a>"},
      {"a cut sequence", "<a>\xE2\x82</a>",
       "<a>?"
       "?</a>"},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", "?????"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "??"},
      {"references to forbidden characters, as the serialiser writes controls",
       "<a>&#01;&#x1F;&#0;&#xD800;&#1114112;</a>",
       "<a>?????"
       "</a>"},
      {"other references and entities stay", "<a>&#13;&#9;&#65;&#x20AC;&amp;&#;&#x;</a>",
       "<a>&#13;&#9;&#65;&#x20AC;&amp;&#;&#x;</a>"},
      {"bytes that are no UTF-8 in element and attribute names", "<a\xB9 b\xFF=\"\xFF\" c='\x01'>\xFF</a\xB9>",
       "<a_ b_=\"?\" c='?'>?</a_>"},
      {"declarations and processing instructions mend with '_', as their names want",
       "<?xml versio\xB2n=\"1.0\"?><?pi \xFF>x?><a/>", "<?xml versio_n=\"1.0\"?><?pi _>x?><a/>"},
      {"comments, sections and document types mend with '?', and the text after them too",
       "<?xml v='1'?><!-- it's \xFF --><![CDATA[\xFF>]]><!DOCTYPE a><a>\xFF</a>",
       "<?xml v='1'?><!-- it's ? --><![CDATA[?>]]><!DOCTYPE a><a>?</a>"},
      {"other characters stay", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 \xC2\x85",
       "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 \xC2\x85"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::xml::SafeOutput(c.in), c.out) << c.what;
    EXPECT_TRUE(platform::xml::IsValidUtf8(platform::xml::SafeOutput(c.in))) << c.what;
  }
  EXPECT_FALSE(platform::xml::IsValidUtf8("\xC3"));
  // These bytes decode to 0x110000, one above the last code point; the next check takes 0x10FFFF
  // itself, F4 8F BF BF.
  EXPECT_FALSE(platform::xml::IsValidUtf8("\xF4\x90\x80\x80")) << "above U+10FFFF";
  EXPECT_TRUE(platform::xml::IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

TEST(XmlText, InputIsUtf8ConvertedFromADeclaredSingleByteEncodingOrRefused) {
  struct Case {
    const char* what;
    std::string in;
    bool accepted;
    std::string utf8;  // when accepted
    // Set only for the UTF-16 case, whose bytes come back unchanged, mark included; in the other
    // accepted cases the result is UTF-8.
    bool passThrough;
  };
  // The expected output keeps this declaration although the text behind it is now UTF-8, so a
  // parser of the result has to be told the encoding instead of taking it from there. In the
  // accepted case E9 becomes C3 A9 and 80, the euro sign, becomes E2 82 AC.
  const std::string decl1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
  const Case cases[] = {
      {"no declaration, UTF-8", "<a>Caf\xC3\xA9</a>", true, "<a>Caf\xC3\xA9</a>", false},
      {"a UTF-8 mark", "\xEF\xBB\xBF<a/>", true, "<a/>", false},
      {"declared UTF-8", "<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>", true,
       "<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>", false},
      {"no declaration, not UTF-8", "<a>Caf\xE9</a>", false, "", false},
      {"declared UTF-8, not UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE9</a>", false, "", false},
      {"windows-1252", decl1252 + "<a>Caf\xE9 \x80</a>", true, decl1252 + "<a>Caf\xC3\xA9 \xE2\x82\xAC</a>", false},
      {"windows-1252, a byte it does not define", decl1252 + "<a>\x81</a>", false, "", false},
      {"ISO-8859-1 in any case", "<?xml version=\"1.0\" encoding = \"iso-8859-1\" ?><a>\xE9</a>", true,
       "<?xml version=\"1.0\" encoding = \"iso-8859-1\" ?><a>\xC3\xA9</a>", false},
      {"US-ASCII with a high byte", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>\xE9</a>", false, "", false},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", false, "", false},
      {"UTF-16 with its mark", "\xFF\xFE<\0a\0/\0>\0"s, true, "\xFF\xFE<\0a\0/\0>\0"s, true},
  };
  for (const Case& c : cases) {
    std::string utf8, error;
    bool passThrough = false;
    const bool accepted = platform::xml::InputToUtf8(c.in, utf8, passThrough, error);
    EXPECT_EQ(accepted, c.accepted) << c.what;
    if (!accepted) {
      // A refusal must come with a reason; the other outputs are not looked at then.
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(utf8, c.utf8) << c.what;
    EXPECT_EQ(passThrough, c.passThrough) << c.what;
  }
}
