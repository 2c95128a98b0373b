// The third variant's file: the main block and its CRC, the options block,
// the touch-data total, the touch data-key lists, the pictures and the touch
// configuration records, byte for byte; loading it back; its image.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "corvane/model/Archive.h"
#include "corvane/model/ITextBitmapRenderer.h"
#include "corvane/model/MD5Digest.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "StatusFakes.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"

using cfgtest::Add;
using cfgtest::Put;
using corvane::Archive;
using platform::GetBE16;
using platform::GetBE32;

namespace {

// Sizes in bytes. A touch list form is 40 bytes of head, 2016 keys of 8 bytes up to 16168, then
// the page part. A touch record is 542164 bytes of panel data followed by 136 bytes that hold its
// check words.
constexpr size_t kMain = 4800440;
constexpr size_t kRecord = 542300;
constexpr size_t kForm = 22500;
constexpr size_t kPicture = 305;

// The expected CRCs are computed with zlib directly, so they do not depend on the code under test.
// An empty range gives 0, which is what the empty blocks carry.
uint32_t ZCrc(const uint8_t* p, size_t n) { return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n))); }

// Draws one black pixel per character of the text into the first row, so
// that every picture shows what it was drawn from.
class CountingRenderer : public corvane::ITextBitmapRenderer {
 public:
  // The font, the style and the device context are ignored, so the pictures do not depend on the
  // machine. "CAM1" blackens pixels 0 to 3 of the first row; text longer than the width is cut at
  // the row's end.
  std::unique_ptr<corvane::TextBitmapImage> CreateBitmap(void*, int height, int width, const std::string& text,
                                                         const std::string&, int, uint32_t background, int,
                                                         bool) override {
    auto b = std::make_unique<corvane::TextBitmapImage>();
    b->width = width;
    b->height = height;
    b->bitsPerPixel = 1;
    b->pixels.assign(static_cast<size_t>(width * height), background);
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(width); ++i) b->pixels[i] = 0;
    return b;
  }
};

// Makes SerializeSections callable from the tests and sets the device directly. Without SetDevice
// the device has to arrive with a status message, as in the switch-over test.
class V3FileCfg : public CSystemCtrlConfig_V3 {
 public:
  using CSCCommonCfg::SerializeSections;
  void SetDevice(CVkSystemController* device) { device_ = device; }
};

// Serialize is one function for both directions. The archive built here on a vector writes, and
// the one built in Load on a pointer and a size reads.
std::vector<uint8_t> Store(CSCCommonCfg& cfg) {
  std::vector<uint8_t> out;
  Archive ar(out);
  cfg.Serialize(ar);
  ar.Close();
  return out;
}

// Returns what Serialize returns: 1 for a file that was taken, 0 for one that was refused. The
// position is stored only when Serialize returns, so after an exception the caller's value is
// unchanged.
int Load(CSCCommonCfg& cfg, const std::vector<uint8_t>& bytes, uint64_t* position = nullptr) {
  Archive ar(bytes.data(), bytes.size());
  const int result = cfg.Serialize(ar);
  if (position) *position = ar.Position();
  return result;
}

// Searches raw bytes, since the blocks contain zero bytes that would end a string search.
// std::search returns the end when nothing matches.
bool Contains(const uint8_t* begin, size_t size, const char* text) {
  const uint8_t* end = begin + size;
  return std::search(begin, end, text, text + std::strlen(text)) != end;
}

// Where the blocks after the options block start.
struct Layout {
  // The total follows the main block, its CRC, the 198 option bytes and their CRC: 4800440 + 4 +
  // 198 + 4 = 4800646. The last two offsets depend on counts in the file and stay 0 until LayoutOf
  // fills them in.
  size_t total = kMain + 4 + 198 + 4;
  size_t lists = total + 4;
  size_t pictures = 0;
  size_t touch = 0;
};

class VariantV3File : public ::testing::Test {
 protected:
  // The device context and the renderer are shared by the whole process, so the old context is
  // kept for TearDown. Both must be in place before a test creates a configuration, because even
  // an empty one has five pictures. The context is just a non-null pointer, which CountingRenderer
  // ignores.
  void SetUp() override {
    previousDc_ = CSCCommonCfg::GetDC();
    CSCCommonCfg::SetDC(&dc_);
    corvane::InstallTextBitmapRenderer(std::make_shared<CountingRenderer>());
  }
  void TearDown() override {
    corvane::InstallTextBitmapRenderer(nullptr);
    CSCCommonCfg::SetDC(previousDc_);
  }

  // Two touch panels and a plain one, a plain and a touch data-key list,
  // sources, destinations, a level, a salvo group and a level list, with
  // default pictures and one set by the user.
  static void BuildTouchModel(CSystemCtrlConfig_V3& cfg, const char* firstTouchName = "TOUCH1") {
    // Reading raises a delay below 50 to 50. With the delays left at 0, a loaded model would save
    // different bytes from the ones it was read from.
    for (auto& port : cfg.GetSystemParamData()->serialPorts) port.krlDelay = 50;  // what reading keeps
    for (uint16_t id = 1; id <= 2; ++id) {
      auto& s = Add(cfg.GetSourcesInfo());
      s.id = id;
      s.number = id;
      Put(s.name, id == 1 ? "Camera one" : "Camera two");
      Put(s.nickName, id == 1 ? "CAM1" : "CAM2");
      auto& d = Add(cfg.GetDestinationsInfo());
      d.id = id;
      d.number = id;
      Put(d.name, id == 1 ? "Monitor one" : "Monitor two");
      Put(d.nickName, id == 1 ? "MON1" : "MONITOR2");
    }
    auto& level = Add(cfg.GetLevListsInfo());
    level.id = 1;
    Put(level.name, "Video levels");
    level.flags[0] = 1;
    level.flags[16] = 1;
    p2_com_level_data lv{};
    lv.id = 1;
    lv.levelNumber = 1;
    Put(lv.name, "Video");
    Put(lv.nickName, "VID");
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // because the helper returns void. This setter reports success as 0, whereas the list and
    // panel setters used further down return 1.
    ASSERT_EQ(cfg.Config_Set_LevelData(&lv), 0);
    auto& g = Add(cfg.GetSvgInfo());
    g.id = 4;
    Put(g.name, "Morning");
    Put(g.nickName, "AM");

    // This list is not of the touch type, so it is saved in the main block. It is there to be told
    // apart from the touch list, which has a block of its own.
    auto& plain = Add(cfg.GetDataKeyListsInfo());
    plain.id = 1;
    Put(plain.name, "PLAIN-LIST");
    plain.panelType = 7;
    plain.keyType[0] = P2_KEY_SOURCE;
    plain.value1[0] = 2;

    auto& touch = Add(cfg.GetDataKeyListsInfo());
    touch.id = 2;
    Put(touch.name, "TOUCH-LIST");
    touch.panelType = P2_PANEL_TAPFIELD72;
    // The keys cover one case each: a source, a destination, a page and a control key with
    // pictures, then keys that find none. Slot 2015 is the last of the 2016, so an error in the
    // key count or entry size shows there.
    touch.keyType[0] = P2_KEY_SOURCE;
    touch.value1[0] = 1;
    touch.keyType[1] = P2_KEY_DESTINATION;
    touch.value1[1] = 2;
    touch.keyType[2] = P2_KEY_PAGE;
    touch.value1[2] = 3;
    touch.keyType[3] = P2_KEY_TAKE;
    touch.keyType[4] = P2_KEY_SOURCE;
    touch.value1[4] = 99;  // no such source: no picture
    touch.keyType[2015] = P2_KEY_LEVEL;
    touch.value1[2015] = 1;
    touch.value2[2015] = 7;  // a second value the picture key does not match
    // Pages 1 and 3 are set and page 2 is left empty, so the list adds two page pictures and not
    // three.
    touch.pageLimit = 3;
    touch.pages[0].pageNumber = 1;
    touch.pages[0].value = 0x1234;
    Put(touch.pages[0].name, "First page");
    Put(touch.pages[0].shortName, "PG1");
    Put(touch.pages[0].text, "the first page");
    touch.pages[2].pageNumber = 3;
    Put(touch.pages[2].shortName, "PG3");

    auto panel = [&](uint16_t id, const char* name, int32_t type, uint16_t list, uint16_t levels) {
      auto& p = Add(cfg.GetPanelsInfo());
      p.id = id;
      Put(p.name, name);
      p.panelType = type;
      Put(p.net.address, "10.1.1.5");
      Put(p.address, "10.1.1.5");
      p.net.value32 = 0x01020304;
      p.net.value16 = 0x0506;
      p.requesterCode = 3;
      p.lockPriority = 4;
      p.statusLevel = 1;
      p.levelListId = levels;
      p.dataKeyListId = list;
      p.dataKeyListIdCopy = list;
      p.defaultDest = 2;
      p.statusMethod = 1;
      Put(p.description, "a panel");
      return &p;
    };
    // Panels 5 and 9 share list 2, so the file has one touch list form but two touch records.
    // Panel 3 is not a touch panel and gets no record. Panel 9 names no level list, which leaves
    // that area of its record empty.
    panel(3, "PLAIN", 7, 1, 1);
    panel(5, firstTouchName, P2_PANEL_TAPFIELD72, 2, 1);
    panel(9, "TOUCH2", P2_PANEL_TAPFIELD72, 2, 0);

    // The default pictures are made from the records, so this comes after all of them have been
    // added. UpdateImage then replaces the picture of source 1 under the same key, and the number
    // of pictures stays 13.
    cfg.RecreateImageListWithDefaultName();
    p2_button_image custom{};
    custom.key = {P2_KEY_SOURCE, 1, 0};
    custom.customFlag = 1;
    Put(custom.text, "CUSTOM");
    custom.value44 = 0xA1B2C3D4;
    custom.value48 = 0x77;
    // The values run 1, 8, 15 and so on. Since 7 has no common factor with 256, no value comes
    // twice within 256 bytes, so any change in byte order is noticed.
    for (size_t i = 0; i < sizeof custom.picture; ++i) custom.picture[i] = static_cast<uint8_t>(i * 7 + 1);
    cfg.UpdateImage(custom);
  }

  // The list and picture blocks have the same form: a 16-bit 1, a 16-bit count, the entries and a
  // CRC. With one list and 13 pictures they take 22508 and 3973 bytes, so the touch configuration
  // starts at 4827131. This holds only for a file whose total is not zero, as otherwise neither
  // block is there.
  static Layout LayoutOf(const std::vector<uint8_t>& file) {
    Layout l;
    l.pictures = l.lists + 4 + kForm * GetBE16(&file[l.lists + 2]) + 4;
    l.touch = l.pictures + 4 + kPicture * GetBE16(&file[l.pictures + 2]) + 4;
    return l;
  }

  int dc_ = 0;
  void* previousDc_ = nullptr;
};

// --- an empty model ------------------------------------------------------------------

TEST_F(VariantV3File, AnEmptyFileHasTheBlockSequenceAndSizes) {
  V3FileCfg cfg;
  const std::vector<uint8_t> file = Store(cfg);

  // The main stream fills the block exactly when every section is enabled.
  std::vector<uint8_t> sections;
  {
    Archive ar(sections);
    cfg.SerializeSections(ar);
    ar.Close();
  }
  // The remaining 8 x 42 = 336 bytes at the end of the block are the extended serial ports, which
  // SerializeSections does not write.
  EXPECT_EQ(sections.size() + 8 * 42, kMain);

  // In order: main block, CRC, options, CRC, total, an empty list block of 8 bytes, the picture
  // block of 4 + 1525 + 4, and a touch configuration with only its count and CRC. Together that is
  // 4802197 bytes.
  ASSERT_EQ(file.size(), kMain + 4 + 198 + 4 + 4 + 8 + (4 + 5 * kPicture + 4) + 6);
  const uint8_t head[] = {0, 0, 0, 3};
  EXPECT_TRUE(std::equal(head, head + 4, file.begin())) << "version word 3 first";
  EXPECT_EQ(GetBE32(&file[kMain]), ZCrc(file.data(), kMain));

  // Options: 1, six colours, their CRC.
  const uint8_t* o = &file[kMain + 4];
  EXPECT_EQ(GetBE16(o), 1);
  EXPECT_EQ(GetBE16(o + 2), 6);
  const uint32_t classes[] = {1, 3, 4, 5, 6, 7};
  const uint16_t colours[] = {0x33, 0x8F, 0x1F, 0xF3, 0x3F, 0xFF};
  // Entries are six bytes each from offset 4, a 32-bit class and then its 16-bit colour. The third
  // entry, for example, has its class at 16 and its colour at 20.
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(GetBE32(o + 4 + 6 * i), classes[i]);
    EXPECT_EQ(GetBE16(o + 8 + 6 * i), colours[i]);
  }
  EXPECT_EQ(GetBE32(o + 198), ZCrc(o, 198));

  // The total: five default control pictures.
  Layout l;
  // Five pictures take 1525 bytes. The 16 are the head and CRC of the list block and of the
  // picture block, 8 bytes each, which count even when the list block is empty. The total is 1541.
  EXPECT_EQ(GetBE32(&file[l.total]), 5 * kPicture + 16);
  EXPECT_EQ(cfg.PanelDataOffset(), 5 * kPicture + 16);
  const uint8_t lists[] = {0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(lists, lists + 8, file.begin() + l.lists)) << "no touch lists, CRC of nothing";
  const size_t p = l.lists + 8;
  const uint8_t pics[] = {0, 1, 0, 5};
  EXPECT_TRUE(std::equal(pics, pics + 4, file.begin() + p));
  const int32_t order[] = {P2_KEY_SALVO, P2_KEY_TAKE, P2_KEY_PRESET_MODE, P2_KEY_LOCK, P2_KEY_CLEAR};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<int32_t>(GetBE32(&file[p + 4 + kPicture * i])), order[i]) << "key order";
  EXPECT_EQ(GetBE16(&file[p + 4 + 4]), 0xFFFF);
  EXPECT_EQ(GetBE32(&file[p + 4 + 5 * kPicture]), ZCrc(&file[p + 4], 5 * kPicture));
  const size_t t = p + 4 + 5 * kPicture + 4;
  EXPECT_EQ(GetBE16(&file[t]), 0);
  EXPECT_EQ(GetBE32(&file[t + 2]), 0u);

  // The image is the main block, and building it leaves the modified flag.
  cfg.SetModified(1);
  auto image = cfg.GetCfg();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::memcmp(image->bytes, file.data(), kMain), 0);
  EXPECT_EQ(cfg.IsModified(), 1);

  // The signature is the MD5 of the main block alone, so the options, the pictures and the touch
  // configuration do not affect it. One changed bit is enough for a mismatch, and a null signature
  // does not match.
  uint8_t digest[16];
  MD5Digest(file.data(), kMain, digest);
  p2_present_signature_data sig;
  std::memcpy(sig.digest, digest, 16);
  EXPECT_EQ(cfg.IsSignatureMatch(&sig), 1);
  sig.digest[5] ^= 1;
  EXPECT_EQ(cfg.IsSignatureMatch(&sig), 0);
  EXPECT_EQ(cfg.IsSignatureMatch(nullptr), 0);
}

TEST_F(VariantV3File, TheSystemParameterSectionHasNoSerialPorts) {
  V3FileCfg cfg;
  std::vector<uint8_t> out;
  {
    Archive ar(out);
    cfg.SerializeSysParms(ar);
    ar.Close();
  }
  EXPECT_EQ(out.size(), 117u);
  // With the network and sync parts off, 79 of the 117 bytes go away.
  cfg.EnableNetSysParam(0);
  cfg.EnableSyncSysParam(0);
  out.clear();
  {
    Archive ar(out);
    cfg.SerializeSysParms(ar);
    ar.Close();
  }
  EXPECT_EQ(out.size(), 38u);
}

// --- two touch panels --------------------------------------------------------------------

TEST_F(VariantV3File, ATouchConfigurationSavesAndLoadsBack) {
  CSystemCtrlConfig_V3 cfg;
  BuildTouchModel(cfg);
  ASSERT_EQ(cfg.GetNumTouchPanels(), 2);
  ASSERT_TRUE(cfg.ShouldSerializeOffsetData());
  const size_t pictures = cfg.GetImageList().size();
  ASSERT_EQ(pictures, 5u + 2 + 2 + 1 + 1 + 2);  // controls, sources, destinations, level, salvo, pages

  const std::vector<uint8_t> file = Store(cfg);
  const Layout l = LayoutOf(file);
  // Each of the two touch panels adds a full record of 542300 bytes, even though they share a
  // data-key list.
  ASSERT_EQ(file.size(), l.touch + 2 + 2 * kRecord + 4);

  // The total is the two optional blocks together.
  const uint32_t total = GetBE32(&file[l.total]);
  // 13 x 305 + 22500 + 16 = 26481, which is also the distance from the start of the list block to
  // the touch configuration.
  EXPECT_EQ(total, kPicture * pictures + kForm + 16);
  EXPECT_EQ(total, cfg.PanelDataOffset());
  EXPECT_EQ(total, l.touch - l.lists);

  // The touch list is carried by its own block, not by the main block.
  EXPECT_FALSE(Contains(file.data(), kMain, "TOUCH-LIST"));
  EXPECT_TRUE(Contains(file.data(), kMain, "PLAIN-LIST"));
  EXPECT_EQ(GetBE16(&file[l.lists]), 1);
  EXPECT_EQ(GetBE16(&file[l.lists + 2]), 1);
  // The form starts with the id, the name, the panel type at 34 and the key count at 38, then the
  // keys from 40 in steps of 8. At 16168 the page part begins with the id and name again, followed
  // by the page limit at 16202 and the pages from 16204. BuildTouchModel does not set a key count;
  // 2016 is written all the same.
  const uint8_t* form = &file[l.lists + 4];
  EXPECT_EQ(GetBE16(form), 2);
  EXPECT_EQ(GetBE32(form + 34), 38u);
  EXPECT_EQ(GetBE16(form + 38), 2016);
  EXPECT_EQ(GetBE32(form + 40 + 8 * 2), static_cast<uint32_t>(P2_KEY_PAGE));
  EXPECT_EQ(GetBE16(form + 40 + 8 * 2 + 4), 3);
  EXPECT_EQ(GetBE16(form + 16168), 2);
  EXPECT_EQ(std::memcmp(form + 16170, "TOUCH-LIST", 10), 0);
  EXPECT_EQ(GetBE16(form + 16202), 3);
  EXPECT_EQ(GetBE16(form + 16204), 1);
  EXPECT_EQ(GetBE16(form + 16204 + 2), 0x1234);

  // Every CRC is zlib's CRC-32 of exactly the bytes it covers.
  EXPECT_EQ(GetBE32(&file[kMain]), ZCrc(file.data(), kMain));
  EXPECT_EQ(GetBE32(&file[kMain + 4 + 198]), ZCrc(&file[kMain + 4], 198));
  EXPECT_EQ(GetBE32(&file[l.lists + 4 + kForm]), ZCrc(&file[l.lists + 4], kForm));
  EXPECT_EQ(GetBE32(&file[l.pictures + 4 + kPicture * pictures]), ZCrc(&file[l.pictures + 4], kPicture * pictures));
  EXPECT_EQ(GetBE16(&file[l.touch]), 2);
  // The covered range is a single run from the start of the first record. It includes that
  // record's last 136 bytes and ends 2 x 136 = 272 bytes before the end of the second record.
  EXPECT_EQ(GetBE32(&file[l.touch + 2 + 2 * kRecord]), ZCrc(&file[l.touch + 2], 2 * 542164))
      << "the CRC covers the first t x 542,164 bytes of the records";
  EXPECT_NE(GetBE32(&file[l.touch + 2 + 2 * kRecord]), ZCrc(&file[l.touch + 2], 2 * kRecord));

  // Loading it back.
  CSystemCtrlConfig_V3 back;
  back.ClearData();
  uint64_t position = 0;
  EXPECT_EQ(Load(back, file, &position), 1);
  EXPECT_EQ(position, file.size()) << "the touch configuration is read (and discarded)";
  EXPECT_EQ(back.IsInitialized(), 1);

  const p2_com_data_key_list_data* plain = back.Config_Get_DataKeyList(1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(+plain->panelType, 7);
  EXPECT_EQ(+plain->value1[0], 2);
  const p2_com_data_key_list_data* touch = back.Config_Get_DataKeyList(2);
  ASSERT_NE(touch, nullptr);
  const p2_com_data_key_list_data* original = cfg.Config_Get_DataKeyList(2);
  EXPECT_TRUE(touch->IsTapfield72Panel());
  EXPECT_EQ(+touch->keyCount, 2016);
  EXPECT_EQ(std::memcmp(touch->name, original->name, 32), 0);
  // Whole arrays are compared, so the slots without a picture count too, such as the key of the
  // missing source 99 and the second value 7 in slot 2015.
  EXPECT_EQ(std::memcmp(touch->keyType, original->keyType, sizeof touch->keyType), 0);
  EXPECT_EQ(std::memcmp(touch->value1, original->value1, sizeof touch->value1), 0);
  EXPECT_EQ(std::memcmp(touch->value2, original->value2, sizeof touch->value2), 0);
  EXPECT_EQ(+touch->pageLimit, 3);
  EXPECT_EQ(std::memcmp(touch->pages, original->pages, sizeof touch->pages), 0);
  EXPECT_EQ(back.GetDataKeyListsInfo().size(), 2u);

  // Every picture comes back as it was, the user's one included.
  ASSERT_EQ(back.GetImageList().size(), pictures);
  for (const auto& [key, image] : cfg.GetImageList()) {
    // GetImage looks the picture up by the key and fills in the rest. Starting from a zeroed
    // structure lets memcmp compare the complete record, the user's flag and values included.
    p2_button_image got{};
    got.key = key;
    ASSERT_TRUE(back.GetImage(got));
    EXPECT_EQ(std::memcmp(&got, &image, sizeof got), 0) << "key type " << key.keyType << " id " << key.value1;
  }
  ASSERT_EQ(back.GetPanelsInfo().size(), 3u);
  const p2_com_panel_data& p = *back.GetPanelsInfo()[1];
  EXPECT_EQ(+p.id, 5);
  EXPECT_EQ(+p.panelType, 38);
  EXPECT_STREQ(p.net.address, "10.1.1.5");
  EXPECT_STREQ(p.address, "10.1.1.5");
  EXPECT_EQ(+p.net.value32, 0x01020304u);
  EXPECT_EQ(+p.dataKeyListId, 2);

  // Writing the loaded model again gives the same blocks up to the touch
  // configuration (whose panels now hold the system parameters' network fields).
  const std::vector<uint8_t> again = Store(back);
  ASSERT_EQ(again.size(), file.size());
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(l.touch), again.begin()));
}

TEST_F(VariantV3File, TouchConfigurationRecordLayout) {
  CSystemCtrlConfig_V3 cfg;
  BuildTouchModel(cfg);
  const std::vector<uint8_t> file = Store(cfg);
  const Layout l = LayoutOf(file);
  const uint8_t* r = &file[l.touch + 2];  // panel 5, the first touch panel

  EXPECT_EQ(GetBE16(r), 5);
  EXPECT_EQ(std::memcmp(r + 2, "TOUCH1", 6), 0);
  EXPECT_EQ(GetBE32(r + 10), 38u);
  EXPECT_EQ(std::memcmp(r + 14, "10.1.1.5", 8), 0);
  EXPECT_EQ(GetBE32(r + 14 + 51), 0x01020304u);
  EXPECT_EQ(GetBE16(r + 14 + 55), 0x0506);
  // The words are read in steps of two from 71. The fifth and sixth, at 79 and 81, are the
  // data-key list id and its copy.
  const uint16_t words[] = {3, 4, 1, 1, 2, 2, 2};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(GetBE16(r + 71 + 2 * i), words[i]) << "word " << i;
  EXPECT_EQ(GetBE32(r + 85), 1u);
  EXPECT_EQ(std::memcmp(r + 89, "a panel", 7), 0);

  // Level list 1.
  EXPECT_EQ(GetBE16(r + 345), 1);
  EXPECT_EQ(std::memcmp(r + 347, "Video levels", 12), 0);
  EXPECT_EQ(r[345 + 34], 1);
  EXPECT_EQ(r[345 + 34 + 16], 1);
  // Pages, keys and the key entries of list 2.
  EXPECT_EQ(GetBE16(r + 396), 2);
  EXPECT_EQ(GetBE16(r + 430), 3);
  EXPECT_EQ(GetBE16(r + 432), 1);
  EXPECT_EQ(std::memcmp(r + 432 + 36, "PG1", 3), 0);
  EXPECT_EQ(GetBE16(r + 5832), 2);
  EXPECT_EQ(GetBE32(r + 5832 + 34), 38u);
  EXPECT_EQ(GetBE16(r + 5870), 2016);
  EXPECT_EQ(GetBE32(r + 5872 + 8), static_cast<uint32_t>(P2_KEY_DESTINATION));
  EXPECT_EQ(GetBE16(r + 22000), 2);
  EXPECT_EQ(GetBE16(r + 22034), 2016);

  // An entry is a 16-bit colour and 256 picture bytes. 22036 + 2016 x 258 = 542164, which is where
  // the last part of the record begins.
  auto entry = [&](size_t j) { return r + 22036 + 258 * j; };
  auto expectPicture = [&](size_t j, _p2_data_key_com key, uint16_t colour) {
    p2_button_image image{};
    image.key = key;
    ASSERT_TRUE(cfg.GetImage(image));
    EXPECT_EQ(GetBE16(entry(j)), colour) << "key " << j;
    for (size_t u = 0; u < 128; ++u) {
      // The picture's 128 two-byte units are stored in reverse order, while the two bytes within a
      // unit keep theirs. Unit 0 of the entry holds picture bytes 254 and 255. Key 0 shows source
      // 1, whose custom picture has no repeated byte there.
      ASSERT_EQ(entry(j)[2 + 2 * u], image.picture[2 * (127 - u)]) << "key " << j << " unit " << u;
      ASSERT_EQ(entry(j)[3 + 2 * u], image.picture[2 * (127 - u) + 1]);
    }
  };
  expectPicture(0, {P2_KEY_SOURCE, 1, 0}, 0x33);
  expectPicture(1, {P2_KEY_DESTINATION, 2, 0}, 0x8F);
  expectPicture(2, {P2_KEY_PAGE, 2, 3}, 0x3F);  // a page key: list id and page number
  expectPicture(3, {P2_KEY_TAKE, 0, 0}, 0xFF);
  // Three ways to have no picture: key 4 names a source that does not exist, key 5 was never set,
  // and key 2015 has a second value that no level picture has.
  for (size_t j : {size_t{4}, size_t{5}, size_t{2015}}) {
    EXPECT_EQ(GetBE16(entry(j)), 3) << "no picture: colour 3";
    EXPECT_TRUE(std::all_of(entry(j) + 2, entry(j) + 258, [](uint8_t b) { return b == 0; }));
  }

  // The check words: CRC-32 of the areas while still zero.
  const size_t sizes[] = {51, 345, 5436, 16168, 520164};
  for (size_t i = 0; i < 5; ++i) {
    std::vector<uint8_t> zeros(sizes[i], 0);
    EXPECT_EQ(GetBE32(r + 542164 + 44 + 4 * i), ZCrc(zeros.data(), zeros.size())) << "check word " << i;
  }
  EXPECT_TRUE(std::all_of(r + 542164, r + 542164 + 44, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(r + 542164 + 64, r + kRecord, [](uint8_t b) { return b == 0; }));

  // Panel 9 names no level list: that area stays zero.
  const uint8_t* r2 = r + kRecord;
  EXPECT_EQ(GetBE16(r2), 9);
  EXPECT_TRUE(std::all_of(r2 + 345, r2 + 396, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(GetBE16(r2 + 22034), 2016);
}

// A new configuration as the pages make it: a Tapfield 72 list, a Tapfield 72
// panel, then the list chosen on the panel. Saved, loaded and saved again it
// gives the same file, and the touch record names the list at 79 and in its
// copy at 81 each time, although the file keeps the list id once.
TEST_F(VariantV3File, SaveLoadSaveOfATouchPanelWithItsListIsByteIdentical) {
  // The list is made before the panel that refers to it, and the panel is set twice with the same
  // id, the second time with its list chosen. The copy of the list id is never set here, so the
  // value found at 81 comes from the configuration itself.
  const auto build = [](CSystemCtrlConfig_V3& cfg, uint16_t listId) {
    cfg.ClearAsNew();
    p2_com_data_key_list_data list{};
    list.id = 1;
    Put(list.name, "TF72 keys");
    list.panelType = P2_PANEL_TAPFIELD72;
    ASSERT_EQ(cfg.Config_Set_DataKeyListData(&list), 1);
    p2_com_panel_data panel{};
    panel.id = 700;
    Put(panel.name, "TF72");
    panel.panelType = P2_PANEL_TAPFIELD72;
    panel.requesterCode = 700;
    ASSERT_EQ(cfg.Config_Set_PanelData(&panel), 1);
    panel.dataKeyListId = listId;  // chosen on the Panels page
    ASSERT_EQ(cfg.Config_Set_PanelData(&panel), 1);
  };
  // 1 names the touch list just made; 0 leaves the panel without a list, which has to survive the
  // same round trip.
  for (uint16_t listId : {uint16_t{1}, uint16_t{0}}) {
    SCOPED_TRACE(listId);
    CSystemCtrlConfig_V3 cfg;
    build(cfg, listId);
    const std::vector<uint8_t> a = Store(cfg);
    // The only record is found from the end of the file, just before the 4-byte CRC, and its count
    // is the two bytes in front of it. With a second touch panel this would find the last record.
    const uint8_t* record = &a[a.size() - 4 - kRecord];
    ASSERT_EQ(GetBE16(&a[a.size() - 4 - kRecord - 2]), 1) << "one touch record";
    EXPECT_EQ(GetBE16(record + 79), listId);
    EXPECT_EQ(GetBE16(record + 81), listId);

    CSystemCtrlConfig_V3 back;
    back.ClearAsNew();
    ASSERT_EQ(Load(back, a), 1);
    ASSERT_NE(back.Config_Get_Panel(700), nullptr);
    EXPECT_EQ(+back.Config_Get_Panel(700)->dataKeyListId, listId);
    EXPECT_EQ(+back.Config_Get_Panel(700)->dataKeyListIdCopy, listId) << "the copy is rebuilt on loading";
    const std::vector<uint8_t> b = Store(back);
    // The sizes must agree before std::mismatch runs, because it walks b as far as a goes.
    ASSERT_EQ(b.size(), a.size());
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_TRUE(differ.first == a.end()) << "first difference at byte " << (differ.first - a.begin());
    const uint8_t* again = &b[b.size() - 4 - kRecord];
    EXPECT_EQ(GetBE16(again + 79), listId);
    EXPECT_EQ(GetBE16(again + 81), listId);
  }
}

TEST_F(VariantV3File, APanelOfAPlainListHasEmptyListAreas) {
  CSystemCtrlConfig_V3 cfg;
  BuildTouchModel(cfg);
  // Only dataKeyListId is changed, and the copy still says 2. The page, key and entry areas stay
  // empty even so, from 396 up to 542164; the panel's own data and its level list in front of them
  // are not part of the check.
  cfg.GetPanelsInfo()[1]->dataKeyListId = 1;  // the first touch panel names the plain list
  const std::vector<uint8_t> file = Store(cfg);
  const uint8_t* r = &file[LayoutOf(file).touch + 2];
  EXPECT_TRUE(std::all_of(r + 396, r + 542164, [](uint8_t b) { return b == 0; }));
}

// --- the touch-data total ------------------------------------------------------------------

TEST_F(VariantV3File, ATotalOfZeroMeansNeitherOptionalBlockFollows) {
  CSystemCtrlConfig_V3 cfg;
  // A name beginning with a minus sign on the first touch panel is enough to drop both optional
  // blocks, although the second panel is still called TOUCH2. Both touch records are written as
  // before.
  BuildTouchModel(cfg, "-HIDDEN");
  EXPECT_FALSE(cfg.ShouldSerializeOffsetData());
  const std::vector<uint8_t> file = Store(cfg);
  // The fixed offsets are used directly, since LayoutOf would look for list and picture counts
  // that are not in this file.
  Layout l;
  EXPECT_EQ(GetBE32(&file[l.total]), 0u);
  EXPECT_EQ(GetBE16(&file[l.total + 4]), 2) << "the touch configuration follows the total";
  ASSERT_EQ(file.size(), l.total + 4 + 2 + 2 * kRecord + 4);

  // The reader goes straight to the touch configuration: its records are not
  // taken for touch data-key lists.
  CSystemCtrlConfig_V3 back;
  back.ClearData();
  uint64_t position = 0;
  EXPECT_EQ(Load(back, file, &position), 1);
  EXPECT_EQ(position, file.size());
  ASSERT_EQ(back.GetDataKeyListsInfo().size(), 1u) << "only the plain list";
  EXPECT_NE(back.Config_Get_DataKeyList(1), nullptr);
  // A touch record begins with its panel id just as a list form begins with its list id. Had the
  // record of panel 5 been taken for a form, a list with id 5 would be here.
  EXPECT_EQ(back.Config_Get_DataKeyList(5), nullptr);
  // The pictures are the defaults.
  EXPECT_EQ(back.GetImageList().size(), 5u + 2 + 2 + 1 + 1);
  p2_button_image cam1{};
  cam1.key = {P2_KEY_SOURCE, 1, 0};
  ASSERT_TRUE(back.GetImage(cam1));
  EXPECT_EQ(+cam1.customFlag, 0u);
  EXPECT_STREQ(cam1.text, "CAM1");
}

TEST_F(VariantV3File, ATotalThatDoesNotMatchStopsBeforeTheTouchConfiguration) {
  CSystemCtrlConfig_V3 cfg;
  BuildTouchModel(cfg);
  const std::vector<uint8_t> file = Store(cfg);
  const Layout l = LayoutOf(file);
  const uint32_t total = GetBE32(&file[l.total]);

  struct Case {
    uint32_t total;
    size_t stopsAt;  // where reading ends
  };
  // The right total is 26481. With 26482 or 26480 both blocks are read before the sum turns out
  // wrong. With 100 the list block alone, 22508 bytes, is already too much, so reading ends right
  // after it.
  const Case cases[] = {
      {total + 1, l.touch},  // lists and pictures add up to less
      {total - 1, l.touch},  // to more
      {100, l.pictures},     // the lists alone are more: the pictures stay unread
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = file;
    platform::PutBE32(&bad[l.total], c.total);
    CSystemCtrlConfig_V3 back;
    back.ClearData();
    uint64_t position = 0;
    EXPECT_EQ(Load(back, bad, &position), 0) << c.total;
    EXPECT_EQ(position, c.stopsAt) << c.total;
    EXPECT_NE(back.Config_Get_DataKeyList(2), nullptr) << "what was read stays";
  }

  // A picture block that ends early: the file is refused, but every target
  // still has its picture.
  std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(l.pictures + 4 + 100));
  CSystemCtrlConfig_V3 back;
  back.ClearData();
  uint64_t position = 0;
  EXPECT_EQ(Load(back, cut, &position), 0);
  // The file ends 100 bytes into the first picture of 305. Reading runs to the last byte and
  // returns 0 instead of throwing.
  EXPECT_EQ(position, cut.size());
  p2_button_image cam2{};
  cam2.key = {P2_KEY_SOURCE, 2, 0};
  ASSERT_TRUE(back.GetImage(cam2));
  EXPECT_STREQ(cam2.text, "CAM2");
  // The touch list comes before the pictures in the file, so it was read in full and its page 3
  // can still be given a default picture.
  cam2.key = {P2_KEY_PAGE, 2, 3};
  EXPECT_TRUE(back.GetImage(cam2));
}

// --- the main block ------------------------------------------------------------------------------

TEST_F(VariantV3File, ExtendedSerialPortsFollowTheSections) {
  CSystemCtrlConfig_V3 cfg;
  p2_com_system_parms_data& p = *cfg.GetSystemParamData();
  for (uint16_t i = 0; i < 8; ++i) {
    // Each port gets its own values, so a port read from the wrong place is noticed.
    p.serialPorts[i].head[0] = static_cast<uint16_t>(0x100 + i);
    p.serialPorts[i].protocol = 4;
    p.serialPorts[i].requestorCode = static_cast<uint16_t>(10 + i);
    p.serialPorts[i].flowControl = 3;
    p.serialPorts[i].krlDelay = static_cast<uint16_t>(60 + i);
  }
  std::vector<uint8_t> file = Store(cfg);
  // The eight ports are the last 336 bytes of the main block and start at 4800104. Within a port
  // the head words are at 0, the protocol at 4 and the KRL delay at 40.
  const size_t ports = kMain - 8 * 42;
  EXPECT_EQ(GetBE16(&file[ports + 42 * 7]), 0x107);
  EXPECT_EQ(GetBE32(&file[ports + 42 * 7 + 4]), 4u);
  EXPECT_EQ(GetBE16(&file[ports + 42 * 7 + 40]), 67);

  // A KRL delay below 50 reads as 50.
  platform::PutBE16(&file[ports + 42 * 2 + 40], 20);
  CSystemCtrlConfig_V3 back;
  EXPECT_EQ(Load(back, file), 1);
  const p2_com_system_parms_data& q = *back.GetSystemParamData();
  EXPECT_EQ(+q.serialPorts[2].krlDelay, 50);
  EXPECT_EQ(+q.serialPorts[3].krlDelay, 63);
  EXPECT_EQ(+q.serialPorts[7].requestorCode, 17);
  EXPECT_EQ(+q.serialPorts[5].head[0], 0x105);
}

TEST_F(VariantV3File, AFileWithSectionsDisabledReadsBackPastThePadding) {
  CSystemCtrlConfig_V3 cfg;
  cfg.EnableSnmpParam(0);
  cfg.EnableKrlSysParam(0);
  BuildTouchModel(cfg);
  // This is not the default colour, and it is stored right behind the main block. With sections
  // left out the stream is shorter than the block, so the value is only found if the reader skips
  // the padding up to the fixed block size.
  ASSERT_TRUE(cfg.SetButtonColor(P2_KEY_LEVEL, 0x42));
  const std::vector<uint8_t> file = Store(cfg);
  EXPECT_EQ(GetBE32(&file[kMain]), ZCrc(file.data(), kMain));

  CSystemCtrlConfig_V3 back;
  // The reader is given the same disabled sections as the writer before it loads.
  back.EnableSnmpParam(0);
  back.EnableKrlSysParam(0);
  back.ClearData();
  uint64_t position = 0;
  EXPECT_EQ(Load(back, file, &position), 1);
  EXPECT_EQ(position, file.size());
  EXPECT_EQ(back.GetButtonColor(P2_KEY_LEVEL), 0x42);
  EXPECT_NE(back.Config_Get_DataKeyList(2), nullptr);
}

TEST_F(VariantV3File, AShortFileLeavesTheModelAsItWas) {
  CSystemCtrlConfig_V3 cfg;
  BuildTouchModel(cfg);
  std::vector<uint8_t> file = Store(cfg);
  // The cut falls inside the main block. There the reader throws, unlike in the picture block,
  // where a file that ends early makes it return 0.
  file.resize(100000);

  CSystemCtrlConfig_V3 back;
  ASSERT_TRUE(back.SetButtonColor(P2_KEY_SOURCE, 0x11));
  EXPECT_THROW(Load(back, file), corvane::ArchiveException);
  EXPECT_EQ(back.GetButtonColor(P2_KEY_SOURCE), 0x11);
  EXPECT_TRUE(back.GetSourcesInfo().empty());
  EXPECT_EQ(back.GetImageList().size(), 5u);
}

// The options block: u16 at 0, the count at 2, entries of a u32 colour class
// and a u16 colour from 4 (six bytes each), u16 at 196.
TEST_F(VariantV3File, TheOptionsBlockKeepsTheEntriesPastItsCount) {
  V3FileCfg cfg;
  std::vector<uint8_t> file = Store(cfg);
  uint8_t* o = &file[kMain + 4];
  std::fill(o, o + 198, uint8_t{0});
  const uint8_t block[] = {0x00, 0x01, 0x00, 0x02,               // two entries in use
                           0x00, 0x00, 0x00, 0x01, 0x00, 0x42,   // sources: 0x42
                           0x00, 0x00, 0x00, 0x04, 0x01, 0x11,   // levels: 0x111
                           0xDE, 0xAD, 0xBE, 0xEF, 0x12, 0x34};  // past the count: held as it is
  std::copy(std::begin(block), std::end(block), o);
  o[196] = 0x56;
  o[197] = 0x78;
  // A copy of the block is kept because it has to be compared with what the loaded model writes.
  const std::vector<uint8_t> written(o, o + 198);

  V3FileCfg back;
  ASSERT_EQ(Load(back, file), 1);
  EXPECT_EQ(back.GetButtonColor(P2_KEY_SOURCE), 0x42);
  EXPECT_EQ(back.GetButtonColor(P2_KEY_LEVEL), 0x111);
  // A new model has 0x8F for destinations, so the 0 shows that the block replaces all the colours
  // and not just the classes it lists.
  EXPECT_EQ(back.GetButtonColor(P2_KEY_DESTINATION), 0) << "its entry is past the count";

  const std::vector<uint8_t> again = Store(back);
  const uint8_t* a = &again[kMain + 4];
  EXPECT_TRUE(std::equal(written.begin(), written.end(), a)) << "the same 198 bytes go back";
  EXPECT_EQ(GetBE32(a + 198), ZCrc(a, 198));
}

TEST_F(VariantV3File, AFileEndingInTheOptionsBlockKeepsTheCurrentColours) {
  V3FileCfg cfg;
  const std::vector<uint8_t> whole = Store(cfg);
  // The file ends before the options, inside their first word, after the count, and one byte
  // short. In the last case every colour entry is present, yet none is taken: the block counts
  // only when it is complete. The file's own source colour is 0x33, so the 0x11 is the one set
  // here.
  for (const size_t held : {size_t{0}, size_t{1}, size_t{4}, size_t{197}}) {
    std::vector<uint8_t> file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kMain + 4 + held));
    V3FileCfg back;
    ASSERT_TRUE(back.SetButtonColor(P2_KEY_SOURCE, 0x11));
    EXPECT_NO_THROW(Load(back, file)) << held;
    EXPECT_EQ(back.GetButtonColor(P2_KEY_SOURCE), 0x11) << held;
    EXPECT_EQ(back.GetButtonColor(P2_KEY_DESTINATION), 0x8F) << held;
  }
}

TEST_F(VariantV3File, TheControllersAddressIsRebuiltFromItsDevice) {
  struct Reader : CSystemCtrlConfig_V3::IControllerNetworkReader {
    bool ReadControllerNetwork(CVkSystemController*, CSystemCtrlConfig_V3::ControllerNetwork& out) override {
      out.address = "192.168.4.10";
      out.subnetMask = "255.255.255.0";
      out.gateway = "192.168.4.1";
      return true;
    }
  } reader;
  // The reader is held as a static pointer to a local object, so it has to be taken out again
  // before the test ends.
  CSystemCtrlConfig_V3::SetControllerNetworkReader(&reader);
  V3FileCfg cfg;
  p2_com_system_parms_data& p = *cfg.GetSystemParamData();
  // The field is filled with a known pattern, so the bytes the address does not cover can be
  // checked afterwards.
  Put(p.ctrlAddress, "x.x.x.x.x.x.x.x");
  const std::vector<uint8_t> without = Store(cfg);
  EXPECT_EQ(std::memcmp(p.ctrlAddress, "x.x.x.x.x.x.x.x", 15), 0) << "no device known: unchanged";

  // The reader above ignores the device, so the address of an int will do to make it non-null.
  int device = 0;
  cfg.SetDevice(reinterpret_cast<CVkSystemController*>(&device));
  const std::vector<uint8_t> with = Store(cfg);
  CSystemCtrlConfig_V3::SetControllerNetworkReader(nullptr);

  // Byte 0 zero, then the address least significant byte first; the rest kept.
  const uint8_t address[] = {0, 10, 4, 168, 192, '.', 'x'};
  EXPECT_EQ(std::memcmp(p.ctrlAddress, address, sizeof address), 0);
  const uint8_t mask[] = {0, 0, 255, 255, 255};
  EXPECT_EQ(std::memcmp(p.subnetMask, mask, sizeof mask), 0);
  const uint8_t gateway[] = {0, 1, 4, 168, 192};
  EXPECT_EQ(std::memcmp(p.defaultGateway, gateway, sizeof gateway), 0);
  const size_t field = 4 + 32 + 2 + 18;  // version, name, chop rate, sync part
  EXPECT_EQ(std::memcmp(&with[field], address, sizeof address), 0);
  EXPECT_NE(std::memcmp(&without[field], address, sizeof address), 0);

  // A panel's network block carries the mask and gateway most significant byte first.
  p2_network_info info{};
  Put(info.address, "10.0.0.7");
  info.value32 = 0x0A0B0C0D;
  info.value16 = 0x0E0F;
  std::vector<uint8_t> out;
  {
    Archive ar(out);
    // The network reader is no longer installed here, so the mask and gateway are those that cfg
    // kept from the last save.
    cfg.SerializePanelNetInfo(ar, &info);
    ar.Close();
  }
  // Three fields of 17 bytes for address, mask and gateway, then a 32-bit and a 16-bit value: 51 +
  // 4 + 2 = 57.
  ASSERT_EQ(out.size(), 57u);
  EXPECT_EQ(std::memcmp(out.data(), "10.0.0.7", 8), 0);
  const uint8_t maskOut[] = {0, 255, 255, 255, 0};
  EXPECT_EQ(std::memcmp(&out[17], maskOut, sizeof maskOut), 0);
  const uint8_t gatewayOut[] = {0, 192, 168, 4, 1};
  EXPECT_EQ(std::memcmp(&out[34], gatewayOut, sizeof gatewayOut), 0);
  EXPECT_EQ(GetBE32(&out[51]), 0x0A0B0C0Du);
  EXPECT_EQ(GetBE16(&out[55]), 0x0E0F);

  // Reading takes all 57 bytes into the block.
  p2_network_info in{};
  Archive ar(out.data(), out.size());
  cfg.SerializePanelNetInfo(ar, &in);
  EXPECT_EQ(std::memcmp(in.gateway, gatewayOut, sizeof gatewayOut), 0);
  EXPECT_EQ(+in.value32, 0x0A0B0C0Du);
}

// A switch-over of the pair: the member that reports last gives the image its
// address, mask and gateway. A signature check after the switch compares
// against the image of now, although two checks before it kept the digest of
// the image with the first member's address.
TEST_F(VariantV3File, TheSignatureCheckAfterASwitchOverUsesTheAddressOfTheMemberThatReportedLast) {
  // The members are told apart by the opaque device object they give.
  struct Member : statustest::FakeDevice {
    explicit Member(int& tag) : object(reinterpret_cast<CVkSystemController*>(&tag)) {}
    CVkSystemController* GetStatusDeviceObject() override { return object; }
    CVkSystemController* object;
  };
  int firstTag = 0;
  int secondTag = 0;
  Member first(firstTag);
  Member second(secondTag);
  struct Reader : CSystemCtrlConfig_V3::IControllerNetworkReader {
    CVkSystemController* first = nullptr;
    bool ReadControllerNetwork(CVkSystemController* device, CSystemCtrlConfig_V3::ControllerNetwork& out) override {
      // Only the address depends on the device. Mask and gateway are the same for both members, so
      // the two images differ in nothing else.
      out.address = device == first ? "10.0.0.20" : "10.0.0.21";
      out.subnetMask = "255.255.255.0";
      out.gateway = "10.0.0.1";
      return true;
    }
  } reader;
  reader.first = first.object;
  CSystemCtrlConfig_V3::SetControllerNetworkReader(&reader);
  // A failed ASSERT leaves the test early, so the reader is uninstalled by a destructor. It is
  // declared after the reader and therefore runs before the reader is destroyed.
  struct Uninstall {
    ~Uninstall() { CSystemCtrlConfig_V3::SetControllerNetworkReader(nullptr); }
  } uninstall;

  // A status message of one destination (all zero: it names none).
  std::vector<uint8_t> status(sizeof(p2_com_present_dest_status_data), 0);
  // The message points into the status vector and does not own the bytes, so the vector has to
  // outlive it.
  protocol2_com_data message{status.data(), status.size()};
  auto Digest = [](CSystemCtrlConfig_V3& cfg) {
    p2_present_signature_data s{};
    auto image = cfg.GetCfg();
    MD5Digest(image.get(), sizeof *image, s.digest);
    return s;
  };

  struct Case {
    const char* name;
    const char* controllersSecondSource;
    int match;
  };
  for (const Case& c :
       {Case{"the controller holds the same model", "Camera two", 1}, Case{"one source name differs", "Camera 2", 0}}) {
    SCOPED_TRACE(c.name);
    V3FileCfg cfg;
    BuildTouchModel(cfg);
    // The device that delivers a status message becomes the one whose network data goes into the
    // image.
    cfg.HandleConfigParams(&first, P2Msg::PresentDestStat, &message);
    const p2_present_signature_data before = Digest(cfg);
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 1);
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 1);

    cfg.HandleConfigParams(&second, P2Msg::PresentDestStat, &message);
    // Stands for the model in the controller after the switch-over. It is built separately and
    // hears only from the second member, so its digest cannot depend on anything cfg kept from the
    // first.
    V3FileCfg controller;
    BuildTouchModel(controller);
    Put(controller.GetSourcesInfo().back()->name, c.controllersSecondSource);
    controller.HandleConfigParams(&second, P2Msg::PresentDestStat, &message);
    const p2_present_signature_data now = Digest(controller);
    // If the two digests were equal, the checks below would prove nothing about which image was
    // used.
    ASSERT_NE(std::memcmp(before.digest, now.digest, 16), 0) << "the address must show in the image";

    EXPECT_EQ(cfg.IsSignatureMatch(&now), c.match);
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 0) << "the first member's image is gone";
  }
}

TEST_F(VariantV3File, CompareAndCreation) {
  CSystemCtrlConfig_V3 a;
  CSystemCtrlConfig_V3 b;
  BuildTouchModel(a);
  BuildTouchModel(b);
  EXPECT_EQ(a.Compare(b), 0);
  // Pictures are not in the image; a source name is.
  p2_button_image custom{};
  custom.key = {P2_KEY_SOURCE, 2, 0};
  custom.customFlag = 1;
  b.UpdateImage(custom);
  EXPECT_EQ(a.Compare(b), 0);
  Put(b.GetSourcesInfo()[0]->name, "Renamed");
  EXPECT_EQ(a.Compare(b), -1);

  // The factory returns a pointer to the base class, so the dynamic_cast is what shows that
  // version 3 gives this variant.
  auto created = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V3, nullptr);
  ASSERT_NE(created, nullptr);
  EXPECT_NE(dynamic_cast<CSystemCtrlConfig_V3*>(created.get()), nullptr);
  EXPECT_EQ(created->GetConfigureVersion(), SC_CONFIGURE_V3);
  EXPECT_TRUE(created->ContainsVersionInConfiguration());
}

}  // namespace
