#pragma once
// One pending change of a source's input, a destination's output or a salvo
// entry's source on one level, as the editors hand them to their hooks.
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

// One pending change of a salvo entry's source on one level.
struct SALVO_SRC_CHANGE {
  int levelIndex = 0;  // level id - 1
  int oldSource = 0;
  int newSource = 0;
  QString levelName;  // the level's nickname
};

using LevelInputChanges = std::vector<LEVEL_INPUT_CHANGE>;
using LevelOutputChanges = std::vector<LEVEL_OUTPUT_CHANGE>;
using SalvoSrcChanges = std::vector<SALVO_SRC_CHANGE>;

}  // namespace VkControl
