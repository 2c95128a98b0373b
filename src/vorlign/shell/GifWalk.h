#pragma once
// Walks the blocks of a GIF file (GIF87a and GIF89a) without decoding it:
// whether the data are a GIF, how many graphic blocks it holds, and each
// frame as a one-frame GIF of its own with its place, delay and disposal.
// Every length is checked against the data.
#include <cstddef>
#include <cstdint>
#include <vector>

class CGifWalk {
 public:
  static constexpr uint32_t kNoDelay = 0xFFFFFFFF;

  struct Frame {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t delay = kNoDelay;  // in 1/100 s
    uint32_t disposal = 0;
    std::vector<uint8_t> gif;  // header, screen descriptor, colour table, the frame's blocks, trailer
  };

  enum class Kind {
    NotGif,     // another picture format
    Failed,     // a GIF with no graphic block or a block past the data's end
    Still,      // one graphic block
    Animation,  // frames
  };

  CGifWalk(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Reads the screen descriptor and decides the kind; the frames are cut for an animation.
  Kind Walk();
  uint32_t ScreenWidth() const { return width_; }
  uint32_t ScreenHeight() const { return height_; }
  size_t ColorTableSize() const { return colorTable_; }
  const std::vector<Frame>& Frames() const { return frames_; }

  // The length of the block at `offset`, 0 when it is not recognised or
  // passes the end of the data. A trailer is 1.
  size_t BlockLength(size_t offset) const;
  // The delay the animation waits after a frame, in milliseconds.
  static uint32_t DelayMs(uint32_t delay) { return delay != kNoDelay && delay >= 5 ? delay * 10 : 100; }

 private:
  enum class Block { Application, Comment, GraphicControl, PlainText, Image, Trailer, Unknown };
  Block KindAt(size_t offset) const;
  size_t SubBlocks(size_t offset) const;  // 0 when past the end
  uint16_t Word(size_t offset) const { return static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8)); }
  int CountGraphicBlocks(size_t start) const;  // -1 on a broken walk
  void CutFrames(size_t start);

  const uint8_t* data_;
  size_t size_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  size_t colorTable_ = 0;
  std::vector<Frame> frames_;
};
