#pragma once
// The router database of the Melko controller: the small-scale model with the
// second version's level, component, source and destination records, its own
// system-parameter and panel layouts, and a file that starts with a zero
// version word.
#include "corvane/model/SystemCtrlConfig_Tarvo.h"

class CSystemCtrlConfig_Melko : public CSystemCtrlConfig_Tarvo {
 public:
  CSystemCtrlConfig_Melko();
  ~CSystemCtrlConfig_Melko() override;

  // Sections whose file form differs from the small-scale one.
  void SerializeSysParms(corvane::Archive& ar) override;
  void SerializeLevels(corvane::Archive& ar) override;
  void SerializeComponents(corvane::Archive& ar) override;
  void SerializeSources(corvane::Archive& ar) override;
  void SerializeDestinations(corvane::Archive& ar) override;
  void SerializePanels(corvane::Archive& ar) override;
};
