#pragma once
// The text-to-bitmap renderer the model draws key pictures with. The model has
// no windowing code of its own: the program installs the panel configuration's
// renderer at start, and tests install a simple one of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

// A bitmap as a renderer hands it over (what a bitmap handle is elsewhere).
struct TextBitmapImage {
  int width = 0;
  int height = 0;
  // Depth of the device context the bitmap was made compatible with (1 for a
  // black-and-white bitmap, 24 or 32 for colour).
  int bitsPerPixel = 0;
  // One colour per pixel, 0x00BBGGRR, top row first, left to right.
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

class ITextBitmapRenderer {
 public:
  virtual ~ITextBitmapRenderer() = default;
  // A new bitmap of width x height compatible with dc: the background filled
  // with the colour (0x00BBGGRR), the text drawn in black without
  // anti-aliasing in the face (bold when set), centred; with fit the font is
  // lowered from fontHeight down to 7 until the text fits. Null on failure.
  virtual std::unique_ptr<TextBitmapImage> CreateBitmap(void* dc, int height, int width, const std::string& text,
                                                        const std::string& faceName, int bold, uint32_t background,
                                                        int fontHeight, bool fit) = 0;
};

// Installs the process-wide renderer (null removes it) and returns the one
// installed before.
std::shared_ptr<ITextBitmapRenderer> InstallTextBitmapRenderer(std::shared_ptr<ITextBitmapRenderer> renderer);
// The installed renderer, or null.
std::shared_ptr<ITextBitmapRenderer> GetTextBitmapRenderer();

}  // namespace corvane
