#pragma once
// Makes the workspace know a main frame for one scope.
#include "platform/Messages.h"
#include "vorlign/core/VkWorkSpace.h"

namespace vktest {

class MainFrameScope {
 public:
  explicit MainFrameScope(platform::HWND frame) { CVkWorkSpace::GetInstance()->SetMainFrame(frame); }
  ~MainFrameScope() { CVkWorkSpace::GetInstance()->SetMainFrame(0); }
};

}  // namespace vktest
