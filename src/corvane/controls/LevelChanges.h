#pragma once
// One pending change of a source's input or a destination's output on one
// level, as the source and destination editors hand them to their hooks.
#include <QString>
#include <vector>

namespace VkControl {

struct LEVEL_INPUT_CHANGE {
  int levelIndex = 0;  // level id - 1
  int oldInput = 0;
  int newInput = 0;
  QString levelName;  // the level's nickname
};

struct LEVEL_OUTPUT_CHANGE {
  int levelIndex = 0;
  int oldOutput = 0;
  int newOutput = 0;
  QString levelName;
};

using LevelInputChanges = std::vector<LEVEL_INPUT_CHANGE>;
using LevelOutputChanges = std::vector<LEVEL_OUTPUT_CHANGE>;

}  // namespace VkControl
