#pragma once
// The router database of a system controller of the second configuration
// version: the base limits with wider records (numbers after the ids, the
// levels' component lists, full network blocks), a file that starts with the
// version word 2 and whose flat image is the file stream itself, unique
// source and destination numbers, and the conversion of a first-version model.
#include <cstdint>
#include <memory>
#include <string>

#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V1.h"

#pragma pack(push, 1)
// The flat image of a second-version configuration: the file stream, version
// word first, cut or zero-padded to this size (a file with every section).
struct p2_configuration_2_0 {
  uint8_t bytes[4800250];
};
#pragma pack(pop)
static_assert(sizeof(p2_configuration_2_0) == 4800250);

class CSystemCtrlConfig_V2 : public CSCCommonCfg {
 public:
  CSystemCtrlConfig_V2();
  ~CSystemCtrlConfig_V2() override;

  // A new image of this variant (not virtual: through a CSCCommonCfg the base
  // image is built). Null when it cannot be built.
  std::unique_ptr<p2_configuration_2_0> GetCfg();
  int IsSignatureMatch(const p2_present_signature_data* signature) override;
  using CSCCommonCfg::Compare;
  // 0 when both images of this variant have equal digests, else -1.
  virtual int Compare(CSystemCtrlConfig_V2& other);

  // Replaces this model's records with a copy of the first-version model's,
  // merging duplicated components and filling the levels' component lists.
  // Marks each merged component of the old model with the id it was merged
  // into. The caller marks the result modified.
  void ConvertFromOldVersion(CSystemCtrlConfig_V1* old);

  // Sections whose file form differs from the base's.
  void SerializeSNMPData(corvane::Archive& ar) override;
  void SerializeLevels(corvane::Archive& ar) override;
  void SerializeComponents(corvane::Archive& ar) override;
  void SerializeSources(corvane::Archive& ar) override;
  void SerializeDestinations(corvane::Archive& ar) override;
  void SerializeReentries(corvane::Archive& ar) override;
  void SerializePanels(corvane::Archive& ar) override;

  // Numbers are unique among the sources (destinations) and the reentries'
  // source (destination) side. 1 when the number may be used by the record
  // `id` (0: a new record); else 0, with the reason in `message` when another
  // record holds the number (a number below 1 leaves it untouched).
  int Config_IsValidSourceNumber(int number, uint16_t id, std::string& message) override;
  int Config_IsValidDestNumber(int number, uint16_t id, std::string& message) override;
  int Config_IsValidRentrySourceNumber(int number, uint16_t id, std::string& message) override;
  int Config_IsValidRentryDestNumber(int number, uint16_t id, std::string& message) override;
  // One side each: the first record holding the number decides.
  int _Config_IsValidSourceNumber(int number, uint16_t id, std::string& message);
  int _Config_IsValidDestNumber(int number, uint16_t id, std::string& message);
  int _Config_IsValidRentrySourceNumber(int number, uint16_t id, std::string& message);
  int _Config_IsValidRentryDestNumber(int number, uint16_t id, std::string& message);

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
  void HandlePresentReentryCollection(protocol2_com_reentry_collection* body, int& count) override;
  void AssemblePanelMsg(int32_t operation, OnlineUpdatePanelItemData* item, protocol2_message* message) override;

  // Record forms of this file that the Melko variant shares. Reading keeps a
  // level's component count to the eight ids the record has room for.
  static void LevelFileForm(corvane::Archive& ar, p2_com_level_data& level);
  static void ComponentFileForm(CSCCommonCfg& cfg, corvane::Archive& ar, p2_com_component_data& comp);
  static void SourceFileForm(corvane::Archive& ar, p2_com_source_data& source, size_t levels);
  static void DestinationFileForm(corvane::Archive& ar, p2_com_destination_data& dest, size_t levels);
};
