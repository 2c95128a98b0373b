/*
 * Ties the reentry change item to its messages, its record and the model. One constant table pairs
 * each value with a label, a place in the record and a width, and ends with the functions that
 * read, store and delete a reentry by its 16-bit id. The shared item code works from this table,
 * so a new attribute is added here and in the values struct.
 */
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

// The source and destination ids at 50 and 54 are not carried.
// The source and destination ids at 50 and 54 are not carried.
const EntityKind<OnlineUpdateReentryValues, p2_com_reentry_data, 5>& OnlineUpdateReentryTraits::Kind() {
  // Filled by position. The labels follow the values, not the record's field names: engName is
  // tied to the record's 32-byte name, and name to its 8-byte engName. Matching them by spelling
  // would swap the two texts and their widths.
  static const EntityKind<OnlineUpdateReentryValues, p2_com_reentry_data, 5> kind = {
      "COnlineUpdateReentryItem",
      "Reentry",
      "reentry",
      P2Msg::SetReentry,
      P2Msg::DelReentry,
      true,
      2,
      {{{"Name", 2}, {nullptr, 0}}},
      {2, 1, 0, 3, 4},
      {{
          TextAttr<OnlineUpdateReentryValues>("Engineering Name", &OnlineUpdateReentryValues::engName,
                                              offsetof(p2_com_reentry_data, name), 32, kTakenByAll),
          TextAttr<OnlineUpdateReentryValues>("Nickname", &OnlineUpdateReentryValues::nickName,
                                              offsetof(p2_com_reentry_data, nickName), 8, kTakenByAll),
          TextAttr<OnlineUpdateReentryValues>("Name", &OnlineUpdateReentryValues::name,
                                              offsetof(p2_com_reentry_data, engName), 8, kTakenByAll),
          NumberAttr<OnlineUpdateReentryValues>("Source Number", &OnlineUpdateReentryValues::srcNumber,
                                                offsetof(p2_com_reentry_data, srcNumber), 2, kTakenByAll),
          NumberAttr<OnlineUpdateReentryValues>("Destination Number", &OnlineUpdateReentryValues::destNumber,
                                                offsetof(p2_com_reentry_data, destNumber), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_com_reentry_data* out) { return m.Config_GetReentryData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, p2_com_reentry_data* record) { return m.Config_Set_ReentryData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Reentry(id) == 1; },
  };
  return kind;
}

// Emits the shared template's members for this class here, where the Impl header is included.
template class onlineupdate::EntityItem<COnlineUpdateReentryItem, OnlineUpdateReentryTraits>;
