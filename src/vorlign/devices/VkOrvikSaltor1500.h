#pragma once
// The larger controller module of the framed audio system: a Zarn with the
// Saltor1500 profile (more outputs per frame and positions per system, its
// own version ids, a scan without the SFP step, sync takes).
#include "vorlign/devices/VkOrvikZarn.h"

class CVkOrvikSaltor1500 : public CVkOrvikZarn {
 public:
  CVkOrvikSaltor1500();
  ~CVkOrvikSaltor1500() override;
};
