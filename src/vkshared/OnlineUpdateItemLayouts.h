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

// One attribute of a change: its new value and whether the change sets it.
template <class T>
struct OnlineUpdateValue {
  T value{};
  bool changed = false;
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
  std::string nickName;            // 8 characters used
  std::string name;                // 32 characters used
  OnlineUpdateAddressBlock address{};
  int32_t levelId = 0;
  std::string levelName;           // shown only
  int32_t inputOffset = 0;
  int32_t outputOffset = 0;
  int32_t compType = 0;
  std::string compTypeName;        // shown only
  int32_t strobe = 0;
  std::string description;         // 256 characters used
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

// The fifteen 16-bit values of a panel, in the order of the panel record.
enum OnlineUpdatePanelWord : size_t {
  PANEL_WORD_REQUESTER_CODE,
  PANEL_WORD_LOCK_PRIORITY,
  PANEL_WORD_STATUS_LEVEL,
  PANEL_WORD_LEVEL_LIST,
  PANEL_WORD_DATA_KEY_LIST,
  PANEL_WORD_SALVO_KEY_LIST,
  PANEL_WORD_FEATURE_KEY_LIST,
  PANEL_WORD_SALVO_INC_LIST,
  PANEL_WORD_SRC_INC_LIST,
  PANEL_WORD_DEST_INC_LIST,
  PANEL_WORD_DEFAULT_DEST,
  PANEL_WORD_LEVEL1,
  PANEL_WORD_LEVEL2,
  PANEL_WORD_DEST1,
  PANEL_WORD_DEST2,
  PANEL_WORD_COUNT
};

// The five 32-bit values of a panel, in the order of the panel record.
enum OnlineUpdatePanelDword : size_t {
  PANEL_DWORD_STATUS_METHOD,
  PANEL_DWORD_DISPLAY_TYPE1,
  PANEL_DWORD_DISPLAY_TYPE2,
  PANEL_DWORD_JUSTIFICATION1,
  PANEL_DWORD_JUSTIFICATION2,
  PANEL_DWORD_COUNT
};

// Fields of a panel change item (COnlineUpdatePanelItem).
struct OnlineUpdatePanelItemFields {
  int32_t operation = ONLINE_UPDATE_ADDED;
  uint16_t panelId = 0;                                   // the panel's physical id (address)
  OnlineUpdateValue<std::string> name;                    // 8 characters used
  OnlineUpdateValue<int32_t> panelType;
  OnlineUpdateValue<std::array<char, 17>> address;        // address text, code-page bytes
  std::array<OnlineUpdateValue<uint16_t>, PANEL_WORD_COUNT> words;
  std::array<OnlineUpdateValue<int32_t>, PANEL_DWORD_COUNT> dwords;
  OnlineUpdateValue<std::string> description;             // 256 characters used
  OnlineUpdateValue<std::string> customMsg1;              // 8 characters used
  OnlineUpdateValue<std::string> customMsg2;              // 8 characters used
};

static_assert(PANEL_WORD_COUNT == 15 && PANEL_DWORD_COUNT == 5, "the panel record's fifteen u16 and five 32-bit values");
