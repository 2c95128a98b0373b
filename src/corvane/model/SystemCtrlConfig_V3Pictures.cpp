// Key pictures of the 72-key touch panel: one per key target, rendered from
// the target's short name and kept in step as targets are renamed or deleted;
// the fixed control pictures; the button colours of the options block.
#include <algorithm>
#include <cstring>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "platform/ByteOrder.h"

namespace {

// Width and height give 64 x 32 / 8 = 256 bytes at one bit per pixel, the size of the picture
// field that kPictureBytes is taken from. Changing one of these without the others makes
// IsKeyPictureBits turn down every rendered bitmap.
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 32;
constexpr size_t kPictureBytes = sizeof(p2_button_image::picture);
constexpr size_t kShortNameWidth = 8;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kKeyFontHeight = 24;
constexpr const char* kKeyFontFace = "Arial Narrow";

// A fixed key and the word drawn on it. The word is always rendered; textInField only decides
// whether it is stored as text as well.
struct ControlPicture {
  _p2_data_key_com key;
  const char* word;
  bool textInField;  // whether the picture's text field holds the word
};
// UNDO is keyed as a salvo with a reserved id, so its picture shares the key space of the ordinary
// salvo groups. The other four have key types of their own and need no id.
constexpr ControlPicture kControlPictures[] = {
    {{P2_KEY_TAKE, 0, 0}, "TAKE", false},
    {{P2_KEY_PRESET_MODE, 0, 0}, "PRESET", false},
    {{P2_KEY_LOCK, 0, 0}, "PRT/LK", false},
    {{P2_KEY_CLEAR, 0, 0}, "CLEAR", false},
    {{P2_KEY_SALVO, CSCCommonCfg::UNDO_SALVO_ID, 0}, "UNDO", true},
};

// Colour class of a key type; 0 when the type has none.
uint32_t ColorClassOf(int32_t keyType) {
  // Salvo, page and the other target types have a class each, while the four control keys share
  // class 7: setting the colour of TAKE also sets that of PRESET, PRT/LK and CLEAR. Class 0 is
  // reserved for "no class" and is never searched for.
  switch (keyType) {
    case P2_KEY_SOURCE:
      return 1;
    case P2_KEY_DESTINATION:
      return 3;
    case P2_KEY_LEVEL:
      return 4;
    case P2_KEY_SALVO:
      return 5;
    case P2_KEY_PAGE:
      return 6;
    case P2_KEY_TAKE:
    case P2_KEY_PRESET_MODE:
    case P2_KEY_LOCK:
    case P2_KEY_CLEAR:
      return 7;
    default:
      return 0;
  }
}

// The first entry of the key type's class in a block, or null.
template <class Options, class Entry>
Entry* FindColor(Options& options, int32_t keyType) {
  // Templated on constness so that the read-only getters and SetButtonColor share one search.
  const uint32_t cls = ColorClassOf(keyType);
  if (cls == 0) return nullptr;
  // The stored count is not relied on as an array bound: a count of 40 still searches only the 32
  // entries that exist.
  const size_t used = std::min<size_t>(options.count, std::size(options.entries));
  for (size_t i = 0; i < used; ++i)
    if (options.entries[i].colorClass == cls) return &options.entries[i];
  return nullptr;
}

// Zeroing the whole record leaves customFlag at 0, which marks a default picture, and the text and
// pixels empty. GetImage then looks the record up by the key set here.
p2_button_image BlankPicture(const _p2_data_key_com& key) {
  p2_button_image image;
  std::memset(&image, 0, sizeof image);
  image.key = key;
  return image;
}

// A short-name field (8 bytes) into a picture's 32-byte text field.
void SetText(p2_button_image& image, const char* shortName) {
  // Clears all 32 bytes first, so nothing of a longer earlier text remains and a full 8-character
  // name is still followed by zeros. The source must have 8 readable bytes, whatever the length of
  // the name.
  std::memset(image.text, 0, sizeof image.text);
  std::memcpy(image.text, shortName, kShortNameWidth);
}

// The width is passed along because a name that fills all 8 bytes has no terminator.
std::string ShortNameText(const char* shortName) { return platform::ansi::ReadField(shortName, kShortNameWidth); }

// Swaps nibbles, then bit pairs, then single bits. For example 0x13 becomes 0x31, then 0xC4, then
// 0xC8.
uint8_t ReverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Colour depths a device-independent bitmap can have.
int RoundDepth(int depth) {
  // Rounds up to the next valid depth, so 2 becomes 4 and 15 becomes 16. CreateBitBitmap
  // afterwards accepts only 1, 24 and 32 of these results.
  if (depth <= 1) return 1;
  if (depth <= 4) return 4;
  if (depth <= 8) return 8;
  if (depth <= 16) return 16;
  if (depth <= 24) return 24;
  return 32;
}

}  // namespace

// --- the picture map ----------------------------------------------------------------------

bool CSystemCtrlConfig_V3::GetImage(p2_button_image& image) { return CSystemCtrlConfig_V2::GetImage(image); }

void CSystemCtrlConfig_V3::UpdateImage(p2_button_image& image) { CSystemCtrlConfig_V2::UpdateImage(image); }

void CSystemCtrlConfig_V3::DeleteImage(_p2_data_key_com& key) { CSystemCtrlConfig_V2::DeleteImage(key); }

void CSystemCtrlConfig_V3::ClearAsNew() {
  // The base reset comes first so that the control pictures go into the fresh model.
  CSystemCtrlConfig_V2::ClearAsNew();
  InsertDefaultControlButtonImages();
}

void CSystemCtrlConfig_V3::RecreateImageListWithDefaultName() {
  // The insert functions skip keys that already have a picture, so the list must be emptied for
  // anything to be rendered anew. This also discards pictures the user set.
  db_.images.clear();
  InsertDefaultControlButtonImages();
  InsertDefaultNormalButonImages();
}

void CSystemCtrlConfig_V3::InsertDefaultControlButtonImages() {
  for (const ControlPicture& c : kControlPictures) {
    p2_button_image image = BlankPicture(c.key);
    // An existing picture is kept, whether default or set by the user, so this can be called
    // repeatedly.
    if (GetImage(image)) continue;
    // The copy leaves out the terminator; the zeroed field supplies it.
    if (c.textInField) std::memcpy(image.text, c.word, std::strlen(c.word));
    Create72p(c.word, image.picture);
    UpdateImage(image);
  }
}

void CSystemCtrlConfig_V3::InsertDefaultPicture(const _p2_data_key_com& key, const char* shortName) {
  p2_button_image image = BlankPicture(key);
  // Only gaps are filled. When Create72p cannot render, the entry is still stored with blank
  // pixels, and later inserts then find it and leave it alone.
  if (GetImage(image)) return;
  SetText(image, shortName);
  Create72p(ShortNameText(shortName), image.picture);
  UpdateImage(image);
}

void CSystemCtrlConfig_V3::InsertDefaultNormalButonImages() {
  // Sources and destinations go before reentries on purpose: if a reentry uses an id that a source
  // already has, the source's picture exists by then and keeps its name.
  for (const auto& s : db_.sources)
    if (s) InsertDefaultPicture({P2_KEY_SOURCE, s->id, 0}, s->nickName);
  for (const auto& d : db_.destinations)
    if (d) InsertDefaultPicture({P2_KEY_DESTINATION, d->id, 0}, d->nickName);
  for (const auto& r : db_.reentries) {
    if (!r) continue;
    // A reentry appears on both sides of the router, so it gets two pictures with the same name,
    // one under its source id and one under its destination id.
    InsertDefaultPicture({P2_KEY_SOURCE, r->srcId, 0}, r->nickName);
    InsertDefaultPicture({P2_KEY_DESTINATION, r->destId, 0}, r->nickName);
  }
  for (const auto& g : db_.salvoGroups)
    if (g) InsertDefaultPicture({P2_KEY_SALVO, g->id, 0}, g->nickName);
  for (const auto& [id, level] : db_.levels)
    if (level) InsertDefaultPicture({P2_KEY_LEVEL, level->id, 0}, level->nickName);
  for (const auto& list : db_.dataKeyLists) {
    // Page pictures are made for touch panel lists only.
    if (!list || !list->IsTapfield72Panel()) continue;
    for (const p2_data_key_list_page& page : list->pages) {
      // The same page range as in PictureTargetExists, so no picture is made here that the check
      // would refuse. The key holds the list id in value1 and the page number in value2.
      if (page.pageNumber < 1 || page.pageNumber > P2_MAX_KEY_PAGES) continue;
      InsertDefaultPicture({P2_KEY_PAGE, list->id, page.pageNumber}, page.shortName);
    }
  }
}

bool CSystemCtrlConfig_V3::PictureTargetExists(const _p2_data_key_com& key) {
  switch (key.keyType) {
    // A reentry's source and destination ids are targets too: its pictures
    // are made under them.
    case P2_KEY_SOURCE:
      return Config_Get_Source(key.value1) != nullptr || Config_IsExisting_ReentrySrc(key.value1, 0);
    case P2_KEY_DESTINATION:
      return Config_Get_Destination(key.value1) != nullptr || Config_IsExisting_ReentryDest(key.value1, 0);
    case P2_KEY_LEVEL:
      return Config_Get_Level(key.value1) != nullptr;
    case P2_KEY_SALVO:
      // UNDO counts as a target even when no salvo group has its id, since its picture is one of
      // the fixed ones.
      return key.value1 == UNDO_SALVO_ID || Config_Get_SalvoGrp(key.value1) != nullptr;
    case P2_KEY_TAKE:
    case P2_KEY_PRESET_MODE:
    case P2_KEY_LOCK:
    case P2_KEY_CLEAR:
      return true;
    case P2_KEY_PAGE:
      // Checks that the list exists and the number is in range, not that the list has such a page
      // or belongs to a touch panel.
      return Config_Get_DataKeyList(key.value1) != nullptr && key.value2 >= 1 && key.value2 <= P2_MAX_KEY_PAGES;
    default:
      return false;
  }
}

// --- upkeep as targets change ---------------------------------------------------------------

void CSystemCtrlConfig_V3::KeepPictureInStep(const _p2_data_key_com& key, const char* nickName) {
  // Looks up the stored picture by key, leaves it alone if the user set it or the name is
  // unchanged, and otherwise replaces text and pixels together. The comparison covers the 8 name
  // bytes and stops at a terminator, so bytes after it do not cause a new rendering.
  p2_button_image image = BlankPicture(key);
  const bool exists = GetImage(image);
  if (exists && image.customFlag != 0) return;
  // A target without a picture gets one even for an empty short name: a load
  // would add it.
  if (exists && std::strncmp(image.text, nickName, kShortNameWidth) == 0) return;
  SetText(image, nickName);
  Create72p(ShortNameText(nickName), image.picture);
  UpdateImage(image);
}

int CSystemCtrlConfig_V3::Config_Set_LevelData(p2_com_level_data* level) {
  const int result = CSystemCtrlConfig_V2::Config_Set_LevelData(level);
  if (result == 0) KeepPictureInStep({P2_KEY_LEVEL, level->id, 0}, level->nickName);
  return result;
}

int CSystemCtrlConfig_V3::Config_Set_SrcData(p2_com_source_data* src) {
  // The base decides first and its result is passed on unchanged. The picture is touched only on a
  // result of 1; the destination and salvo group setters work the same way.
  const int result = CSystemCtrlConfig_V2::Config_Set_SrcData(src);
  if (result == 1) KeepPictureInStep({P2_KEY_SOURCE, src->id, 0}, src->nickName);
  return result;
}

int CSystemCtrlConfig_V3::Config_Set_DestData(p2_com_destination_data* dest) {
  const int result = CSystemCtrlConfig_V2::Config_Set_DestData(dest);
  if (result == 1) KeepPictureInStep({P2_KEY_DESTINATION, dest->id, 0}, dest->nickName);
  return result;
}

int CSystemCtrlConfig_V3::Config_Set_SalvoGrpData(p2_salvo_group_data* group) {
  const int result = CSystemCtrlConfig_V2::Config_Set_SalvoGrpData(group);
  if (result == 1) KeepPictureInStep({P2_KEY_SALVO, group->id, 0}, group->nickName);
  return result;
}

int CSystemCtrlConfig_V3::Config_Set_ReentryData(p2_com_reentry_data* reentry) {
  const int result = CSystemCtrlConfig_V2::Config_Set_ReentryData(reentry);
  if (result != 1) return result;
  const _p2_data_key_com keys[] = {{P2_KEY_SOURCE, reentry->srcId, 0}, {P2_KEY_DESTINATION, reentry->destId, 0}};
  // Both pictures of the reentry are handled separately, so a user-set picture on one side does
  // not stop the other from being updated. Unlike KeepPictureInStep, this renders again even when
  // the name is the same.
  for (const _p2_data_key_com& key : keys) {
    p2_button_image image = BlankPicture(key);
    if (GetImage(image) && image.customFlag != 0) continue;
    image.customFlag = 0;
    SetText(image, reentry->nickName);
    Create72p(ShortNameText(reentry->nickName), image.picture);
    UpdateImage(image);
  }
  return result;
}

int CSystemCtrlConfig_V3::Config_Delete_Level(uint16_t id) {
  const int result = CSystemCtrlConfig_V2::Config_Delete_Level(id);
  if (result == 1) {
    // A named key is needed because DeleteImage takes a non-const reference, to which a temporary
    // cannot bind. The other delete operations do the same.
    _p2_data_key_com key{P2_KEY_LEVEL, id, 0};
    DeleteImage(key);
  }
  return result;
}

int CSystemCtrlConfig_V3::Config_Delete_Source(uint16_t id) {
  const int result = CSystemCtrlConfig_V2::Config_Delete_Source(id);
  if (result == 1) {
    _p2_data_key_com key{P2_KEY_SOURCE, id, 0};
    DeleteImage(key);
  }
  return result;
}

int CSystemCtrlConfig_V3::Config_Delete_Destination(uint16_t id) {
  const int result = CSystemCtrlConfig_V2::Config_Delete_Destination(id);
  if (result == 1) {
    _p2_data_key_com key{P2_KEY_DESTINATION, id, 0};
    DeleteImage(key);
  }
  return result;
}

int CSystemCtrlConfig_V3::Config_Delete_SalvoGrp(uint16_t id) {
  const int result = CSystemCtrlConfig_V2::Config_Delete_SalvoGrp(id);
  if (result == 1) {
    _p2_data_key_com key{P2_KEY_SALVO, id, 0};
    DeleteImage(key);
  }
  return result;
}

// --- button colours ----------------------------------------------------------------------------

uint16_t CSystemCtrlConfig_V3::GetButtonColor(p2_key_type keyType) const {
  // A return of 0 is ambiguous: either no entry was found or the stored colour is 0.
  const auto* e = FindColor<const p2_global_options, const p2_button_color_entry>(options_, keyType);
  return e ? e->color : 0;
}

uint16_t CSystemCtrlConfig_V3::GetButtonColorDefault(p2_key_type keyType) const {
  // SetButtonColor writes to options_ only, so these values stay available for going back to the
  // defaults.
  const auto* e = FindColor<const p2_global_options, const p2_button_color_entry>(defaultOptions_, keyType);
  return e ? e->color : 0;
}

bool CSystemCtrlConfig_V3::SetButtonColor(p2_key_type keyType, uint16_t color) {
  auto* e = FindColor<p2_global_options, p2_button_color_entry>(options_, keyType);
  // Existing entries are changed but none is added, so a class without an entry cannot be given a
  // colour here.
  if (!e) return false;
  e->color = color;
  return true;
}

// --- rendering ------------------------------------------------------------------------------------

void CSystemCtrlConfig_V3::Create72p(const std::string& text, unsigned char* picture) {
  void* dc = GetDC();
  // Every early return leaves the caller's buffer as it was, so callers that need a blank picture
  // on failure must pass a zeroed one.
  if (!dc || !picture) return;
  auto renderer = corvane::GetTextBitmapRenderer();
  if (!renderer) return;
  // Height comes before width in this call. Both are int, so swapping them would compile without
  // complaint.
  auto bitmap =
      renderer->CreateBitmap(dc, kPictureHeight, kPictureWidth, text, kKeyFontFace, 1, kWhite, kKeyFontHeight, true);
  if (!bitmap) return;
  std::vector<uint8_t> fileHeader;
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  if (!CreateBitBitmap(dc, bitmap.get(), fileHeader, info, bits)) return;
  // The result is ignored: a bitmap of another depth is refused and the picture stays unchanged.
  // At 24 bits, for instance, a 64 x 32 bitmap has 6144 bytes instead of 256.
  KeyPictureFromBits(info, bits, picture);
}

bool CSystemCtrlConfig_V3::IsKeyPictureBits(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits) {
  // 48 bytes are the 40-byte header and two 4-byte palette colours. The size is tested first
  // because the depth at offset 14 and, in KeyPictureByte, the palette at offset 40 are read
  // without further checks.
  return info.size() >= 48 && platform::PayloadReader(info).LE16(14) == 1 && bits.size() == kPictureBytes;
}

uint8_t CSystemCtrlConfig_V3::KeyPictureByte(const std::vector<uint8_t>& info, uint8_t pixelByte) {
  // Requires an info block that has passed IsKeyPictureBits. With a black first colour, a byte
  // 0x80 (leftmost pixel white, the rest black) is inverted to 0x7F and reversed to 0xFE: bit 0 is
  // clear for the white pixel and the others are set.
  const uint8_t* first = info.data() + 40;  // the palette's first colour: blue, green, red, 0
  const bool firstIsBlack = first[0] == 0 && first[1] == 0 && first[2] == 0;
  if (firstIsBlack) pixelByte = static_cast<uint8_t>(~pixelByte);  // black pixels 1, white 0
  return ReverseBits(pixelByte);                                   // leftmost pixel in bit 0
}

bool CSystemCtrlConfig_V3::KeyPictureFromBits(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits,
                                              unsigned char* picture) {
  // Only a one-bit bitmap of the key's size is a key picture.
  if (!picture || !IsKeyPictureBits(info, bits)) return false;
  // Rows keep their order, so the bottom-first layout of the bitmap becomes that of the stored
  // picture.
  for (size_t i = 0; i < kPictureBytes; ++i) picture[i] = KeyPictureByte(info, bits[i]);
  return true;
}

int CSystemCtrlConfig_V3::CreateBitBitmap(void* /*dc*/, const corvane::TextBitmapImage* bitmap,
                                          std::vector<uint8_t>& fileHeader, std::vector<uint8_t>& info,
                                          std::vector<uint8_t>& bits) {
  // Non-positive sizes must be refused before the casts, which would turn a negative value into a
  // huge one.
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || bitmap->bitsPerPixel <= 0) return 0;
  const size_t width = static_cast<size_t>(bitmap->width);
  const size_t height = static_cast<size_t>(bitmap->height);
  // The loops below visit width x height pixels, so the pixel data must hold exactly that many.
  if (bitmap->pixels.size() != width * height) return 0;
  const int depth = RoundDepth(bitmap->bitsPerPixel);
  // Rows are extracted at 1, 24 and 32 bits; the bitmaps made here have no other depth.
  if (depth != 1 && depth != 24 && depth != 32) return 0;
  const size_t paletteEntries = depth < 24 ? (size_t{1} << depth) : 0;
  // Rows are padded to a multiple of 4 bytes. A 64-pixel row takes 8 bytes at one bit; a 10-pixel
  // row at 24 bits needs 30 bytes and takes 32.
  const size_t stride = ((static_cast<size_t>(depth) * width + 31) & ~size_t{31}) / 8;
  const size_t imageSize = stride * height;

  // Fields not written below stay 0, among them the compression field at offset 16, where 0 means
  // uncompressed rows.
  info.assign(40 + 4 * paletteEntries, 0);
  platform::PutLE32(info.data() + 0, 40);
  platform::PutLE32(info.data() + 4, static_cast<uint32_t>(width));
  platform::PutLE32(info.data() + 8, static_cast<uint32_t>(height));  // positive: bottom row first
  platform::PutLE16(info.data() + 12, 1);
  platform::PutLE16(info.data() + 14, static_cast<uint16_t>(depth));
  platform::PutLE32(info.data() + 20, static_cast<uint32_t>(imageSize));
  if (depth == 1) {
    // Black, then white: the palette of a black-and-white bitmap.
    uint8_t* white = info.data() + 44;
    // The first colour, at offset 40, stays zero and is therefore black. KeyPictureByte relies on
    // this to see that the bits need inverting.
    white[0] = white[1] = white[2] = 0xFF;
    platform::PutLE32(info.data() + 32, 2);
  }

  bits.assign(imageSize, 0);
  for (size_t y = 0; y < height; ++y) {
    // The top row, y = 0, goes last: for a key picture it starts at byte 8 x 31 = 248.
    uint8_t* row = bits.data() + stride * (height - 1 - y);
    for (size_t x = 0; x < width; ++x) {
      const uint32_t c = bitmap->At(static_cast<int>(x), static_cast<int>(y));  // 0x00BBGGRR
      const uint8_t r = c & 0xFF;
      const uint8_t g = (c >> 8) & 0xFF;
      const uint8_t b = (c >> 16) & 0xFF;
      if (depth == 1) {
        // Weighted brightness in thousandths, compared with the middle of the range in integers.
        // Pure green gives 255 x 587 = 149685 and becomes white; pure red gives 76245 and becomes
        // black.
        const bool white = r * 299 + g * 587 + b * 114 >= 128 * 1000;
        // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. KeyPictureByte
        // later reverses this order.
        if (white) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        uint8_t* p = row + x * static_cast<size_t>(depth / 8);
        // Stored as blue, green, red. At 32 bits the fourth byte keeps the 0 from the assign
        // above.
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    }
  }

  fileHeader.assign(14, 0);
  fileHeader[0] = 'B';
  fileHeader[1] = 'M';
  // Total file size, then at offset 10 the start of the pixel rows. A one-bit key picture gives 48
  // + 256 + 14 = 318 and 48 + 14 = 62.
  platform::PutLE32(fileHeader.data() + 2, static_cast<uint32_t>(info.size() + imageSize + 14));
  platform::PutLE32(fileHeader.data() + 10, static_cast<uint32_t>(info.size() + 14));
  return 1;
}
