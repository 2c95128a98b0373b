// Firmware image files: header fields, version texts, size and CRC checks,
// over .kbn files written byte by byte from the header layout.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "vorlign/devices/FlashImageFile.h"

namespace {

using VkFlashImage::Result;

// Describes one image file. The defaults give a sound file, so a case changes just the field it is
// about. The magic is built with an explicit length because its closing NUL is part of the eight
// bytes.
struct Image {
  std::string magic = std::string("REVIVIR\0", 8);
  uint32_t board = 7;
  uint32_t type = 12;
  uint16_t date[5] = {2024, 3, 15, 10, 45};
  uint16_t version[4] = {1, 2, 0, 0};
  std::vector<uint8_t> body = {0x10, 0x20, 0x30};
  int64_t lengthDelta = 0;  // added to the header's image length
  bool badCrc = false;
  size_t cut = 0;  // bytes removed from the end of the file
};

// Writes the low width bytes of v, highest first: 12 with width 4 becomes 00 00 00 0C. The caller
// must leave room for them in b.
void Be(std::vector<uint8_t>& b, size_t at, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
}

// Lays out a 1024-byte header followed by the body. The length and the CRC cover the body alone.
std::vector<uint8_t> Bytes(const Image& im) {
  std::vector<uint8_t> b(1024, 0);
  for (size_t i = 0; i < im.magic.size() && i < 1024; ++i) b[i] = static_cast<uint8_t>(im.magic[i]);
  Be(b, 8, im.board, 4);
  Be(b, 12, im.type, 4);
  for (int i = 0; i < 5; ++i) Be(b, 16 + 2 * i, im.date[i], 2);
  // The sum is made in signed 64 bits so that a negative delta works: a body of 3 with delta -1
  // gives a header length of 2, and the file is then one byte too long.
  Be(b, 26, static_cast<uint32_t>(static_cast<int64_t>(im.body.size()) + im.lengthDelta), 4);
  uint32_t crc = static_cast<uint32_t>(crc32(0L, im.body.data(), static_cast<uInt>(im.body.size())));
  if (im.badCrc) crc ^= 1;
  Be(b, 30, crc, 4);
  for (int i = 0; i < 4; ++i) Be(b, 290 + 2 * i, im.version[i], 2);
  b.insert(b.end(), im.body.begin(), im.body.end());
  // The cut comes last, so the header fields still describe the uncut file. It must not exceed the
  // file's size.
  b.resize(b.size() - im.cut);
  return b;
}

std::string Write(const vktest::TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto path = dir.Path() / name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // reader opens the path. Binary mode keeps bytes of value 10 from being changed on Windows.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

TEST(FlashImageFile, ChecksAsTheTableSays) {
  struct Case {
    const char* name;
    Image image;
    Result result;
    bool filled;
  };
  Image empty;
  empty.body.clear();
  Image longer;
  longer.lengthDelta = -1;
  Image shorter;
  shorter.lengthDelta = 1;
  Image crc;
  crc.badCrc = true;
  Image noNul;
  noNul.magic = "REVIVIRX";
  Image lower;
  lower.magic = std::string("revivir\0", 8);
  Image tiny;
  tiny.body.clear();
  // Leaves 1024 - 1000 = 24 bytes. The magic is still whole, so the result is a size error and not
  // a magic error.
  tiny.cut = 1000;  // a file shorter than its header: read zero-padded, then too short
  Image big;
  big.body.assign(200000, 0x5A);  // read in more than one block
  // One odd byte in a uniform body makes the CRC depend on where each block lands.
  big.body[123456] = 1;
  const std::vector<Case> cases = {
      {"sound", Image{}, Result::Ok, true},
      {"empty image, CRC 0", empty, Result::Ok, true},
      {"one byte longer", longer, Result::BadSize, true},
      {"one byte shorter", shorter, Result::BadSize, true},
      {"bad CRC", crc, Result::BadCrc, true},
      {"magic without NUL", noNul, Result::BadMagic, false},
      {"magic in lower case", lower, Result::BadMagic, false},
      {"shorter than the header", tiny, Result::BadSize, false},
      {"large image", big, Result::Ok, true},
  };
  vktest::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Write(dir, "image.kbn", Bytes(c.image));
    // Made anew for each case, so values from an earlier file cannot satisfy the checks.
    FLASH_IMAGE_INFO info;
    EXPECT_EQ(VkFlashImage::ReadFile(path, info), c.result);
    // Size and CRC errors still fill in the header fields; a wrong magic leaves the defaults.
    if (c.filled) {
      EXPECT_EQ(info.boardType, 7u);
      EXPECT_EQ(info.imageType, 12u);
      EXPECT_EQ(info.year, 2024);
      EXPECT_EQ(info.month, 3);
      EXPECT_EQ(info.day, 15);
      EXPECT_EQ(info.hour, 10);
      EXPECT_EQ(info.minute, 45);
      // This is the length from the header, not the size of the body: 2 in the "one byte longer"
      // case.
      EXPECT_EQ(info.imageLength, static_cast<uint32_t>(c.image.body.size() + c.image.lengthDelta));
      EXPECT_EQ(info.version, "1.2");
    } else if (c.result == Result::BadMagic) {
      EXPECT_EQ(info.boardType, 0u);
      EXPECT_EQ(info.version, "");
    }
  }
}

TEST(FlashImageFile, CrcOfTheHeaderWordIsCompared) {
  // Fixture with a known CRC: "123456789" has the CRC-32 0xCBF43926.
  std::vector<uint8_t> b(1024, 0);
  const char magic[] = "REVIVIR";
  std::copy(magic, magic + 8, b.begin());
  // The length 9 and the CRC are stored big-endian. Written by hand, they check the reader
  // independently of the helpers above.
  b[26] = 0, b[27] = 0, b[28] = 0, b[29] = 9;
  b[30] = 0xCB, b[31] = 0xF4, b[32] = 0x39, b[33] = 0x26;
  const std::string body = "123456789";
  b.insert(b.end(), body.begin(), body.end());
  vktest::TempDir dir;
  FLASH_IMAGE_INFO info;
  EXPECT_EQ(VkFlashImage::ReadFile(Write(dir, "a.kbn", b), info), Result::Ok);
  EXPECT_EQ(info.crc32, 0xCBF43926u);
  EXPECT_EQ(info.imageLength, 9u);
}

TEST(FlashImageFile, VersionTextByBoardType) {
  struct Case {
    uint32_t board;
    uint16_t v[4];
    const char* text;
  };
  const std::vector<Case> cases = {
      {7, {1, 2, 0, 0}, "1.2"},      {7, {1, 2, 0, 3}, "1.2.0.3"},     {7, {1, 2, 3, 0}, "1.2.3"},
      {52, {1, 2, 0, 0}, "1.2.0.0"}, {49, {3, 1, 0, 0}, "3.1.0.0"},    {50, {3, 1, 0, 0}, "3.1.0.0"},
      {51, {3, 1, 0, 0}, "3.1"},     {7, {65535, 0, 0, 0}, "65535.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VkFlashImage::FormatVersion(c.board, c.v[0], c.v[1], c.v[2], c.v[3]), c.text) << c.board;
  }
}

TEST(FlashImageFile, MissingFileAndHeaderOnlyReads) {
  vktest::TempDir dir;
  FLASH_IMAGE_INFO info;
  int error = 0;
  const auto missing = (dir.Path() / "none.kbn").string();
  EXPECT_EQ(VkFlashImage::ReadFile(missing, info, &error), Result::OpenFailed);
  // The system's error number is handed out so that the message can show it; ENOENT is the 2 in
  // the text below.
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(VkFlashImage::MainFrameMessage(Result::OpenFailed, missing, error),
            "Unable to open file " + missing + ", error = 2\n");
  EXPECT_FALSE(VkFlashImage::ReadHeader(missing, info));

  // The header alone is enough for the header reader (no size or CRC check).
  Image damaged;
  damaged.badCrc = true;
  damaged.lengthDelta = 5;
  EXPECT_TRUE(VkFlashImage::ReadHeader(Write(dir, "d.kbn", Bytes(damaged)), info));
  EXPECT_EQ(info.version, "1.2");
  Image tiny;
  tiny.body.clear();
  tiny.cut = 1;  // one byte short of a header
  FLASH_IMAGE_INFO untouched;
  EXPECT_FALSE(VkFlashImage::ReadHeader(Write(dir, "t.kbn", Bytes(tiny)), untouched));
  // A header that is cut short, even by one byte, must leave the caller's structure as it was.
  EXPECT_EQ(untouched.boardType, 0u);
}

TEST(FlashImageFile, MessagesOfTheMainFrame) {
  // Success has no text. Unlike the open failure, these messages use neither the path nor the
  // error number.
  EXPECT_EQ(VkFlashImage::MainFrameMessage(Result::Ok, "x", 0), "");
  EXPECT_EQ(VkFlashImage::MainFrameMessage(Result::NoMemory, "x", 0), "Error during memory allocation.");
  EXPECT_EQ(VkFlashImage::MainFrameMessage(Result::BadMagic, "x", 0), "Invalid KOVA flash image file.");
  EXPECT_EQ(VkFlashImage::MainFrameMessage(Result::BadSize, "x", 0), "Incorrect file size.");
  EXPECT_EQ(VkFlashImage::MainFrameMessage(Result::BadCrc, "x", 0), "Incorrect file CRC.");
}

}  // namespace
