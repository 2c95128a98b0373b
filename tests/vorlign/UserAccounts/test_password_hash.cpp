// Salts, hash texts, the password rules and the dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AccountsTestSupport.h"
#include "platform/Settings.h"
#include "vorlign/UserAccounts/DictionaryCheck.h"
#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/UserAccounts/RegExCheck.h"

namespace {

// 88 characters with two padding signs are the Base64 form of 64 bytes: 21 groups of 3 bytes and 1
// byte over make 22 groups of 4 characters. The length does not depend on the password's.
TEST(SaltedHash, EveryHashTextHas88CharactersEndingInPadding) {
  struct Case {
    const char* what;
    std::string password;
  };
  const Case cases[] = {
      {"empty", ""},
      {"120 characters", std::string(120, 'x')},
      {"non-ASCII", "Pässwörd€"},
      {"longer than the buffer", std::string(20000, 'y')},
  };
  for (const Case& c : cases) {
    const std::string hash = SaltedHash("abcdefgh", c.password);
    EXPECT_EQ(hash.size(), 88u) << c.what;
    EXPECT_EQ(hash.substr(86), "==") << c.what;
  }
}

TEST(SaltedHash, MatchesAVectorComputedOutsideTheProgram) {
  EXPECT_EQ(SaltedHash("abcdefgh", "mirkpol"),
            "NzM5NzRhMWZlZDJhNzg2Y2MwNGJlZmM1N2JhYmVmMTA1ZDdkNjc2MWMwODQ5OTc1MDQ2ZjcyYTk0OGY1MzhmMQ==");
  // Case matters, and the salt counts.
  EXPECT_NE(SaltedHash("abcdefgh", "Mirkpol"), SaltedHash("abcdefgh", "mirkpol"));
  // The salts differ in their last letter alone, and that is enough for another hash.
  EXPECT_NE(SaltedHash("abcdefgi", "mirkpol"), SaltedHash("abcdefgh", "mirkpol"));
}

TEST(SaltedHash, TextsThatDoNotFitTheBufferShareOneHash) {
  // 16,384 bytes with the terminator do not fit: the buffer stays zero.
  const std::string tooLong(16384, 'a');
  EXPECT_EQ(SaltedHash("abcdefgh", tooLong), SaltedHash("12345678", tooLong + "b"));
}

TEST(SaltedHash, ThePepperComesFromTheSettings) {
  const std::string before = SaltedHash("abcdefgh", "mirkpol");
  ASSERT_TRUE(platform::settings::SetString("UserAccounts", "Pepper", "another"));
  EXPECT_EQ(Pepper(), "another");
  const std::string after = SaltedHash("abcdefgh", "mirkpol");
  // Removes the setting before the comparisons, so that a failed one cannot leave the other pepper
  // to later tests.
  std::filesystem::remove(platform::settings::SettingsFile());
  EXPECT_NE(after, before);
  // The first hash comes back within the same process, so the pepper is not kept from an earlier
  // call.
  EXPECT_EQ(SaltedHash("abcdefgh", "mirkpol"), before);
}

TEST(GenerateSalt, SaltsOfOneSecondAreEqualAndOfTwoSecondsDiffer) {
  // On a running clock the two calls compared below could fall on either side of a full second.
  accountstest::FixedClock clock;
  const std::string first = GenerateSalt();
  EXPECT_EQ(first.size(), 8u);
  EXPECT_EQ(GenerateSalt(), first);
  clock.Advance(1);
  EXPECT_NE(GenerateSalt(), first);
  // The cast is needed because isprint is undefined for negative values, which a plain char can
  // hold.
  for (char c : first) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c))) << first;
}

TEST(ValidatePassword, LengthsRulesAndTheirTexts) {
  struct Case {
    const char* what;
    std::string password;
    bool valid;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", true, ""},
      {"120 characters", std::string(120, 'a'), true, ""},
      {"121 characters", std::string(121, 'a'), false,
       "The password is not valid. The password must be no more than 120 characters."},
      // Two-byte characters count once each.
      {"121 umlauts",
       [] {
         // 121 characters of two bytes make 242 bytes; the limit of 120 applies to the characters.
         std::string s;
         for (int i = 0; i < 121; ++i) s += "\xC3\xA4";
         return s;
       }(),
       false, "The password is not valid. The password must be no more than 120 characters."},
      {"anything else passes the rules", "1234-5678 \t\x01", true, ""},
  };
  // The rule list is shared by the process. Emptying it first makes the count of 7 independent of
  // what ran before.
  PasswordRules().clear();
  InitPasswordRules();
  ASSERT_EQ(PasswordRules().size(), 7u);
  EXPECT_EQ(PasswordRules()[4].GetPattern(), "^[\\!-~]+$");
  EXPECT_FALSE(PasswordRules()[5].GetMustMatch());
  for (const Case& c : cases) {
    // A marker shows that the error text is left alone for a valid password and replaced for a
    // refused one.
    std::string error = "untouched";
    EXPECT_EQ(ValidatePassword(c.password, error), c.valid) << c.what;
    EXPECT_EQ(error, c.valid ? std::string("untouched") : std::string(c.error)) << c.what;
  }
}

TEST(DictionaryCheck, WordsAreFoundInAnyLetterCase) {
  const auto path = std::filesystem::temp_directory_path() / "vk-accounts-dictionary.txt";
  // The first line ends in CR LF and the others in LF. "Blue" is found as a word below, so the CR
  // does not become part of it.
  std::ofstream(path, std::ios::binary) << "Blue\r\nsky\nzebra\n";
  CDictionaryCheck dictionary(path.string());
  ASSERT_TRUE(dictionary.Load());
  EXPECT_TRUE(dictionary.IsLoaded());
  struct Case {
    const char* password;
    bool contains;
  };
  // The word has to be whole inside the password: "xxbLuExx" holds "blue", while "xBluxx" holds
  // three of its letters. "sky" is in the file and still not found because of its length.
  const Case cases[] = {
      {"xxbLuExx", true}, {"BLU", false}, {"xBluxx", false},
      {"ZEBRA!", true},   {"sky", false},  // three letters are never looked up
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dictionary.ContainsWord(c.password), c.contains) << c.password;
  std::filesystem::remove(path);
}

TEST(DictionaryCheck, ValidatePasswordRefusesAWordOfTheSharedDictionary) {
  // The shared dictionary keeps its words for the process: each run of this
  // test adds a word of its own, its number spelled in four letters (words
  // of one length are never found inside each other's passwords).
  static unsigned run = 0;
  std::string word = "blue";
  // Writes the run number in base 26 with the lowest digit first: run 0 gives "blueaaaa", run 1
  // "bluebaaa" and run 26 "blueabaa".
  for (unsigned n = run++, i = 0; i < 4; ++i, n /= 26) word += static_cast<char>('a' + n % 26);
  const std::string password = "my-" + word + "-sky";
  const auto path = std::filesystem::temp_directory_path() / ("vk-accounts-shared-dictionary-" + word + ".txt");
  std::ofstream(path, std::ios::binary) << word << "\n";
  std::string error;
  // Has to come before the load: it shows that the refusal below is due to the new word and not to
  // another rule.
  EXPECT_TRUE(ValidatePassword(password, error)) << "the word is not in the dictionary yet";
  CDictionaryCheck& shared = CDictionaryCheck::GetInstance();
  EXPECT_FALSE(shared.Load()) << "the workspace's path is empty, or names a file that is gone";
  shared.SetPath(path.string());
  ASSERT_TRUE(shared.Load());
  EXPECT_FALSE(ValidatePassword(password, error));
  EXPECT_EQ(error, "The password is not valid. The password must not contain a dictionary word.");
  // The part "BLU" is too short to hold the added word, so the same dictionary lets this password
  // pass.
  EXPECT_TRUE(ValidatePassword("my-BLU-sky", error));
  std::filesystem::remove(path);
}

// Without a loaded file the check finds no word, so a missing dictionary does not block setting
// passwords.
TEST(DictionaryCheck, AMissingFileRefusesNothing) {
  CDictionaryCheck dictionary("/nonexistent/vk-dictionary.txt");
  EXPECT_FALSE(dictionary.Load());
  EXPECT_FALSE(dictionary.IsLoaded());
  EXPECT_FALSE(dictionary.ContainsWord("password"));
}

}  // namespace
