// The picture forms of the touch-panel page: the shown picture as a one-bit
// bitmap and as the 256 stored bytes, a stored picture drawn again, the
// predefined pictures, and the panel files saved beside a bitmap file.
// The model's headers come before any Qt header: they use words Qt takes as macros.
#include "corvane/model/SystemCtrlConfig_V3.h"

#include "corvane/panelconfig/DlgTouchConfiguration.h"

#include <QDir>
#include <cstdio>

#include "corvane/TextBitmap.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace VkControl {

namespace {

// Eight bytes of eight pixels make the 64-pixel row, and 8 x 32 gives the 256 bytes of
// kPictureBytes. The loops below index with these two numbers, so they must change together with
// the picture size.
constexpr int kTouchRowBytes = 8;
constexpr int kTouchRows = 32;

}  // namespace

// The order fixes the resource: Lock/Protect at position 0 is 941, Camera at 9 is 950 and Off-Air
// at 19 is 960. A name moved or inserted shifts the pictures of the names after it.
const std::array<const char*, 20> CDlgTouchConfiguration::kPredefinedNames = {
    "Lock/Protect", "Take",       "Bars",     "Tone",     "Bars & Tone", "Waveform", "Headphones",
    "Speaker",      "Microphone", "Camera",   "Tape",     "Disc",        "CD",       "DVD",
    "Monitor",      "Projector",  "QuadView", "Computer", "TV",          "Off-Air"};

const std::array<CDlgTouchConfiguration::ControlKey, 4> CDlgTouchConfiguration::kControlKeys = {{
    {P2_KEY_TAKE, "TAKE"},
    {P2_KEY_PRESET_MODE, "PRESET"},
    {P2_KEY_LOCK, "PRT/LK"},
    {P2_KEY_CLEAR, "CLEAR"},
}};

QImage CDlgTouchConfiguration::PredefinedPicture(const QString& name) {
  for (size_t n = 0; n < kPredefinedNames.size(); ++n) {
    // The match is exact, letter case included: "Take" gives resource 942, "take" gives a null
    // picture.
    if (name != QLatin1String(kPredefinedNames[n])) continue;
    const QImage picture(QStringLiteral(":/corvane/bitmaps/%1.png").arg(kFirstPredefinedId + static_cast<int>(n)));
    return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  }
  return QImage();
}

int CDlgTouchConfiguration::CreateBitBitmap(const QImage& picture, std::vector<uint8_t>& fileHeader,
                                            std::vector<uint8_t>& info, std::vector<uint8_t>& bits) {
  // Emptied before the null check, so a null picture leaves no bytes of an earlier one in the
  // three buffers.
  fileHeader.clear();
  info.clear();
  bits.clear();
  if (picture.isNull()) return 0;
  // The pixels are asked for at one bit each, whatever the picture's depth.
  const corvane::TextBitmapImage image = corvane::ToTextBitmapImage(picture, 1);
  return CSystemCtrlConfig_V3::CreateBitBitmap(nullptr, &image, fileHeader, info, bits);
}

bool CDlgTouchConfiguration::PictureToStored(const QImage& picture, unsigned char* stored) {
  // The size is checked here because the 256 stored bytes carry no width or height of their own.
  // The caller's buffer must hold kPictureBytes.
  if (!stored || picture.width() != kPictureWidth || picture.height() != kPictureHeight) return false;
  std::vector<uint8_t> fileHeader, info, bits;
  if (!CreateBitBitmap(picture, fileHeader, info, bits)) return false;
  return CSystemCtrlConfig_V3::KeyPictureFromBits(info, bits, stored);
}

QImage CDlgTouchConfiguration::StoredToPicture(const unsigned char* stored) {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  // A null pointer gives a blank white key, not a null picture.
  if (!stored) return picture;
  for (int r = kTouchRows - 1; r >= 0; --r) {
    for (int c = 0; c < kTouchRowBytes; ++c) {
      // Stored row 0 is the bottom of the picture, and bit 0 is the leftmost of a byte's eight
      // pixels. Byte 0 with the value 0x01 blackens x 0, y 31; byte 255 (r 31, c 7) covers x 56 to
      // 63 at y 0.
      const uint8_t b = stored[r * kTouchRowBytes + c];
      for (int k = 0; k < 8; ++k)
        picture.setPixel(8 * c + k, kTouchRows - 1 - r, (b >> k) & 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return picture;
}

std::string CDlgTouchConfiguration::PanelFileBytes(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits) {
  if (!CSystemCtrlConfig_V3::IsKeyPictureBits(info, bits)) return std::string();
  std::string out;
  // The bitmap starts with its bottom row, so the first byte put out comes from index 31 * 8 + 7 =
  // 255, the right end of the top row. Rows of 8 bytes are already a multiple of four, so the
  // index allows for no padding.
  out.reserve(kPictureBytes);
  // Rows from the top, each row's bytes from the right.
  for (int r = kTouchRows - 1; r >= 0; --r)
    for (int c = kTouchRowBytes - 1; c >= 0; --c)
      out.push_back(static_cast<char>(CSystemCtrlConfig_V3::KeyPictureByte(info, bits[r * kTouchRowBytes + c])));
  return out;
}

std::string CDlgTouchConfiguration::PanelFileText(const std::string& panelBytes) {
  std::string text;
  char item[16];
  for (size_t i = 0; i < panelBytes.size(); ++i) {
    const bool last = i + 1 == panelBytes.size();
    // The cast matters where char is signed: byte 0x80 would otherwise widen to a negative int and
    // print as FFFFFF80. The last item goes without a comma.
    std::snprintf(item, sizeof item, last ? "X\"%02X\"" : "X\"%02X\", ", static_cast<uint8_t>(panelBytes[i]));
    text += item;
    if ((i + 1) % kTouchRowBytes == 0) text += "\r\n";
  }
  return text;
}

QString CDlgTouchConfiguration::Create72pFiles(const std::filesystem::path& path, const std::vector<uint8_t>& info,
                                               const std::vector<uint8_t>& bits) {
  const std::string bytes = PanelFileBytes(info, bits);
  if (bytes.size() != kPictureBytes) return QString();
  std::filesystem::path base = path;
  // Only the exact ending .bmp is taken off. The new endings are appended, not swapped in, so a
  // name with another dot stays whole: cam.1 gives cam.1.72p.
  if (base.extension() == ".bmp") base.replace_extension();
  const std::filesystem::path binName = base.string() + ".72p";
  const std::filesystem::path txtName = base.string() + ".txt";
  const QString binText =
      QStringLiteral("Failed to create the first bin target %1.").arg(QString::fromStdString(binName.string()));
  const QString txtText =
      QStringLiteral("Failed to create the first txt target %1.").arg(QString::fromStdString(txtName.string()));
  // Both are ready before either replaces a file: a failed text file leaves
  // no picture file behind.
  platform::AtomicFile bin;
  if (!bin.Open(binName) || !bin.Write(bytes)) return binText;
  platform::AtomicFile txt;
  if (!txt.Open(txtName) || !txt.Write(PanelFileText(bytes))) return txtText;
  if (!bin.Commit()) return binText;
  if (!txt.Commit()) return txtText;
  return QString();
}

QString CDlgTouchConfiguration::ButtonImagesFolder() {
  std::filesystem::path folder = platform::DataFolder();
  if (folder.empty()) folder = platform::ProgramFolder();
  folder /= "ButtonImages";
  std::error_code ec;
  // With the error code passed, a folder that cannot be made throws nothing here, and its path is
  // returned all the same.
  std::filesystem::create_directories(folder, ec);
  return QString::fromStdString(folder.string());
}

}  // namespace VkControl
