/*
 * Steps through a GIF's blocks by their lengths, without touching the pixel data. Walk reads the
 * screen descriptor, counts the graphic blocks up to the trailer and, when there are two or more,
 * cuts each one into a small GIF of its own. KindAt tells a block from its first one or two bytes,
 * BlockLength turns that into a length, and both passes advance by it. A length of 0 stands for an
 * unknown or cut-off block and stops the pass. The object only points at the caller's data, which
 * must stay alive while blocks are read.
 */
#include "vorlign/shell/GifWalk.h"

namespace {
constexpr size_t kScreenEnd = 13;  // 6-byte header and 7-byte screen descriptor
}

CGifWalk::Block CGifWalk::KindAt(size_t offset) const {
  if (offset >= size_) return Block::Unknown;
  const uint8_t first = data_[offset];
  if (first == 0x3B) return Block::Trailer;
  if (first == 0x2C) return Block::Image;
  if (first != 0x21 || offset + 1 >= size_) return Block::Unknown;
  switch (data_[offset + 1]) {
    case 0xFF:
      return Block::Application;
    case 0xFE:
      return Block::Comment;
    case 0xF9:
      return Block::GraphicControl;
    case 0x01:
      return Block::PlainText;
    default:
      return Block::Unknown;
  }
}

// Follows a chain of size-prefixed pieces up to its zero byte and counts that byte too. The bytes
// 02 AA BB 00 move p by 3, then by 1, and give 4. An empty chain is the lone 00 and gives 1, so 0
// is free to mean failure.
size_t CGifWalk::SubBlocks(size_t offset) const {
  size_t p = offset;
  while (true) {
    if (p >= size_) return 0;
    const size_t n = data_[p];
    p += n + 1;
    if (n == 0) break;
  }
  return p > size_ ? 0 : p - offset;
}

size_t CGifWalk::BlockLength(size_t offset) const {
  size_t fixed = 0;
  bool subBlocks = true;
  switch (KindAt(offset)) {
    case Block::Application:
      fixed = 14;
      break;
    case Block::Comment:
      fixed = 2;
      break;
    case Block::GraphicControl:
      // The 8 bytes include the block's own terminator, so no chain of sub-blocks may be looked
      // for behind it.
      fixed = 8;
      subBlocks = false;
      break;
    case Block::PlainText:
      fixed = 15;
      break;
    case Block::Image: {
      if (offset + 10 > size_) return 0;
      const uint8_t packed = data_[offset + 9];
      // 10 bytes of image descriptor, the local colour table if bit 7 is set, and 1 byte of LZW
      // code size. With packed 0x81 the table has 3 * (2 << 1) = 12 bytes and fixed is 23.
      fixed = 10 + ((packed & 0x80) ? 3u * (2u << (packed & 0x07)) : 0) + 1;
      break;
    }
    case Block::Trailer:
      return 1;
    case Block::Unknown:
      return 0;
  }
  if (offset + fixed > size_) return 0;
  if (!subBlocks) return fixed;
  const size_t tail = SubBlocks(offset + fixed);
  return tail == 0 ? 0 : fixed + tail;
}

// Data that end right after a whole block, without a trailer, are accepted.
int CGifWalk::CountGraphicBlocks(size_t start) const {
  int count = 0;
  for (size_t p = start; p < size_;) {
    const Block kind = KindAt(p);
    if (kind == Block::Trailer) break;
    const size_t length = BlockLength(p);
    if (length == 0) return -1;
    if (kind == Block::Image || kind == Block::PlainText) ++count;
    p += length;
  }
  return count;
}

void CGifWalk::CutFrames(size_t start) {
  const size_t head = kScreenEnd + colorTable_;
  // Kept across the loop: a plain text block has no image descriptor, so its frame takes the place
  // and size of the last image, or zeros before the first.
  uint32_t left = 0, top = 0, width = 0, height = 0;
  size_t p = start;
  while (p < size_) {
    Block kind = KindAt(p);
    if (kind == Block::Application || kind == Block::Comment) {
      const size_t length = BlockLength(p);
      if (length == 0) return;
      p += length;
      continue;
    }
    if (kind != Block::GraphicControl && kind != Block::Image && kind != Block::PlainText) return;
    Frame frame;
    const size_t from = p;
    if (kind == Block::GraphicControl) {
      // The disposal sits in bits 2 to 4: 0x09 gives 2. The reads behind p stay in range because
      // CountGraphicBlocks has already found this block whole.
      frame.disposal = (data_[p + 3] >> 2) & 0x07;
      frame.delay = Word(p + 4);
      p += BlockLength(p);
      // The blocks up to and including the next image or plain text.
      while (true) {
        kind = KindAt(p);
        if (kind == Block::Image || kind == Block::PlainText) break;
        if (kind != Block::Application && kind != Block::Comment && kind != Block::GraphicControl) return;
        const size_t length = BlockLength(p);
        if (length == 0) return;
        p += length;
      }
    }
    const size_t length = BlockLength(p);
    if (length == 0) return;
    if (kind == Block::Image) {
      left = Word(p + 1);
      top = Word(p + 3);
      width = Word(p + 5);
      height = Word(p + 7);
    }
    p += length;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.gif.assign(data_, data_ + head);
    frame.gif.insert(frame.gif.end(), data_ + from, data_ + p);
    frame.gif.push_back(0x3B);
    frames_.push_back(std::move(frame));
  }
}

CGifWalk::Kind CGifWalk::Walk() {
  frames_.clear();
  // Only the three letters count; the version behind them is not looked at.
  if (size_ < 3 || data_[0] != 'G' || data_[1] != 'I' || data_[2] != 'F') return Kind::NotGif;
  if (size_ < kScreenEnd) return Kind::Failed;
  width_ = Word(6);
  height_ = Word(8);
  const uint8_t packed = data_[10];
  colorTable_ = (packed & 0x80) ? 3u * (2u << (packed & 0x07)) : 0;
  const size_t start = kScreenEnd + colorTable_;
  if (start > size_) return Kind::Failed;
  const int blocks = CountGraphicBlocks(start);
  // Takes both -1, a broken walk, and 0, no graphic block.
  if (blocks <= 0) return Kind::Failed;
  if (blocks == 1) return Kind::Still;
  CutFrames(start);
  return frames_.empty() ? Kind::Failed : Kind::Animation;
}
