#pragma once
// A change of one salvo entry (a destination with a source per level) of a
// small-scale controller. Its group goes in every payload; of two updates
// only changes of the same level's source supersede.
#include <array>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

struct SSSCOnlineUpdateSvEntryValues {
  int32_t destination = 0;
  std::string destinationName;                              // shown only
  std::array<int32_t, onlineupdate::kSSSCLevels> levels{};  // source per level index
  int32_t group = 0;                                        // the entry's salvo group; no caller changes it
  std::string groupName;                                    // shown only
};

// Changed flags: the destination, the eight sources, the group.
enum SSSCOnlineUpdateSvEntryAttribute : size_t {
  SSSC_ENTRY_DESTINATION = 0,
  SSSC_ENTRY_FIRST_SOURCE = 1,
  SSSC_ENTRY_GROUP = SSSC_ENTRY_FIRST_SOURCE + onlineupdate::kSSSCLevels,
  SSSC_ENTRY_COUNT
};

struct SSSCOnlineUpdateSvEntryTraits {
  using Values = SSSCOnlineUpdateSvEntryValues;
  using Record = p2_com_salvo_entry_data;
  static constexpr size_t kAttributes = SSSC_ENTRY_COUNT;
  static constexpr size_t kFirstLevel = SSSC_ENTRY_FIRST_SOURCE;
  static constexpr const char* kLevelWord = "Source";
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateSvEntryItem
    : public onlineupdate::SSSCLevelItem<CSSSCOnlineUpdateSvEntryItem, SSSCOnlineUpdateSvEntryTraits> {
 public:
  std::string GetDescription() const override;
  std::string GetOperationText() const override;
  int CompareWith(const COnlineUpdateItem* item) const override;

 protected:
  bool Refreshed(size_t attribute, int32_t layout) const override;
  bool CarriedWhenDeleted(size_t attribute) const override;
};
