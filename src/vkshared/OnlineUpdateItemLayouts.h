#pragma once
// What the component and panel change items of the online update carry. The
// change items of Vorlign hold these fields; Corvane's configuration model
// reads them to build the payloads of "Set component", "Del component" and
// "Set panel". Texts are UTF-8 here and converted to the code page only when
// a payload is laid out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// What a change item does to its record.
enum ONLINE_UPDATE_OPERATION : int32_t {
  ONLINE_UPDATE_NONE = -1,
  ONLINE_UPDATE_ADDED = 0,
  ONLINE_UPDATE_DELETED = 1,
  ONLINE_UPDATE_UPDATED = 2,
};

// What every entity change item holds after its base fields: the id, the
// old and the new value of each attribute and one changed flag per
// attribute, in the attribute order.
template <class Values, size_t Attributes>
struct OnlineUpdateItemData {
  static constexpr size_t kAttributes = Attributes;
  int32_t id = 0;  // the record's 16-bit id
  Values oldValues;
  Values newValues;
  std::array<int32_t, Attributes> changed{};
};

// The component's 17-byte address block: bytes 1 to 4 are its IPv4 address
// in network order; the rest is carried as it is.
using OnlineUpdateAddressBlock = std::array<uint8_t, 17>;

// One set of values of a component change item (COnlineUpdateCompItem).
struct OnlineUpdateCompValues {
  std::string nickName;  // 8 characters used
  std::string name;      // 32 characters used
  OnlineUpdateAddressBlock address{};
  int32_t levelId = 0;
  std::string levelName;  // shown only
  int32_t inputOffset = 0;
  int32_t outputOffset = 0;
  int32_t compType = 0;
  std::string compTypeName;  // shown only
  int32_t strobe = 0;
  std::string description;  // 256 characters used
};

// The component's attributes, in the order of its changed flags.
enum OnlineUpdateCompAttribute : size_t {
  COMP_ATTR_NICKNAME,
  COMP_ATTR_NAME,
  COMP_ATTR_ADDRESS,
  COMP_ATTR_LEVEL,
  COMP_ATTR_INPUT_OFFSET,
  COMP_ATTR_OUTPUT_OFFSET,
  COMP_ATTR_TYPE,
  COMP_ATTR_STROBE,
  COMP_ATTR_DESCRIPTION,
  COMP_ATTR_COUNT
};

// The fields of a component change item after its base fields.
using OnlineUpdateCompItemData = OnlineUpdateItemData<OnlineUpdateCompValues, COMP_ATTR_COUNT>;

// One set of values of a panel change item (COnlineUpdatePanelItem). The
// texts marked "shown only" are the panel editor's and have no record field.
struct OnlineUpdatePanelValues {
  std::string name;  // 8 characters used
  int32_t panelType = 0;
  std::string panelTypeName;  // shown only
  OnlineUpdateAddressBlock address{};
  int32_t requesterCode = 0;
  int32_t lockPriority = 0;
  int32_t statusLevel = 0;
  std::string statusLevelText;  // shown only
  int32_t statusMethod = 0;
  std::string statusMethodText;  // shown only
  int32_t levelList = 0;
  std::string levelListName;  // shown only
  int32_t srcIncList = 0;
  std::string srcIncListName;  // shown only
  int32_t destIncList = 0;
  std::string destIncListName;  // shown only
  int32_t featureKeyList = 0;
  std::string featureKeyListName;  // shown only
  int32_t salvoIncList = 0;
  std::string salvoIncListName;  // shown only
  int32_t dataKeyList = 0;
  std::string dataKeyListName;  // shown only
  int32_t salvoKeyList = 0;
  std::string salvoKeyListName;  // shown only
  int32_t defaultDest = 0;
  std::string defaultDestName;  // shown only
  std::string description;      // 256 characters used
  int32_t displayType1 = 0;
  int32_t displayType2 = 0;
  int32_t justification1 = 0;
  int32_t justification2 = 0;
  int32_t dest1 = 0;
  int32_t dest2 = 0;
  std::string dest1Name;  // shown only
  std::string dest2Name;  // shown only
  int32_t level1 = 0;
  int32_t level2 = 0;
  std::string level1Name;  // shown only
  std::string level2Name;  // shown only
  std::string customMsg1;  // 8 characters used
  std::string customMsg2;  // 8 characters used
};

// The panel's attributes, in the order of its changed flags.
enum OnlineUpdatePanelAttribute : size_t {
  PANEL_ATTR_NAME,
  PANEL_ATTR_TYPE,
  PANEL_ATTR_ADDRESS,
  PANEL_ATTR_REQUESTER_CODE,
  PANEL_ATTR_LOCK_PRIORITY,
  PANEL_ATTR_STATUS_LEVEL,
  PANEL_ATTR_STATUS_METHOD,
  PANEL_ATTR_LEVEL_LIST,
  PANEL_ATTR_SRC_INC_LIST,
  PANEL_ATTR_DEST_INC_LIST,
  PANEL_ATTR_FEATURE_KEY_LIST,
  PANEL_ATTR_SALVO_INC_LIST,
  PANEL_ATTR_DATA_KEY_LIST,
  PANEL_ATTR_SALVO_KEY_LIST,
  PANEL_ATTR_DEFAULT_DEST,
  PANEL_ATTR_DESCRIPTION,
  PANEL_ATTR_DISPLAY_TYPE1,
  PANEL_ATTR_DISPLAY_TYPE2,
  PANEL_ATTR_JUSTIFICATION1,
  PANEL_ATTR_JUSTIFICATION2,
  PANEL_ATTR_DEST1,
  PANEL_ATTR_DEST2,
  PANEL_ATTR_LEVEL1,
  PANEL_ATTR_LEVEL2,
  PANEL_ATTR_CUSTOM_MSG1,
  PANEL_ATTR_CUSTOM_MSG2,
  PANEL_ATTR_COUNT
};

// The fields of a panel change item after its base fields; its id is the
// panel's address.
using OnlineUpdatePanelItemData = OnlineUpdateItemData<OnlineUpdatePanelValues, PANEL_ATTR_COUNT>;
