#pragma once
// A controller (type 32) of a standalone audio router's pair: as the framed
// Zarn, with its own keys and save types.
#include "vorlign/uiinterfaces/VkOrvikZarnUIInterface.h"

class CVkOrvikSAZarnUIInterface : public CVkOrvikZarnUIInterface {
 public:
  CVkOrvikSAZarnUIInterface();

 protected:
  std::string GroupTitle(const CVkDevicePtr&) const override { return "Zarn Properties"; }
};
