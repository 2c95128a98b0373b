// The third variant's key pictures: the 64 x 32 one-bit layout drawn from a
// text, the default pictures, their upkeep as targets change, the pictures
// read from a file, and the button colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/ITextBitmapRenderer.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "platform/ByteOrder.h"

using corvane::Archive;

namespace {

// Black and white have equal red, green and blue bytes, so these constants hold whatever the
// channel order. The byte order of a pixel matters only in the extraction test below, which uses a
// real colour.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Fills known pixels: the four corners, (7, 31) and (8, 31), and in row 15
// one black pixel per character of the text. Remembers how it was called.
class KnownPixelsRenderer : public corvane::ITextBitmapRenderer {
 public:
  // One recorded CreateBitmap call. The members stand in the order of that method's parameters
  // because push_back fills them by position, so a change to one order needs the same change in
  // the other.
  struct Call {
    void* dc;
    int height, width;
    std::string text, face;
    int bold;
    uint32_t background;
    int fontHeight;
    bool fit;
  };

  std::unique_ptr<corvane::TextBitmapImage> CreateBitmap(void* dc, int height, int width, const std::string& text,
                                                         const std::string& face, int bold, uint32_t background,
                                                         int fontHeight, bool fit) override {
    calls.push_back({dc, height, width, text, face, bold, background, fontHeight, fit});
    auto b = std::make_unique<corvane::TextBitmapImage>();
    b->width = width;
    b->height = height;
    // Only the claimed depth varies. The pixels stay one 32-bit value each, so a test can make
    // Create72p meet another depth without a different image.
    b->bitsPerPixel = depth;
    b->pixels.assign(static_cast<size_t>(width * height), background);
    // Pixels are stored top row first, so (x, y) sits at y * width + x. The key picture turns this
    // order upside down.
    auto black = [&](int x, int y) { b->pixels[static_cast<size_t>(y * width + x)] = kBlack; };
    black(0, 0);
    black(width - 1, 0);
    black(0, height - 1);
    black(7, height - 1);
    // Together with (7, 31) this straddles a byte boundary and fixes the bit order. Pixels 0 and 7
    // give 0x81 in either direction, but pixel 8 gives 0x01 only when the leftmost pixel is bit 0,
    // and 0x80 otherwise.
    black(8, height - 1);
    black(width - 1, height - 1);
    // At the key picture's height of 32 the fixed marks lie in rows 0 and 31, so row 15 holds
    // nothing but the text's marks. Counting them gives the text length, up to the width of the
    // bitmap.
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(width); ++i) black(static_cast<int>(i), 15);
    return b;
  }

  // Building a model draws its control pictures through the same renderer, so a test that counts
  // calls must clear this after it constructs the model.
  std::vector<Call> calls;
  int depth = 1;
};

// Puts records straight into the model's arrays instead of going through the Config_Set_ calls. A
// test can thus set up targets first and choose the moment when their pictures are drawn.
class TestV3 : public CSystemCtrlConfig_V3 {
 public:
  void AddSource(uint16_t id, const char* nick) {
    auto& s = Add(GetSourcesInfo());
    s.id = id;
    s.number = id;
    std::snprintf(s.name, sizeof s.name, "Source %u", id);
    std::strncpy(s.nickName, nick, sizeof s.nickName);
  }
  void AddDest(uint16_t id, const char* nick) {
    auto& d = Add(GetDestinationsInfo());
    d.id = id;
    d.number = id;
    std::snprintf(d.name, sizeof d.name, "Dest %u", id);
    std::strncpy(d.nickName, nick, sizeof d.nickName);
  }
  // Appends a record with every byte zero, so a test fills in just the fields it needs. The array
  // owns the record through a unique_ptr, so the returned reference stays good when later records
  // are appended. T must be a record for which all-zero bytes are a valid state.
  template <class T>
  static T& Add(CfgRecordArray<T>& array) {
    array.push_back(std::make_unique<T>());
    std::memset(static_cast<void*>(array.back().get()), 0, sizeof(T));
    return *array.back();
  }
};

// GetImage uses its argument both ways: the key goes in, and the stored picture comes back in the
// same struct. On a miss `out` is left as it was, so callers assert the result before they look at
// the picture.
bool Has(CSystemCtrlConfig_V3& cfg, _p2_data_key_com key, p2_button_image* out = nullptr) {
  p2_button_image image{};
  image.key = key;
  const bool found = cfg.GetImage(image);
  if (found && out) *out = image;
  return found;
}

// Black pixels in row 15 of a picture drawn by the renderer above: the length
// of the text it was drawn from.
int TextLengthDrawn(const p2_button_image& image) {
  // Rows are 8 bytes each with the bottom one first, so row 15 starts at (31 - 15) * 8 = byte 128.
  // A picture drawn from "CAM" has 0x07 there, which counts as 3.
  const uint8_t* row = image.picture + (31 - 15) * 8;
  int n = 0;
  for (int x = 0; x < 64; ++x) n += (row[x / 8] >> (x % 8)) & 1;
  return n;
}

// Installs the device context and the renderer before the test body runs. Both must be in place
// before a TestV3 is constructed, because the constructor already draws the control pictures.
class VariantV3Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device context is shared by the whole process, so the earlier one is kept here and put
    // back in TearDown, also for the test that sets it to null.
    previousDc_ = CSCCommonCfg::GetDC();
    CSCCommonCfg::SetDC(&dc_);
    renderer_ = std::make_shared<KnownPixelsRenderer>();
    corvane::InstallTextBitmapRenderer(renderer_);
  }
  void TearDown() override {
    corvane::InstallTextBitmapRenderer(nullptr);
    CSCCommonCfg::SetDC(previousDc_);
  }

  // Only the address is used, as a device context that is not null and can be recognised in the
  // recorded calls. The renderer above never looks behind the pointer.
  int dc_ = 0;
  void* previousDc_ = nullptr;
  std::shared_ptr<KnownPixelsRenderer> renderer_;
};

// --- the key picture renderer ----------------------------------------------------------------

TEST_F(VariantV3Pictures, AKeyPictureIsBottomRowFirstWithTheLeftmostPixelInBitZero) {
  TestV3 cfg;
  // Drops the calls made while the model was constructed, so that the count below covers Create72p
  // alone.
  renderer_->calls.clear();
  uint8_t picture[256];
  // With 0xEE in every byte beforehand, the comparison at the end also proves that Create72p
  // writes the zero bytes and doesn't merely set bits in what it finds.
  std::memset(picture, 0xEE, sizeof picture);
  cfg.Create72p("ABC", picture);

  ASSERT_EQ(renderer_->calls.size(), 1u);
  const auto& call = renderer_->calls[0];
  EXPECT_EQ(call.dc, &dc_);
  EXPECT_EQ(call.height, 32);
  EXPECT_EQ(call.width, 64);
  EXPECT_EQ(call.text, "ABC");
  EXPECT_EQ(call.face, "Arial Narrow");
  EXPECT_EQ(call.bold, 1);
  EXPECT_EQ(call.background, kWhite);
  EXPECT_EQ(call.fontHeight, 24);
  EXPECT_TRUE(call.fit);

  uint8_t expected[256] = {};
  expected[0] = 0x01 | 0x80;       // row 31: pixels 0 and 7
  expected[1] = 0x01;              // pixel 8
  expected[7] = 0x80;              // pixel 63
  // Three characters blacken pixels 0 to 2, which are bits 0 to 2: 1 + 2 + 4 = 7. A black pixel is
  // a set bit here, the reverse of the extracted bitmap tested further down.
  expected[(31 - 15) * 8] = 0x07;  // row 15: three characters
  expected[31 * 8] = 0x01;         // row 0, last in the picture: pixel 0
  expected[31 * 8 + 7] = 0x80;     // pixel 63
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(picture[i], expected[i]) << "byte " << i;
}

TEST_F(VariantV3Pictures, NoDeviceContextOrNoOneBitBitmapLeavesThePictureAlone) {
  TestV3 cfg;
  uint8_t picture[256];
  std::memset(picture, 0xEE, sizeof picture);

  renderer_->depth = 32;  // a colour bitmap is no key picture
  cfg.Create72p("ABC", picture);
  EXPECT_TRUE(std::all_of(picture, picture + 256, [](uint8_t b) { return b == 0xEE; }));

  // Back to an acceptable depth, so the missing device context is the only reason left for not
  // drawing. In this case the renderer isn't even called, whereas with the wrong depth its result
  // is turned down.
  renderer_->depth = 1;
  CSCCommonCfg::SetDC(nullptr);
  renderer_->calls.clear();
  cfg.Create72p("ABC", picture);
  EXPECT_TRUE(renderer_->calls.empty());
  EXPECT_TRUE(std::all_of(picture, picture + 256, [](uint8_t b) { return b == 0xEE; }));
}

TEST_F(VariantV3Pictures, BitmapsAreExtractedAsDeviceIndependentBitmaps) {
  corvane::TextBitmapImage b;
  b.width = 64;
  b.height = 32;
  b.bitsPerPixel = 1;
  b.pixels.assign(64 * 32, kWhite);
  b.pixels[0] = kBlack;  // top left
  std::vector<uint8_t> file, info, bits;
  ASSERT_EQ(CSystemCtrlConfig_V3::CreateBitBitmap(&dc_, &b, file, info, bits), 1);
  ASSERT_EQ(file.size(), 14u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // The file size covers all parts: 14 bytes of file header, 40 of info header, 8 of palette and
  // 256 of pixels, 318 in total. The pixels start after the first three, at byte 62.
  EXPECT_EQ(platform::GetLE32(&file[2]), 40u + 8 + 256 + 14);
  EXPECT_EQ(platform::GetLE32(&file[10]), 40u + 8 + 14);
  // The 40-byte info header is followed by two palette entries of 4 bytes each. In the 32-bit case
  // below there is no palette, which leaves 40.
  ASSERT_EQ(info.size(), 48u);
  EXPECT_EQ(platform::GetLE32(&info[0]), 40u);
  EXPECT_EQ(platform::GetLE32(&info[4]), 64u);
  // A positive height in a device-independent bitmap means that the bottom row comes first, which
  // is why the top row is looked up at row 31 below.
  EXPECT_EQ(platform::GetLE32(&info[8]), 32u);
  EXPECT_EQ(platform::GetLE16(&info[12]), 1);
  EXPECT_EQ(platform::GetLE16(&info[14]), 1);
  EXPECT_EQ(platform::GetLE32(&info[16]), 0u);
  // Entries are blue, green, red and a reserved zero. Index 0 is black and index 1 white, so a
  // white pixel is a set bit.
  const uint8_t palette[] = {0, 0, 0, 0, 255, 255, 255, 0};
  EXPECT_TRUE(std::equal(palette, palette + 8, info.begin() + 40));
  // 64 pixels at one bit make 8 bytes a row, already a multiple of four as the format requires, so
  // 32 rows take 256 bytes without padding.
  ASSERT_EQ(bits.size(), 256u);
  // White pixels are 1, the leftmost is the most significant bit, the top row last.
  EXPECT_EQ(bits[31 * 8], 0x7F);
  EXPECT_EQ(bits[0], 0xFF);

  b.bitsPerPixel = 32;
  b.pixels[1] = 0x00332211;  // red 0x11, green 0x22, blue 0x33
  // The same three vectors are passed again, so the sizes checked next also show that each call
  // replaces the earlier contents and doesn't append to them.
  ASSERT_EQ(CSystemCtrlConfig_V3::CreateBitBitmap(&dc_, &b, file, info, bits), 1);
  EXPECT_EQ(info.size(), 40u);
  EXPECT_EQ(platform::GetLE16(&info[14]), 32);
  ASSERT_EQ(bits.size(), 64u * 4 * 32);
  // A row takes 64 * 4 = 256 bytes and the top one is last, so pixel (1, 0) starts at 31 * 256 +
  // 4. Its bytes come out as blue, green, red, while the source value has red in the lowest byte.
  EXPECT_EQ(bits[31 * 256 + 4], 0x33);
  EXPECT_EQ(bits[31 * 256 + 5], 0x22);
  EXPECT_EQ(bits[31 * 256 + 6], 0x11);
  EXPECT_EQ(platform::GetLE32(&file[10]), 54u);

  b.bitsPerPixel = 24;
  ASSERT_EQ(CSystemCtrlConfig_V3::CreateBitBitmap(&dc_, &b, file, info, bits), 1);
  EXPECT_EQ(bits.size(), 64u * 3 * 32);

  b.bitsPerPixel = 8;
  // Depths other than 1, 24 and 32 are represented by 8 here: the call reports 0, as it does for a
  // null image.
  EXPECT_EQ(CSystemCtrlConfig_V3::CreateBitBitmap(&dc_, &b, file, info, bits), 0);
  EXPECT_EQ(CSystemCtrlConfig_V3::CreateBitBitmap(&dc_, nullptr, file, info, bits), 0);
}

// --- defaults --------------------------------------------------------------------------------

TEST_F(VariantV3Pictures, ANewModelHoldsTheFiveControlPictures) {
  TestV3 cfg;
  ASSERT_EQ(cfg.GetImageList().size(), 5u);
  // The text and the drawn length are checked apart because they differ: apart from UNDO, the
  // controls store an empty text although their picture is drawn from a word.
  const struct {
    _p2_data_key_com key;
    const char* text;
    int drawnLength;
  } controls[] = {
      {{P2_KEY_SALVO, 0xFFFF, 0}, "UNDO", 4}, {{P2_KEY_TAKE, 0, 0}, "", 4},  {{P2_KEY_PRESET_MODE, 0, 0}, "", 6},
      {{P2_KEY_LOCK, 0, 0}, "", 6},           {{P2_KEY_CLEAR, 0, 0}, "", 5},
  };
  for (const auto& c : controls) {
    p2_button_image image{};
    ASSERT_TRUE(Has(cfg, c.key, &image)) << c.key.keyType;
    EXPECT_STREQ(image.text, c.text);
    // The unary plus hands EXPECT_EQ a promoted copy of the field instead of a reference to the
    // field itself.
    EXPECT_EQ(+image.customFlag, 0u);
    EXPECT_EQ(TextLengthDrawn(image), c.drawnLength) << "drawn from its word";
  }
}

TEST_F(VariantV3Pictures, DefaultPicturesCoverEveryTarget) {
  TestV3 cfg;
  cfg.AddSource(1, "CAM1");
  cfg.AddDest(2, "MON2");
  auto& re = TestV3::Add(cfg.GetReentriesInfo());
  re.id = 1;
  // A reentry's pictures are filed under its source and destination ids, here 300 and 301, and not
  // under its own id. One record therefore yields two pictures with the same text.
  re.srcId = 300;
  re.destId = 301;
  std::strcpy(re.nickName, "LOOP");
  auto& g = TestV3::Add(cfg.GetSvgInfo());
  g.id = 6;
  std::strcpy(g.nickName, "SV6");
  p2_com_level_data lv{};
  lv.id = 3;
  lv.levelNumber = 3;
  std::strcpy(lv.nickName, "AUD");
  ASSERT_EQ(cfg.Config_Set_LevelData(&lv), 0);
  auto& list = TestV3::Add(cfg.GetDataKeyListsInfo());
  list.id = 4;
  list.panelType = P2_PANEL_TAPFIELD72;
  // The page number, not the index in the array, becomes the second value of the key: the page at
  // index 0 is looked up as {P2_KEY_PAGE, 4, 2}.
  list.pages[0].pageNumber = 2;
  std::strcpy(list.pages[0].shortName, "P-TWO");
  list.pages[1].pageNumber = 19;  // out of range: no picture
  auto& plain = TestV3::Add(cfg.GetDataKeyListsInfo());
  plain.id = 5;
  plain.panelType = 7;
  plain.pages[0].pageNumber = 1;  // not a touch list: no picture

  // A picture the user set survives insertion, but not recreation.
  p2_button_image custom{};
  custom.key = {P2_KEY_SOURCE, 1, 0};
  custom.customFlag = 1;
  std::strcpy(custom.text, "MINE");
  // No picture exists for this key yet, so UpdateImage adds one here. In the renaming test the
  // same call replaces a stored one.
  cfg.UpdateImage(custom);
  cfg.InsertDefaultNormalButonImages();
  p2_button_image got{};
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 1, 0}, &got));
  EXPECT_STREQ(got.text, "MINE");

  cfg.RecreateImageListWithDefaultName();
  const struct {
    _p2_data_key_com key;
    const char* text;
  } expected[] = {
      {{P2_KEY_SOURCE, 1, 0}, "CAM1"},        {{P2_KEY_DESTINATION, 2, 0}, "MON2"}, {{P2_KEY_SOURCE, 300, 0}, "LOOP"},
      {{P2_KEY_DESTINATION, 301, 0}, "LOOP"}, {{P2_KEY_SALVO, 6, 0}, "SV6"},        {{P2_KEY_LEVEL, 3, 0}, "AUD"},
      {{P2_KEY_PAGE, 4, 2}, "P-TWO"},
  };
  for (const auto& e : expected) {
    p2_button_image image{};
    ASSERT_TRUE(Has(cfg, e.key, &image)) << e.key.keyType << "/" << e.key.value1;
    EXPECT_STREQ(image.text, e.text);
    EXPECT_EQ(+image.customFlag, 0u);
    EXPECT_EQ(TextLengthDrawn(image), static_cast<int>(std::strlen(e.text)));
  }
  // Five controls and seven targets make 12. The exact count shows that page 19 and the list with
  // the other panel type added nothing, and that no key was entered twice.
  EXPECT_EQ(cfg.GetImageList().size(), 5u + std::size(expected));
}

// --- upkeep ------------------------------------------------------------------------------------

TEST_F(VariantV3Pictures, RenamingASourceRedrawsOnlyADefaultPicture) {
  TestV3 cfg;
  p2_com_source_data src{};
  src.id = 1;
  src.number = 1;
  std::strcpy(src.name, "Camera");
  ASSERT_EQ(cfg.Config_Set_SrcData(&src), 1);
  // An empty short name gets the blank picture a load would add.
  p2_button_image blank{};
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 1, 0}, &blank));
  EXPECT_STREQ(blank.text, "");
  EXPECT_EQ(TextLengthDrawn(blank), 0);

  std::strcpy(src.nickName, "CAM");
  // The id is already known, so this changes the stored source. Its picture still has customFlag 0
  // and is therefore drawn again from the new short name.
  ASSERT_EQ(cfg.Config_Set_SrcData(&src), 1);
  p2_button_image image{};
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 1, 0}, &image));
  EXPECT_STREQ(image.text, "CAM");
  EXPECT_EQ(TextLengthDrawn(image), 3);

  std::strcpy(src.nickName, "CAMERA1");
  ASSERT_EQ(cfg.Config_Set_SrcData(&src), 1);
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 1, 0}, &image));
  EXPECT_STREQ(image.text, "CAMERA1");
  EXPECT_EQ(TextLengthDrawn(image), 7);

  // A picture the user set stays as it is.
  image.customFlag = 1;
  std::strcpy(image.text, "USER");
  // A pattern the renderer can't produce, so a redraw would show in the picture bytes even if the
  // text and the flag were left alone.
  std::memset(image.picture, 0x5A, sizeof image.picture);
  cfg.UpdateImage(image);
  std::strcpy(src.nickName, "CAM9");
  ASSERT_EQ(cfg.Config_Set_SrcData(&src), 1);
  p2_button_image after{};
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 1, 0}, &after));
  // Compares the whole struct, so key, flag, text and picture must all have survived the renaming.
  EXPECT_EQ(std::memcmp(&after, &image, sizeof after), 0);

  // A refused change draws nothing.
  p2_com_source_data bad{};
  bad.id = 0;
  std::strcpy(bad.nickName, "BAD");
  EXPECT_EQ(cfg.Config_Set_SrcData(&bad), 0);
  EXPECT_FALSE(Has(cfg, {P2_KEY_SOURCE, 0, 0}));
}

TEST_F(VariantV3Pictures, TargetsOfEveryKindKeepTheirPictures) {
  TestV3 cfg;
  p2_com_destination_data dest{};
  dest.id = 4;
  dest.number = 4;
  std::strcpy(dest.name, "Monitor");
  std::strcpy(dest.nickName, "MON");
  ASSERT_EQ(cfg.Config_Set_DestData(&dest), 1);
  p2_com_level_data level{};
  level.id = 3;
  level.levelNumber = 3;
  std::strcpy(level.name, "Audio");
  std::strcpy(level.nickName, "AUD");
  ASSERT_EQ(cfg.Config_Set_LevelData(&level), 0) << "a level is stored with 0";
  p2_salvo_group_data group{};
  group.id = 2;
  std::strcpy(group.name, "Evening");
  std::strcpy(group.nickName, "PM");
  ASSERT_EQ(cfg.Config_Set_SalvoGrpData(&group), 1);

  p2_button_image image{};
  ASSERT_TRUE(Has(cfg, {P2_KEY_DESTINATION, 4, 0}, &image));
  EXPECT_STREQ(image.text, "MON");
  ASSERT_TRUE(Has(cfg, {P2_KEY_LEVEL, 3, 0}, &image));
  EXPECT_STREQ(image.text, "AUD");
  ASSERT_TRUE(Has(cfg, {P2_KEY_SALVO, 2, 0}, &image));
  EXPECT_STREQ(image.text, "PM");

  // A reentry draws under its source and destination ids, always anew
  // unless the user set the picture.
  p2_button_image custom{};
  custom.key = {P2_KEY_DESTINATION, 51, 0};
  // Any value but 0 should mark a user's picture, so a number other than the usual 1 is used to
  // show that the test isn't for 1 alone.
  custom.customFlag = 7;
  std::strcpy(custom.text, "KEEP");
  // Stored before the reentry exists, so the reentry meets a user's picture on its destination
  // side and none on its source side. One call then shows both outcomes.
  cfg.UpdateImage(custom);
  p2_com_reentry_data re{};
  re.id = 1;
  re.srcId = 50;
  re.srcNumber = 50;
  re.destId = 51;
  re.destNumber = 51;
  std::strcpy(re.name, "Loop");
  std::strcpy(re.nickName, "LOOP");
  std::strcpy(re.engName, "LP");  // an empty one would be the sources' empty English names
  ASSERT_EQ(cfg.Config_Set_ReentryData(&re), 1);
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 50, 0}, &image));
  EXPECT_STREQ(image.text, "LOOP");
  EXPECT_EQ(TextLengthDrawn(image), 4);
  ASSERT_TRUE(Has(cfg, {P2_KEY_DESTINATION, 51, 0}, &image));
  EXPECT_STREQ(image.text, "KEEP");

  // Deleting level 3 removes its picture and no other.
  const size_t before = cfg.GetImageList().size();
  ASSERT_EQ(cfg.Config_Delete_Level(3), 1);
  EXPECT_FALSE(Has(cfg, {P2_KEY_LEVEL, 3, 0}));
  EXPECT_EQ(cfg.GetImageList().size(), before - 1);
  ASSERT_EQ(cfg.Config_Delete_Destination(4), 1);
  EXPECT_FALSE(Has(cfg, {P2_KEY_DESTINATION, 4, 0}));
  ASSERT_EQ(cfg.Config_Delete_SalvoGrp(2), 1);
  EXPECT_FALSE(Has(cfg, {P2_KEY_SALVO, 2, 0}));
  EXPECT_TRUE(Has(cfg, {P2_KEY_SALVO, 0xFFFF, 0})) << "UNDO stays";
  // The group is already gone, so a second delete reports 0.
  EXPECT_EQ(cfg.Config_Delete_SalvoGrp(2), 0);

  p2_com_source_data src{};
  src.id = 8;
  src.number = 8;
  std::strcpy(src.name, "Eight");
  std::strcpy(src.nickName, "S8");
  ASSERT_EQ(cfg.Config_Set_SrcData(&src), 1);
  ASSERT_TRUE(Has(cfg, {P2_KEY_SOURCE, 8, 0}));
  ASSERT_EQ(cfg.Config_Delete_Source(8), 1);
  EXPECT_FALSE(Has(cfg, {P2_KEY_SOURCE, 8, 0}));
}

// --- reading pictures from a file ---------------------------------------------------------------

TEST_F(VariantV3Pictures, PicturesOfTargetsTheModelDoesNotHoldAreDropped) {
  TestV3 cfg;
  cfg.AddSource(1, "CAM1");
  cfg.AddDest(5, "MON5");
  auto& re = TestV3::Add(cfg.GetReentriesInfo());
  re.id = 1;
  re.srcId = 70;
  re.destId = 71;
  std::strcpy(re.nickName, "LOOP");
  auto& list = TestV3::Add(cfg.GetDataKeyListsInfo());
  list.id = 4;
  list.panelType = P2_PANEL_TAPFIELD72;

  auto custom = [&](_p2_data_key_com key) {
    p2_button_image image{};
    image.key = key;
    image.customFlag = 1;
    std::strcpy(image.text, "SET");
    cfg.UpdateImage(image);
  };
  // Page 18 is kept although no page of list 4 carries that number: what counts is that the list
  // exists with the touch panel type and that the number is in range. The take key stays with a
  // value of 3, which names no target.
  const _p2_data_key_com kept[] = {{P2_KEY_SOURCE, 1, 0},       {P2_KEY_DESTINATION, 5, 0}, {P2_KEY_SOURCE, 70, 0},
                                   {P2_KEY_DESTINATION, 71, 0}, {P2_KEY_PAGE, 4, 18},       {P2_KEY_TAKE, 3, 0}};
  // Each key fails in its own way: an unknown destination, a page number one past the last, a list
  // that doesn't exist, a category key, an unknown level and an unknown salvo group.
  const _p2_data_key_com dropped[] = {{P2_KEY_DESTINATION, 77, 0}, {P2_KEY_PAGE, 4, 19}, {P2_KEY_PAGE, 9, 1},
                                      {P2_KEY_CATEGORY, 1, 0},     {P2_KEY_LEVEL, 2, 0}, {P2_KEY_SALVO, 3, 0}};
  for (const auto& k : kept) custom(k);
  for (const auto& k : dropped) custom(k);

  std::vector<uint8_t> file;
  {
    // The constructor chooses the direction: a vector to fill means writing, a pointer with a size
    // means reading. Serialize is the same call for both. The archive is closed and gone before
    // the vector is read.
    Archive ar(file);
    cfg.Serialize(ar);
    ar.Close();
  }
  TestV3 back;
  back.ClearData();
  {
    Archive ar(file.data(), file.size());
    EXPECT_EQ(back.Serialize(ar), 1);
  }
  for (const auto& k : kept) {
    p2_button_image image{};
    ASSERT_TRUE(Has(back, k, &image)) << k.keyType << "/" << k.value1 << "/" << k.value2;
    EXPECT_STREQ(image.text, "SET");
    EXPECT_EQ(+image.customFlag, 1u);
  }
  for (const auto& k : dropped) EXPECT_FALSE(Has(back, k)) << k.keyType << "/" << k.value1 << "/" << k.value2;
  // The controls are there again, and the defaults the file lacked.
  EXPECT_TRUE(Has(back, {P2_KEY_TAKE, 0, 0}));
  EXPECT_TRUE(Has(back, {P2_KEY_SALVO, 0xFFFF, 0}));
}

// --- colours ------------------------------------------------------------------------------------

TEST_F(VariantV3Pictures, ButtonColoursByKeyType) {
  TestV3 cfg;
  const struct {
    p2_key_type type;
    uint16_t colour;
  } table[] = {
      {P2_KEY_SOURCE, 0x33}, {P2_KEY_DESTINATION, 0x8F}, {P2_KEY_LEVEL, 0x1F},       {P2_KEY_SALVO, 0xF3},
      {P2_KEY_PAGE, 0x3F},   {P2_KEY_TAKE, 0xFF},        {P2_KEY_PRESET_MODE, 0xFF}, {P2_KEY_LOCK, 0xFF},
      {P2_KEY_CLEAR, 0xFF},  {P2_KEY_CATEGORY, 0},       {P2_KEY_NONE, 0},           {P2_KEY_SOFT_SOURCE, 0},
  };
  // On a new model the current colour equals the default for each type, and the types without a
  // colour give 0 for both.
  for (const auto& t : table) {
    EXPECT_EQ(cfg.GetButtonColor(t.type), t.colour) << t.type;
    EXPECT_EQ(cfg.GetButtonColorDefault(t.type), t.colour) << t.type;
  }
  // Changes the current colour only; the default keeps 0x8F, also after the trip through the file.
  EXPECT_TRUE(cfg.SetButtonColor(P2_KEY_DESTINATION, 0x80));
  EXPECT_EQ(cfg.GetButtonColor(P2_KEY_DESTINATION), 0x80);
  EXPECT_EQ(cfg.GetButtonColorDefault(P2_KEY_DESTINATION), 0x8F);
  // A type without a colour refuses the change and goes on reporting 0.
  EXPECT_FALSE(cfg.SetButtonColor(P2_KEY_CATEGORY, 0x80));
  EXPECT_EQ(cfg.GetButtonColor(P2_KEY_CATEGORY), 0);
  // One class for the four control keys.
  EXPECT_TRUE(cfg.SetButtonColor(P2_KEY_LOCK, 0x01));
  EXPECT_EQ(cfg.GetButtonColor(P2_KEY_TAKE), 0x01);

  // The colours travel in the file.
  std::vector<uint8_t> file;
  {
    Archive ar(file);
    cfg.Serialize(ar);
    ar.Close();
  }
  TestV3 back;
  {
    Archive ar(file.data(), file.size());
    ASSERT_EQ(back.Serialize(ar), 1);
  }
  EXPECT_EQ(back.GetButtonColor(P2_KEY_DESTINATION), 0x80);
  // 0x01 was set through the lock key, so finding it under the clear key shows that the shared
  // control colour was saved and loaded too.
  EXPECT_EQ(back.GetButtonColor(P2_KEY_CLEAR), 0x01);
  EXPECT_EQ(back.GetButtonColorDefault(P2_KEY_DESTINATION), 0x8F);
}

}  // namespace
