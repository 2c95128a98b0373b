// The GIF block walk of the picture control: any bytes, every frame cut.
// Reaches: CGifWalk::Walk CGifWalk::KindAt CGifWalk::BlockLength CGifWalk::SubBlocks CGifWalk::CountGraphicBlocks
// Reaches: CGifWalk::CutFrames
#include <cstddef>
#include <cstdint>

// The walk is plain C++ of the shell, built here on its own.
#include "../src/vorlign/shell/GifWalk.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGifWalk walk(data, size);
  if (walk.Walk() == CGifWalk::Kind::Animation) {
    size_t total = 0;
    for (const CGifWalk::Frame& frame : walk.Frames()) total += frame.gif.size() + CGifWalk::DelayMs(frame.delay);
    if (total == 0) __builtin_trap();
  }
  return 0;
}
