/*
 * Turns a panel's model code into the text, picture and version ids shown for it. The code is the
 * index into one fixed table, so row order is the mapping. Version ids are chosen apart from the
 * table, by comparing the code with two named constants.
 */
#include "hollin/DrelmModels.h"

#include <array>

#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace {

// A row's position is its model code: Drelm3232XY sits at 29 and Tapfield 72 at 38, so inserting a
// row would shift every code after it.
struct ModelRow {
  const char* ownText;  // null: the name from the panel model-name table
  int pictureId;
  int width;
  int height;
};

// clang-format off
constexpr std::array<ModelRow, 39> kModels = {{
    {"", 3011, 504, 48},  {"", 3011, 504, 48},  {"", 3011, 504, 48},
    {nullptr, 3022, 504, 48},  {nullptr, 3025, 504, 48},  {nullptr, 3017, 504, 94},   // 3..5
    {nullptr, 3011, 504, 48},  {nullptr, 3020, 504, 94},  {nullptr, 3021, 504, 94},   // 6..8
    {nullptr, 3015, 504, 94},  {nullptr, 3016, 504, 94},  {nullptr, 3011, 504, 48},   // 9..11
    {nullptr, 3014, 504, 94},  {nullptr, 3011, 504, 48},  {nullptr, 3013, 504, 48},   // 12..14
    {nullptr, 3012, 506, 48},  {nullptr, 3024, 504, 48},  {nullptr, 3023, 504, 94},   // 15..17
    {nullptr, 3004, 504, 48},  {nullptr, 3003, 504, 48},  {nullptr, 3011, 504, 48},   // 18..20
    {nullptr, 3011, 504, 48},  {nullptr, 3011, 504, 48},  {nullptr, 3018, 505, 48},   // 21..23
    {nullptr, 3019, 505, 48},  {nullptr, 3000, 504, 48},  {nullptr, 3001, 504, 48},   // 24..26
    {nullptr, 3011, 504, 48},  {nullptr, 3011, 504, 48},                              // 27..28
    {"Drelm3232XY", 3005, 1280, 220}, {"Drelm1604", 3008, 1280, 117}, {"Drelm1616", 3007, 1280, 117},
    {"Drelm3232", 3006, 1280, 117},   {"Drelm2RU3232", 3011, 504, 48}, {"Drelm6464TP", 3027, 1251, 220},
    {"Drelm6464XY", 3026, 1303, 228}, {"Drelm6404", 3002, 1345, 238},
    {nullptr, 3010, 504, 48},         // 37: the panel server
    {"Tapfield 72", 3028, 506, 96},
}};
// clang-format on

}  // namespace

DrelmModel DrelmModelOf(uint32_t code) {
  // The 39 rows make 38 the last valid index; 39 and up must return here, before the table is
  // indexed.
  if (code >= kModels.size()) return {QString(), kGenericPictureId, QSize(504, 48)};
  const ModelRow& row = kModels[code];
  // An empty string is not null, so codes 0 to 2 get empty text without a table lookup.
  const QString text = row.ownText ? QString::fromLatin1(row.ownText) : QString::fromStdString(GetPanelModelName(code));
  return {text, row.pictureId, QSize(row.width, row.height)};
}

DrelmVersionIds DrelmVersionIdsOf(uint32_t code) {
  // Code 37 yields 48, 49, 50; codes matching neither constant, even ones beyond the table, fall
  // through to 39, 40, 41.
  if (code == kPanelServerCode) return {48, 49, 50};
  if (code == kTouchPanelCode) return {58, 59, 60};
  return {39, 40, 41};
}

QString DrelmPicturePath(int pictureId) { return QStringLiteral(":/hollin/%1.png").arg(pictureId); }

}  // namespace VkControl
