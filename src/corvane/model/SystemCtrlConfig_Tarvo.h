#pragma once
// The router database of the small-scale system controller (the Tarvo-Lunet
// model): the base model with small limits, its own system-parameter and
// panel layouts and panels filed by address. Its flat image and signature
// are the base's.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V1.h"

class CSystemCtrlConfig_Tarvo : public CSCCommonCfg {
 public:
  CSystemCtrlConfig_Tarvo();
  ~CSystemCtrlConfig_Tarvo() override;

  // Sections whose file form differs from the base's.
  void SerializeSysParms(corvane::Archive& ar) override;
  void SerializeLevels(corvane::Archive& ar) override;
  void SerializeSources(corvane::Archive& ar) override;
  void SerializeDestinations(corvane::Archive& ar) override;
  void SerializePanels(corvane::Archive& ar) override;

  // Collection and routing status messages in this variant's entry sizes.
  void HandleAllDstSrcStatusPresent(protocol2_com_data* body) override;
  void HandleAllDestStatusPresent(p2_com_all_dest_status_data* body) override;
  void HandleDstSrcStatusPresent(p2_com_present_dst_src_status* body) override;
  void HandleDestStatusPresent(p2_com_present_dest_status_data* body) override;
  void HandlePresentLevelCollection(protocol2_com_level_collection* body) override;
  void HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count, int& lastId) override;
  void HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count, int& lastId) override;
  void HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body, int& count,
                                          int& lastId) override;
  void HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection* body, int& count, int& lastId,
                                 int& groupId) override;

 protected:
  // The panel section of the small-scale variants: the panels in ascending
  // address order (at most the panel limit of them), then zero records up to
  // the limit. Reading keeps what ReadPanelSlots keeps.
  template <class Io>
  void SerializePanelsByAddress(corvane::Archive& ar, Io&& io) {
    const size_t slotCount = SlotCount(maxPanelCount_);
    if (ar.IsStoring()) {
      std::vector<const p2_com_panel_data*> ordered;
      const int last = std::clamp(maxPanelAddressCount_, 0, 0xFFFF);
      for (int address = 1; address <= last && ordered.size() < slotCount; ++address)
        if (const p2_com_panel_data* p = Config_Get_Panel(static_cast<uint16_t>(address))) ordered.push_back(p);
      WritePadded(ar, ordered, maxPanelCount_, io);
      return;
    }
    ReadPanelSlots(ar, io);
  }
};
