#pragma once
// A change of one component of a small-scale controller; identified by its
// nickname. It carries the whole network information: address, netmask and
// gateway blocks.
#include <array>
#include <cstddef>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

// The system controllers' component values with the netmask and gateway
// blocks, each copied whole as the address is.
struct SSSCOnlineUpdateCompValues : OnlineUpdateCompValues {
  std::array<OnlineUpdateAddressBlock, 2> moreAddresses{};  // netmask, gateway
};

// The component's attributes, in the order of its changed flags.
enum SSSCOnlineUpdateCompAttribute : size_t {
  SSSC_COMP_NICKNAME,
  SSSC_COMP_NAME,
  SSSC_COMP_ADDRESS,
  SSSC_COMP_NETMASK,
  SSSC_COMP_GATEWAY,
  SSSC_COMP_LEVEL,
  SSSC_COMP_INPUT_OFFSET,
  SSSC_COMP_OUTPUT_OFFSET,
  SSSC_COMP_TYPE,
  SSSC_COMP_STROBE,
  SSSC_COMP_DESCRIPTION,
  SSSC_COMP_COUNT
};

struct SSSCOnlineUpdateCompTraits {
  using Values = SSSCOnlineUpdateCompValues;
  using Record = p2_com_component_data;
  static constexpr size_t kAttributes = SSSC_COMP_COUNT;
  // The system controllers' component attribute of each attribute (netmask
  // and gateway have none).
  static constexpr std::array<size_t, SSSC_COMP_COUNT> kStandAlone = {
      COMP_ATTR_NICKNAME,
      COMP_ATTR_NAME,
      COMP_ATTR_ADDRESS,
      onlineupdate::kNotCarried,
      onlineupdate::kNotCarried,
      COMP_ATTR_LEVEL,
      COMP_ATTR_INPUT_OFFSET,
      COMP_ATTR_OUTPUT_OFFSET,
      COMP_ATTR_TYPE,
      COMP_ATTR_STROBE,
      COMP_ATTR_DESCRIPTION,
  };
  // The attribute of a system controller's component attribute.
  static constexpr size_t AttributeOf(OnlineUpdateCompAttribute attribute) {
    for (size_t i = 0; i < SSSC_COMP_COUNT; ++i)
      if (kStandAlone[i] == attribute) return i;
    return onlineupdate::kNotCarried;
  }
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateCompItem
    : public onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateCompItem, SSSCOnlineUpdateCompTraits> {
 protected:
  // The Lunet layout has no netmask or gateway and does not refresh them.
  bool Refreshed(size_t attribute, int32_t layout) const override;
};
