/*
 * Looks up audio board types and builds the table of port rectangles, which is filled once during
 * static initialization.
 */
#include "vkdialog/VkStaticTables.h"

namespace VkControl {

// Type 37 stands in row 6 and gives 7, so 0 stays free for an unknown type.
int AudioBoardDropListIndex(int32_t type) {
  for (size_t i = 0; i < kAudioBoardTypes.size(); ++i)
    if (kAudioBoardTypes[i].type == type) return static_cast<int>(i) + 1;
  return 0;
}

std::array<PortRect, 72> BuildPortAreaRects() {
  std::array<PortRect, 72> rects{};
  for (int p = 0; p < kPortCount; ++p) {
    const int x = kPortLeft[p];
    // Port 10's second rectangles end at 829 in both areas.
    const int secondRight = p == 10 ? 829 : x + 23;
    // Port 1's upper area starts at rectangle 6, its lower one at 9.
    PortRect* upper = &rects[3 * (2 * p)];
    upper[0] = {x + 9, 19, x + 21, 21};
    upper[1] = {x + 7, 21, secondRight, 25};
    upper[2] = {x, 25, x + 30, 43};
    PortRect* lower = &rects[3 * (2 * p + 1)];
    lower[0] = {x + 9, 79, x + 21, 81};
    lower[1] = {x + 7, 75, secondRight, 79};
    lower[2] = {x, 57, x + 30, 75};
  }
  return rects;
}

const std::array<PortRect, 72> kPortAreaRects = BuildPortAreaRects();

}  // namespace VkControl
