#pragma once
// A change of one control panel of a small-scale controller; identified by
// its name, keyed by its address. Its address is the record's plain address
// field (offset 14); netmask and gateway are the network block's (the
// panel editor keeps the block's address like the plain one). The Lunet
// layout has neither netmask nor gateway. An Added item, too, is sent with
// the model's values.
#include <array>
#include <cstddef>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

struct SSSCOnlineUpdatePanelValues : OnlineUpdatePanelValues {
  std::array<OnlineUpdateAddressBlock, 2> moreAddresses{};  // netmask, gateway
};

// The panel's attributes, in the order of its changed flags.
enum SSSCOnlineUpdatePanelAttribute : size_t {
  SSSC_PANEL_NAME,
  SSSC_PANEL_TYPE,
  SSSC_PANEL_ADDRESS,
  SSSC_PANEL_NETMASK,
  SSSC_PANEL_GATEWAY,
  SSSC_PANEL_REQUESTER_CODE,
  SSSC_PANEL_LOCK_PRIORITY,
  SSSC_PANEL_STATUS_LEVEL,
  SSSC_PANEL_STATUS_METHOD,
  SSSC_PANEL_DATA_KEY_LIST,
  SSSC_PANEL_SALVO_KEY_LIST,
  SSSC_PANEL_DEFAULT_DEST,
  SSSC_PANEL_DESCRIPTION,
  SSSC_PANEL_DISPLAY_TYPE1,
  SSSC_PANEL_DISPLAY_TYPE2,
  SSSC_PANEL_JUSTIFICATION1,
  SSSC_PANEL_JUSTIFICATION2,
  SSSC_PANEL_DEST1,
  SSSC_PANEL_DEST2,
  SSSC_PANEL_LEVEL1,
  SSSC_PANEL_LEVEL2,
  SSSC_PANEL_CUSTOM_MSG1,
  SSSC_PANEL_CUSTOM_MSG2,
  SSSC_PANEL_COUNT
};

struct SSSCOnlineUpdatePanelTraits {
  using Values = SSSCOnlineUpdatePanelValues;
  using Record = p2_com_panel_data;
  static constexpr size_t kAttributes = SSSC_PANEL_COUNT;
  // The system controllers' panel attribute of each attribute (netmask and
  // gateway have none; the item has none of the five include and feature
  // lists).
  static constexpr std::array<size_t, SSSC_PANEL_COUNT> kStandAlone = {
      PANEL_ATTR_NAME,           PANEL_ATTR_TYPE,           PANEL_ATTR_ADDRESS,        onlineupdate::kNotCarried,
      onlineupdate::kNotCarried, PANEL_ATTR_REQUESTER_CODE, PANEL_ATTR_LOCK_PRIORITY,  PANEL_ATTR_STATUS_LEVEL,
      PANEL_ATTR_STATUS_METHOD,  PANEL_ATTR_DATA_KEY_LIST,  PANEL_ATTR_SALVO_KEY_LIST, PANEL_ATTR_DEFAULT_DEST,
      PANEL_ATTR_DESCRIPTION,    PANEL_ATTR_DISPLAY_TYPE1,  PANEL_ATTR_DISPLAY_TYPE2,  PANEL_ATTR_JUSTIFICATION1,
      PANEL_ATTR_JUSTIFICATION2, PANEL_ATTR_DEST1,          PANEL_ATTR_DEST2,          PANEL_ATTR_LEVEL1,
      PANEL_ATTR_LEVEL2,         PANEL_ATTR_CUSTOM_MSG1,    PANEL_ATTR_CUSTOM_MSG2,
  };
  // The attribute of a system controller's panel attribute; kNotCarried for
  // the lists.
  static constexpr size_t AttributeOf(OnlineUpdatePanelAttribute attribute) {
    for (size_t i = 0; i < SSSC_PANEL_COUNT; ++i)
      if (kStandAlone[i] == attribute) return i;
    return onlineupdate::kNotCarried;
  }
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdatePanelItem
    : public onlineupdate::SSSCEntityItem<CSSSCOnlineUpdatePanelItem, SSSCOnlineUpdatePanelTraits> {
 public:
  std::string GetDescription() const override;

 protected:
  std::string ShowValue(size_t attribute, const Values& v) const override;
  // The Lunet layout neither sends nor refreshes netmask and gateway.
  bool Refreshed(size_t attribute, int32_t layout) const override;
  bool RefreshesAdded() const override { return true; }
};
