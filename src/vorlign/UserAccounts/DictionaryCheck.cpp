/*
 * Checks passwords against a set of listed words. Load and ContainsWord put both sides through the
 * same UTF-16 conversion and lower-casing, so they compare exactly. Until a load has added words,
 * no password matches.
 */
#include "vorlign/UserAccounts/DictionaryCheck.h"

#include <fstream>

#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// As the C runtime's default locale does: A to Z only.
void LowerAscii(std::u16string& text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
}

}  // namespace

CDictionaryCheck& CDictionaryCheck::GetInstance() {
  // Built at the first call with the path of that moment; the words come in through Load.
  static CDictionaryCheck dictionary(CVkWorkSpace::GetInstance()->GetDictionaryPath());
  return dictionary;
}

bool CDictionaryCheck::Load() {
  if (path_.empty()) return false;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::u16string word = Utf8ToUtf16(line);
    LowerAscii(word);
    if (word.size() > longest_) longest_ = word.size();
    words_.insert(std::move(word));
  }
  loaded_ = true;
  return true;
}

bool CDictionaryCheck::ContainsWord(const std::string& password) const {
  if (words_.empty()) return false;
  std::u16string text = Utf8ToUtf16(password);
  LowerAscii(text);
  const size_t longest = std::min(longest_, text.size());
  // Tries each length from 4 up at each start, so shorter listed words never match. With "pass"
  // listed, "xPass1" matches at start 1.
  for (size_t n = 4; n <= longest; ++n)
    for (size_t start = 0; start + n <= text.size(); ++start)
      if (words_.count(text.substr(start, n)) != 0) return true;
  return false;
}
