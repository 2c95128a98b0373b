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

  // Collections whose entries take the second version's forms; the status
  // messages and salvo entries are the small-scale ones.
  void HandlePresentLevelCollection(protocol2_com_level_collection* body) override;
  void HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count, int& lastId) override;
  void HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count, int& lastId) override;
  void HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body, int& count,
                                          int& lastId) override;
};
