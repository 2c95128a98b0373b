// MD5Digest against the test vectors of RFC 1321 and against md5sum.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ConfigFixtures.h"
#include "TestSupport.h"
#include "corvane/model/MD5Digest.h"

namespace {

std::string Hex(const uint8_t digest[16]) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // High nibble first, so byte 0xd4 becomes "d4", the digit order and lower case of the expected
    // texts and of md5sum.
    s += kDigits[digest[i] >> 4];
    s += kDigits[digest[i] & 15];
  }
  return s;
}

std::string DigestOf(const std::string& text) {
  uint8_t d[16];
  MD5Digest(text.data(), text.size(), d);
  return Hex(d);
}

}  // namespace

TEST(MD5Digest, Rfc1321TestSuite) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestOf(c.text), c.digest) << '"' << c.text << '"';
  // A null pointer with length 0 must hash like the empty text. The array is static because the
  // lambda returns its address, which must outlive the call.
  EXPECT_EQ(Hex([] {
              static uint8_t d[16];
              MD5Digest(nullptr, 0, d);
              return d;
            }()),
            "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5Digest, PiecewiseUpdateEqualsOneShotAcrossBlockBorders) {
  std::string data(1000, '\0');
  // Values wrap modulo 256, and neighbouring 64-byte blocks differ, so a block skipped or hashed
  // twice would change the digest.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + 7);
  // Splits lie around the 64-byte block and around 56, where padding places the message length; 0
  // makes the first update empty, 999 leaves one byte for the second.
  for (size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
    MD5Context ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()), split);
    MD5Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()) + split, data.size() - split);
    uint8_t d[16];
    MD5Final(d, &ctx);
    EXPECT_EQ(Hex(d), DigestOf(data)) << split;
  }
}

TEST(MD5Digest, ImageDigestEqualsMd5sumOfTheDumpedImage) {
  vktest::TempDir dir;
  TestCfg cfg;
  cfgtest::FillModel(cfg, 11);
  auto image = cfg.GetCfg();
  const auto path = dir / "image.bin";
  // The explicit length keeps zero bytes from ending the string, so the file holds exactly the
  // bytes hashed below.
  vktest::WriteAll(path, std::string(reinterpret_cast<const char*>(image.get()), sizeof *image));
  uint8_t d[16];
  MD5Digest(image.get(), sizeof *image, d);

  std::string command = "md5sum '" + path.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
  ::pclose(pipe);
  // md5sum prints the 32 digits before the file name, so a long path cut off by the buffer does
  // not matter.
  EXPECT_EQ(std::string(line, 32), Hex(d));
}
