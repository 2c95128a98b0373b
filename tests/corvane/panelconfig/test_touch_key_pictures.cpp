// Touch-key pictures: the shown picture as a one-bit bitmap and as the 256
// stored bytes, a stored picture drawn again, the ".72p" and ".txt" panel
// files, and the natural order of page names.
// The model's headers come before any Qt header: they use words Qt takes as macros.
#include "corvane/model/SystemCtrlConfig_V3.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/panelconfig/DlgTouchConfiguration.h"

namespace touchkeypictures {

using VkControl::CDlgTouchConfiguration;
namespace fs = std::filesystem;

// A white 64 x 32 picture with one black pixel in the top-left corner.
QImage OnePixelPicture() {
  QImage picture(64, 32, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  return picture;
}

// The 48-byte info block of a 64 x 32 one-bit bitmap, written from the
// bitmap header's own layout (little-endian), with its two colours.
std::vector<uint8_t> InfoBlock(std::array<uint8_t, 3> first, std::array<uint8_t, 3> second) {
  std::vector<uint8_t> info = {40, 0, 0, 0, 64, 0, 0, 0, 32, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,
                               0,  1, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  info.insert(info.end(), {first[0], first[1], first[2], 0, second[0], second[1], second[2], 0});
  return info;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct TempFolder {
  fs::path path;
  TempFolder() {
    path = fs::temp_directory_path() / ("touchkeys-" + std::to_string(std::random_device{}()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(TouchKeyPictures, OneBlackPixelAtTheTopLeftIsBitZeroOfByte248) {
  std::array<unsigned char, 256> stored{};
  stored.fill(0xAA);
  ASSERT_TRUE(CDlgTouchConfiguration::PictureToStored(OnePixelPicture(), stored.data()));
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], i == 248 ? 0x01 : 0x00) << "byte " << i;
}

TEST(TouchKeyPictures, TheOneBitBitmapHasItsHeaderInfoAndRows) {
  std::vector<uint8_t> fileHeader, info, bits;
  ASSERT_EQ(CDlgTouchConfiguration::CreateBitBitmap(OnePixelPicture(), fileHeader, info, bits), 1);
  const std::vector<uint8_t> header = {'B', 'M', 0x3E, 0x01, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0};  // 318 bytes, pixels at 62
  EXPECT_EQ(fileHeader, header);
  // The header and colour table: black first, then white.
  EXPECT_EQ(info, InfoBlock({0, 0, 0}, {0xFF, 0xFF, 0xFF}));
  ASSERT_EQ(bits.size(), 256u);
  // Bottom row first: the top row is the last; its leftmost pixel (black,
  // entry 0) is the clear most significant bit.
  EXPECT_EQ(bits[248], 0x7F);
  EXPECT_EQ(bits[0], 0xFF);
  EXPECT_EQ(CDlgTouchConfiguration::CreateBitBitmap(QImage(), fileHeader, info, bits), 0);
  EXPECT_TRUE(fileHeader.empty() && info.empty() && bits.empty());
}

TEST(TouchKeyPictures, WhiteOrBlackFirstColourGiveTheSameStoredBits) {
  // The same picture (top-left pixel black) in both palettes.
  std::vector<uint8_t> whiteFirstBits(256, 0x00);
  whiteFirstBits[248] = 0x80;
  std::vector<uint8_t> blackFirstBits(256, 0xFF);
  blackFirstBits[248] = 0x7F;
  std::array<unsigned char, 256> fromWhite{}, fromBlack{};
  ASSERT_TRUE(CSystemCtrlConfig_V3::KeyPictureFromBits(InfoBlock({0xFF, 0xFF, 0xFF}, {0, 0, 0}), whiteFirstBits,
                                                       fromWhite.data()));
  ASSERT_TRUE(CSystemCtrlConfig_V3::KeyPictureFromBits(InfoBlock({0, 0, 0}, {0xFF, 0xFF, 0xFF}), blackFirstBits,
                                                       fromBlack.data()));
  EXPECT_EQ(fromWhite, fromBlack);
  EXPECT_EQ(fromWhite[248], 0x01);
  // Anything but a one-bit bitmap of 256 bytes is no key picture.
  EXPECT_FALSE(CSystemCtrlConfig_V3::KeyPictureFromBits(InfoBlock({0, 0, 0}, {0xFF, 0xFF, 0xFF}),
                                                        std::vector<uint8_t>(255), fromWhite.data()));
}

TEST(TouchKeyPictures, DrawingAStoredPictureAndConvertingItBackGivesTheSameBytes) {
  std::mt19937 random(90);
  std::array<unsigned char, 256> stored{};
  for (unsigned char& b : stored) b = static_cast<unsigned char>(random());
  const QImage drawn = CDlgTouchConfiguration::StoredToPicture(stored.data());
  ASSERT_EQ(drawn.size(), QSize(64, 32));
  // Bit 0 of byte 248 is the top-left pixel.
  EXPECT_EQ(drawn.pixel(0, 0) == qRgb(0, 0, 0), (stored[248] & 1) != 0);
  std::array<unsigned char, 256> again{};
  ASSERT_TRUE(CDlgTouchConfiguration::PictureToStored(drawn, again.data()));
  EXPECT_EQ(again, stored);
  // A picture of another size is not converted.
  EXPECT_FALSE(CDlgTouchConfiguration::PictureToStored(drawn.scaled(32, 32), again.data()));
}

TEST(TouchKeyPictures, PanelFilesOfTheOnePixelPicture) {
  std::vector<uint8_t> fileHeader, info, bits;
  ASSERT_EQ(CDlgTouchConfiguration::CreateBitBitmap(OnePixelPicture(), fileHeader, info, bits), 1);
  const std::string bytes = CDlgTouchConfiguration::PanelFileBytes(info, bits);
  std::string expectedBytes(256, '\0');
  expectedBytes[7] = '\x01';
  EXPECT_EQ(bytes, expectedBytes);

  const std::string text = CDlgTouchConfiguration::PanelFileText(bytes);
  const std::string zero = "X\"00\", ";
  std::string firstLine;
  for (int i = 0; i < 7; ++i) firstLine += zero;
  firstLine += "X\"01\", \r\n";
  std::string plainLine;
  for (int i = 0; i < 8; ++i) plainLine += zero;
  plainLine += "\r\n";
  std::string lastLine;
  for (int i = 0; i < 7; ++i) lastLine += zero;
  lastLine += "X\"00\"\r\n";
  std::string expectedText = firstLine;
  for (int i = 0; i < 30; ++i) expectedText += plainLine;
  expectedText += lastLine;
  EXPECT_EQ(text, expectedText);
}

TEST(TouchKeyPictures, SavingKeyBmpWritesKey72pAndKeyTxtBeside) {
  TempFolder folder;
  std::vector<uint8_t> fileHeader, info, bits;
  ASSERT_EQ(CDlgTouchConfiguration::CreateBitBitmap(OnePixelPicture(), fileHeader, info, bits), 1);
  EXPECT_TRUE(CDlgTouchConfiguration::Create72pFiles(folder.path / "key.bmp", info, bits).isEmpty());
  EXPECT_EQ(ReadAll(folder.path / "key.72p"), CDlgTouchConfiguration::PanelFileBytes(info, bits));
  EXPECT_EQ(ReadAll(folder.path / "key.txt"),
            CDlgTouchConfiguration::PanelFileText(CDlgTouchConfiguration::PanelFileBytes(info, bits)));
  // Only the ".bmp" ending is replaced.
  EXPECT_TRUE(CDlgTouchConfiguration::Create72pFiles(folder.path / "other.pic", info, bits).isEmpty());
  EXPECT_TRUE(fs::exists(folder.path / "other.pic.72p"));
}

TEST(TouchKeyPictures, PanelFilesThatCannotBeCreatedAreNamedAndLeaveNothing) {
  TempFolder folder;
  std::vector<uint8_t> fileHeader, info, bits;
  ASSERT_EQ(CDlgTouchConfiguration::CreateBitBitmap(OnePixelPicture(), fileHeader, info, bits), 1);
  const fs::path missing = folder.path / "missing" / "key.bmp";
  EXPECT_EQ(CDlgTouchConfiguration::Create72pFiles(missing, info, bits).toStdString(),
            "Failed to create the first bin target " + (folder.path / "missing" / "key.72p").string() + ".");
  // A text file that cannot be written leaves no picture file behind.
  fs::create_directories(folder.path / "key.txt");
  EXPECT_EQ(CDlgTouchConfiguration::Create72pFiles(folder.path / "key.bmp", info, bits).toStdString(),
            "Failed to create the first txt target " + (folder.path / "key.txt").string() + ".");
  EXPECT_FALSE(fs::exists(folder.path / "key.72p"));
  // A bitmap that is not 64 x 32 with one bit a pixel writes nothing and is no failure.
  EXPECT_TRUE(
      CDlgTouchConfiguration::Create72pFiles(folder.path / "big.bmp", info, std::vector<uint8_t>(512)).isEmpty());
  EXPECT_FALSE(fs::exists(folder.path / "big.72p"));
}

TEST(TouchKeyPictures, PredefinedPicturesByExactName) {
  for (size_t n = 0; n < CDlgTouchConfiguration::kPredefinedNames.size(); ++n) {
    const QImage picture = CDlgTouchConfiguration::PredefinedPicture(CDlgTouchConfiguration::kPredefinedNames[n]);
    ASSERT_FALSE(picture.isNull()) << CDlgTouchConfiguration::kPredefinedNames[n];
    EXPECT_EQ(picture.size(), QSize(64, 32));
    std::array<unsigned char, 256> stored{};
    ASSERT_TRUE(CDlgTouchConfiguration::PictureToStored(picture, stored.data()));
    int black = 0;
    for (unsigned char b : stored) black += __builtin_popcount(b);
    EXPECT_GT(black, 20) << "a drawing, not a blank";
  }
  EXPECT_TRUE(CDlgTouchConfiguration::PredefinedPicture("take").isNull());
  EXPECT_TRUE(CDlgTouchConfiguration::PredefinedPicture("").isNull());
  EXPECT_STREQ(CDlgTouchConfiguration::kPredefinedNames.front(), "Lock/Protect");
  EXPECT_STREQ(CDlgTouchConfiguration::kPredefinedNames.back(), "Off-Air");
}

struct NaturalCase {
  const char* a;
  const char* b;
  bool less;
};

TEST(TouchKeyPictures, NaturalLessIsAStrictWeakOrder) {
  const NaturalCase cases[] = {
      {"Page 2", "Page 2", false},  // equal texts: false both ways
      {"", "", false},              // empty texts
      {"", "Page 1", true},         // an empty text first
      {"Page 1", "", false},
      {"Page 2", "Page 10", true},  // runs of digits by value
      {"Page 10", "Page 2", false},
      {"Page 0", "Page 00", true},  // runs of zeros compare as texts
      {"Page 00", "Page 0", false},
      {"Page 0", "Page 1", true},
      {"Page 02", "Page 2", true},  // same value: one order, fixed
      {"Page 2", "Page 02", false},
      {"Page", "Page 1", true},     // fewer runs first
      {"Alpha 3", "Beta 1", true},  // other runs as texts
      {"10", "9", false},
  };
  for (const NaturalCase& c : cases)
    EXPECT_EQ(VkControl::NaturalLess(c.a, c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
  QStringList runs;
  VkControl::SplitIntoDigitRuns("Page 10b007", runs);
  EXPECT_EQ(runs, (QStringList{"Page ", "10", "b", "007"}));
}

}  // namespace touchkeypictures
