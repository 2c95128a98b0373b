#pragma once
// Records of a system controller's router database. The model holds them in
// the PC's own byte order; configuration files, flat images and P2 payloads
// carry their numbers big-endian and are written field by field through the
// byte accessors of platform/ByteOrder.h, never by casting these structs over
// a buffer. Texts are fixed-width fields in the ANSI code page, zero-padded
// and not necessarily terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "corvane/model/CfgRecordPool.h"

// Which configuration variant a model is.
enum SC_CONFIGURE_VERSION : int32_t {
  SC_CONFIGURE_NONE = 0,
  SC_CONFIGURE_V1 = 1,
  SC_CONFIGURE_V2 = 2,
  SC_CONFIGURE_V3 = 3,
  SC_CONFIGURE_TARVO = 4,
  SC_CONFIGURE_MELKO = 5,
};

// Key types of panel keys; 10 to 14 exist only on the 72-key touch panel.
enum p2_key_type : int32_t {
  P2_KEY_NONE = 0,
  P2_KEY_SOURCE = 1,
  P2_KEY_DESTINATION = 2,
  P2_KEY_CATEGORY = 3,
  P2_KEY_FEATURE = 4,
  P2_KEY_SOFT_SOURCE = 5,
  P2_KEY_SOFT_DESTINATION = 6,
  P2_KEY_SOFT_FEATURE = 7,
  P2_KEY_LEVEL = 8,
  P2_KEY_SALVO = 9,
  P2_KEY_PAGE = 10,
  P2_KEY_TAKE = 11,
  P2_KEY_PRESET_MODE = 12,
  P2_KEY_LOCK = 13,
  P2_KEY_CLEAR = 14,
};

// Panel models, 0 to 38.
enum p2_panel_subtype : int32_t {
  P2_PANEL_SUBTYPE_FIRST = 0,
  P2_PANEL_TEST = 2,
  P2_PANEL_TAPFIELD72 = 38,
  P2_PANEL_SUBTYPE_LAST = 38,
};

// Room inside records; how much of it is used is the model's level limit and
// panel-key limit.
inline constexpr size_t P2_MAX_LEVELS = 17;
inline constexpr size_t P2_MAX_PANEL_KEYS = 192;
inline constexpr size_t P2_MAX_DATA_KEYS = 2016;
inline constexpr size_t P2_MAX_KEY_PAGES = 18;
inline constexpr size_t P2_MAX_SOURCES = 4800;
inline constexpr size_t P2_MAX_DESTINATIONS = 4800;
inline constexpr size_t P2_MAX_SALVO_GROUPS = 256;

#pragma pack(push, 1)

// An address block used inside several records.
struct p2_network_info {
  char address[17];
  char netmask[17];
  char gateway[17];
  uint32_t value32;  // kept, not interpreted
  uint16_t value16;  // kept, not interpreted
};

// One serial port of the system parameters; bytes 4 to 39 are its settings.
struct p2_com_serial_port_info {
  uint16_t head[2];        // 0: not part of the settings (the third variant files it as two u16)
  int32_t protocol;        // 4: p2_protocol_type, 0 to 7
  int32_t checksum;        // 8
  int32_t terminator;      // 12
  uint32_t filter;         // 16
  uint16_t requestorCode;  // 20
  uint16_t lockPriority;   // 22
  int32_t portType;        // 24
  int32_t baudRate;        // 28
  int32_t stopBits;        // 32
  int32_t flowControl;     // 36
  uint16_t krlDelay;       // 40: not part of the settings (the third variant's per-port KRL delay)
};

struct p2_com_system_parms_data {
  char name[32];                           // 0
  uint16_t chopRate;                       // 32
  uint16_t krlDelay;                       // 34
  uint8_t syncRef1Valid;                   // 36
  uint8_t syncRef2Valid;                   // 37
  char syncRef1Name[8];                    // 38
  char syncRef2Name[8];                    // 46
  p2_com_serial_port_info serialPorts[8];  // 54: ports 1 to 4 are filed and imaged
  char ctrlAddress[17];                    // 390
  char subnetMask[17];                     // 407
  char defaultGateway[17];                 // 424
  uint32_t netFlags;                       // 441
  uint16_t telnetPort;                     // 445
  uint32_t netFilters;                     // 447
  uint32_t behavior;                       // 451
};

struct p2_com_snmp_data {
  uint32_t value0;         // 0
  uint32_t value1;         // 4
  char texts[7][32];       // 8
  char address1[17];       // 232: the older layout ends after address2
  char address2[17];       // 249
  p2_network_info net[2];  // 266, 323
};

struct p2_com_level_data {
  CFG_POOLED_RECORD
  uint16_t id;            // 0
  uint16_t levelNumber;   // 2
  char name[32];          // 4
  char nickName[8];       // 36
  uint16_t numInputs;     // 44
  uint16_t numOutputs;    // 46
  uint8_t chopMode;       // 48
  uint8_t portLevel;      // 49
  uint8_t extra50;        // 50: kept, not interpreted
  uint16_t compCount;     // 51: at most 8
  uint16_t compIds[8];    // 53
  char description[256];  // 69
};

struct p2_com_component_data {
  CFG_POOLED_RECORD
  uint16_t id;            // 0
  int32_t compType;       // 2: 0 to 11
  p2_network_info net;    // 6
  uint8_t unused63[17];   // 63: kept, not interpreted
  char name[32];          // 80
  char nickName[8];       // 112
  uint16_t levelId;       // 120
  uint16_t inputOffset;   // 122
  uint16_t outputOffset;  // 124
  uint16_t strobe;        // 126
  char description[256];  // 128
  uint16_t mergeMark;     // 384: id of the component this one duplicates (conversion only)
};

struct p2_category_data {
  CFG_POOLED_RECORD
  uint16_t id;
  char name[8];
};

struct p2_com_source_data {
  CFG_POOLED_RECORD
  uint16_t id;                    // 0
  uint16_t number;                // 2
  char name[32];                  // 4
  char nickName[8];               // 36
  char engName[8];                // 44
  uint16_t input[P2_MAX_LEVELS];  // 52: level l + 1 at input[l]
};

struct p2_com_destination_data {
  CFG_POOLED_RECORD
  uint16_t id;                     // 0
  uint16_t number;                 // 2
  char name[32];                   // 4
  char nickName[8];                // 36
  char engName[8];                 // 44
  uint16_t output[P2_MAX_LEVELS];  // 52
  uint32_t reentryMark;            // 86: 1 for a destination made from a reentry
};

struct p2_com_reentry_data {
  CFG_POOLED_RECORD
  uint16_t id;          // 0
  char name[32];        // 2
  char nickName[8];     // 34
  char engName[8];      // 42
  uint16_t srcId;       // 50
  uint16_t srcNumber;   // 52
  uint16_t destId;      // 54
  uint16_t destNumber;  // 56
};

struct p2_tieline_data {
  CFG_POOLED_RECORD
  uint16_t id;            // 0
  char name[32];          // 2
  char nickName[8];       // 34
  char engName[8];        // 42
  uint16_t destLevel;     // 50: level of the output that feeds the tieline
  uint16_t outputNumber;  // 52
  uint16_t srcLevel;      // 54: level of the input the tieline feeds
  uint16_t inputNumber;   // 56
};

struct p2_tieline_source_data {
  CFG_POOLED_RECORD
  uint16_t id;
  uint16_t srcId;
  uint16_t level;       // the level the source reaches through a tieline
  uint16_t otherLevel;  // the level where the signal enters
  uint16_t inputNumber;
};

struct p2_com_sync_reference_def_data {
  CFG_POOLED_RECORD
  uint16_t destId;                    // 0: the key
  uint16_t reference[P2_MAX_LEVELS];  // 2: 0 to 2 per level
};

struct p2_blocking_data {
  CFG_POOLED_RECORD
  uint16_t id;
  uint16_t srcId;
  uint16_t destId;
};

struct p2_salvo_group_data {
  CFG_POOLED_RECORD
  uint16_t id;
  char name[32];
  char nickName[8];
  char engName[8];
};

struct p2_com_salvo_entry_data {
  CFG_POOLED_RECORD
  uint16_t id;                     // 0
  uint16_t salvoGroupId;           // 2
  uint16_t destId;                 // 4
  uint16_t source[P2_MAX_LEVELS];  // 6
};

struct p2_com_level_list_data {
  CFG_POOLED_RECORD
  uint16_t id;
  char name[32];
  uint8_t flags[P2_MAX_LEVELS];  // 34: level l + 1 at flags[l]
};

// One page of a touch-panel data-key list.
struct p2_data_key_list_page {
  uint16_t pageNumber;
  uint16_t value;
  char name[32];
  char shortName[8];
  char text[256];
};

struct p2_com_data_key_list_data {
  CFG_POOLED_RECORD
  uint16_t id;                                    // 0
  char name[32];                                  // 2
  int32_t panelType;                              // 34: p2_panel_subtype
  uint16_t keyCount;                              // 38: unused by the base; the third variant's key count
  uint32_t keyType[P2_MAX_DATA_KEYS];             // 40: p2_key_type of key k + 1
  uint16_t value1[P2_MAX_DATA_KEYS];              // 8104
  uint16_t value2[P2_MAX_DATA_KEYS];              // 12136
  uint16_t pageLimit;                             // 16168
  p2_data_key_list_page pages[P2_MAX_KEY_PAGES];  // 16170

  bool IsTapfield72Panel() const { return panelType == P2_PANEL_TAPFIELD72; }
};

struct p2_salvo_key_list_data {
  CFG_POOLED_RECORD
  uint16_t id;                               // 0
  char name[32];                             // 2
  uint16_t salvoGroupId[P2_MAX_PANEL_KEYS];  // 34
  int32_t panelType;                         // 418
};

struct p2_feature_key_list_data {
  CFG_POOLED_RECORD
  uint16_t id;                          // 0
  char name[32];                        // 2
  uint16_t value16[P2_MAX_PANEL_KEYS];  // 34
  uint32_t value32[P2_MAX_PANEL_KEYS];  // 418
  uint32_t final32;                     // 1186
};

struct p2_salvo_inc_list_data {
  CFG_POOLED_RECORD
  uint16_t id;                         // 0
  char name[32];                       // 2
  uint16_t value16;                    // 34: kept, not tested
  uint8_t flags[P2_MAX_SALVO_GROUPS];  // 36: group g + 1 at flags[g]
};

struct p2_com_source_inc_list_data {
  CFG_POOLED_RECORD
  uint16_t id;
  char name[32];
  uint8_t flags[P2_MAX_SOURCES];  // 34
};

struct p2_com_dest_inc_list_data {
  CFG_POOLED_RECORD
  uint16_t id;
  char name[32];
  uint8_t flags[P2_MAX_DESTINATIONS];  // 34
};

struct p2_com_softsource_data {
  CFG_POOLED_RECORD
  uint16_t id;                     // 0
  uint16_t panelId;                // 2
  uint16_t key;                    // 4
  uint16_t source[P2_MAX_LEVELS];  // 6
};

struct p2_softdest_data {
  CFG_POOLED_RECORD
  uint16_t id;
  uint16_t panelId;
  uint16_t key;
  uint16_t destId;
};

struct p2_softfeature_data {
  CFG_POOLED_RECORD
  uint16_t id;
  uint16_t value2;
  uint16_t value4;
  uint32_t value6;
};

struct p2_com_panel_data {
  CFG_POOLED_RECORD
  uint16_t id;                 // 0: the panel address
  char name[8];                // 2
  int32_t panelType;           // 10: p2_panel_subtype
  char address[17];            // 14: plain address area (panel editors keep the IPv4 value at 15)
  p2_network_info net;         // 31
  uint16_t requesterCode;      // 88: first of fifteen u16
  uint16_t lockPriority;       // 90
  uint16_t statusLevel;        // 92
  uint16_t levelListId;        // 94
  uint16_t dataKeyListId;      // 96
  uint16_t salvoKeyListId;     // 98
  uint16_t featureKeyListId;   // 100
  uint16_t salvoIncListId;     // 102
  uint16_t srcIncListId;       // 104
  uint16_t destIncListId;      // 106
  uint16_t defaultDest;        // 108
  uint16_t level1;             // 110
  uint16_t level2;             // 112
  uint16_t dest1;              // 114
  uint16_t dest2;              // 116: last of the fifteen u16
  int32_t statusMethod;        // 118: first of five 32-bit values
  int32_t displayType1;        // 122
  int32_t displayType2;        // 126
  int32_t justification1;      // 130
  int32_t justification2;      // 134
  char customMsg1[8];          // 138
  char customMsg2[8];          // 146
  char description[256];       // 154
  uint16_t dataKeyListIdCopy;  // 410
};
inline constexpr size_t P2_PANEL_WORD_COUNT = 15;
inline constexpr size_t P2_PANEL_DWORD_COUNT = 5;

// The key of a button picture; also one key of a touch data-key list.
struct _p2_data_key_com {
  int32_t keyType;  // p2_key_type
  uint16_t value1;  // source, destination, level or salvo id; list id of a page
  uint16_t value2;  // page number of a page key, else 0
};

// Keys sort by key type (signed), then first value, then second value.
inline bool operator<(const _p2_data_key_com& a, const _p2_data_key_com& b) {
  if (a.keyType != b.keyType) return a.keyType < b.keyType;
  if (a.value1 != b.value1) return a.value1 < b.value1;
  return a.value2 < b.value2;
}
inline bool operator==(const _p2_data_key_com& a, const _p2_data_key_com& b) {
  return a.keyType == b.keyType && a.value1 == b.value1 && a.value2 == b.value2;
}

// The file form of a touch data-key list (third variant).
struct p2_touch_panel_data_key_list_complete_data {
  CFG_POOLED_RECORD
  uint16_t id;                                    // 0
  char name[32];                                  // 2
  int32_t panelType;                              // 34
  uint16_t keyCount;                              // 38
  _p2_data_key_com keys[P2_MAX_DATA_KEYS];        // 40
  uint16_t id2;                                   // 16168
  char name2[32];                                 // 16170
  uint16_t pageCount;                             // 16202
  p2_data_key_list_page pages[P2_MAX_KEY_PAGES];  // 16204
  uint8_t reserved[896];                          // 21604: zero

  bool IsTapfield72Panel() const { return panelType == P2_PANEL_TAPFIELD72; }
};

// A button picture: its key, then picture data the third variant lays out.
struct p2_button_image {
  _p2_data_key_com key;  // 0
  uint32_t customFlag;   // 8: nonzero when set by the user
  char text[32];         // 12
  uint32_t value44;      // 44: kept, not interpreted
  uint8_t value48;       // 48: kept, not interpreted
  uint8_t picture[256];  // 49: 64 x 32 pixels, one bit each
};

// One row of the panel-model field table.
struct SysConfig_PanelTypeFieldData {
  int32_t panelType;
  uint16_t settingsCount;  // settings the panel editor lays out besides requestor code and lock priority
  uint16_t statusLevel;
  uint16_t statusMethod;
  uint16_t levelList;
  uint16_t dataKeyList;
  uint16_t salvoKeyList;
  uint16_t value7;  // read by no editor
  uint16_t srcIncList;
  uint16_t destIncList;
  uint16_t salvoIncList;
  uint16_t defaultDest;
  uint16_t keyPages;
};

// Lowest and highest key number that may carry one key type (0, 0: none).
struct p2_key_limit {
  uint16_t low;
  uint16_t high;
};

// One row of the key-limit table: key types 1 to 9 at limits[0] to limits[8].
struct SysConfig_PanelKeyLimitData {
  int32_t panelType;
  p2_key_limit limits[9];
};

// The 16-byte configuration signature, an MD5 digest.
struct p2_present_signature_data {
  uint8_t digest[16];
};

#pragma pack(pop)

// Every record begins with its 16-bit key: the id, or the destination id of a
// sync-reference definition.
template <class T>
inline uint16_t RecordKey(const T& record) {
  uint16_t key;
  std::memcpy(&key, &record, sizeof key);
  return key;
}

static_assert(sizeof(p2_network_info) == 57);
static_assert(sizeof(p2_com_serial_port_info) == 42);
static_assert(offsetof(p2_com_serial_port_info, protocol) == 4);
static_assert(offsetof(p2_com_serial_port_info, requestorCode) == 20);
static_assert(offsetof(p2_com_serial_port_info, flowControl) == 36);
static_assert(sizeof(p2_com_system_parms_data) == 455);
static_assert(offsetof(p2_com_system_parms_data, serialPorts) == 54);
static_assert(offsetof(p2_com_system_parms_data, ctrlAddress) == 390);
static_assert(offsetof(p2_com_system_parms_data, netFlags) == 441);
static_assert(offsetof(p2_com_system_parms_data, behavior) == 451);
static_assert(sizeof(p2_com_snmp_data) == 380);
static_assert(offsetof(p2_com_snmp_data, address1) == 232);
static_assert(offsetof(p2_com_snmp_data, net) == 266);
static_assert(sizeof(p2_com_level_data) == 325);
static_assert(offsetof(p2_com_level_data, numInputs) == 44);
static_assert(offsetof(p2_com_level_data, compCount) == 51);
static_assert(offsetof(p2_com_level_data, description) == 69);
static_assert(sizeof(p2_com_component_data) == 386);
static_assert(offsetof(p2_com_component_data, net) == 6);
static_assert(offsetof(p2_com_component_data, name) == 80);
static_assert(offsetof(p2_com_component_data, levelId) == 120);
static_assert(offsetof(p2_com_component_data, description) == 128);
static_assert(offsetof(p2_com_component_data, mergeMark) == 384);
static_assert(sizeof(p2_category_data) == 10);
static_assert(sizeof(p2_com_source_data) == 86);
static_assert(offsetof(p2_com_source_data, input) == 52);
static_assert(sizeof(p2_com_destination_data) == 90);
static_assert(offsetof(p2_com_destination_data, reentryMark) == 86);
static_assert(sizeof(p2_com_reentry_data) == 58);
static_assert(offsetof(p2_com_reentry_data, srcId) == 50);
static_assert(sizeof(p2_tieline_data) == 58);
static_assert(sizeof(p2_tieline_source_data) == 10);
static_assert(sizeof(p2_com_sync_reference_def_data) == 36);
static_assert(sizeof(p2_blocking_data) == 6);
static_assert(sizeof(p2_salvo_group_data) == 50);
static_assert(sizeof(p2_com_salvo_entry_data) == 40);
static_assert(sizeof(p2_com_level_list_data) == 51);
static_assert(sizeof(p2_data_key_list_page) == 300);
static_assert(sizeof(p2_com_data_key_list_data) == 21570);
static_assert(offsetof(p2_com_data_key_list_data, keyType) == 40);
static_assert(offsetof(p2_com_data_key_list_data, value1) == 8104);
static_assert(offsetof(p2_com_data_key_list_data, value2) == 12136);
static_assert(offsetof(p2_com_data_key_list_data, pageLimit) == 16168);
static_assert(offsetof(p2_com_data_key_list_data, pages) == 16170);
static_assert(sizeof(p2_salvo_key_list_data) == 422);
static_assert(offsetof(p2_salvo_key_list_data, panelType) == 418);
static_assert(sizeof(p2_feature_key_list_data) == 1190);
static_assert(offsetof(p2_feature_key_list_data, value32) == 418);
static_assert(offsetof(p2_feature_key_list_data, final32) == 1186);
static_assert(sizeof(p2_salvo_inc_list_data) == 292);
static_assert(sizeof(p2_com_source_inc_list_data) == 4834);
static_assert(sizeof(p2_com_dest_inc_list_data) == 4834);
static_assert(sizeof(p2_com_softsource_data) == 40);
static_assert(sizeof(p2_softdest_data) == 8);
static_assert(sizeof(p2_softfeature_data) == 10);
static_assert(sizeof(p2_com_panel_data) == 412);
static_assert(offsetof(p2_com_panel_data, panelType) == 10);
static_assert(offsetof(p2_com_panel_data, address) == 14);
static_assert(offsetof(p2_com_panel_data, net) == 31);
static_assert(offsetof(p2_com_panel_data, requesterCode) == 88);
static_assert(offsetof(p2_com_panel_data, dest2) == 116);
static_assert(offsetof(p2_com_panel_data, statusMethod) == 118);
static_assert(offsetof(p2_com_panel_data, justification2) == 134);
static_assert(offsetof(p2_com_panel_data, customMsg1) == 138);
static_assert(offsetof(p2_com_panel_data, description) == 154);
static_assert(offsetof(p2_com_panel_data, dataKeyListIdCopy) == 410);
static_assert(sizeof(_p2_data_key_com) == 8);
static_assert(sizeof(p2_touch_panel_data_key_list_complete_data) == 22500);
static_assert(offsetof(p2_touch_panel_data_key_list_complete_data, id2) == 16168);
static_assert(offsetof(p2_touch_panel_data_key_list_complete_data, pageCount) == 16202);
static_assert(offsetof(p2_touch_panel_data_key_list_complete_data, pages) == 16204);
static_assert(sizeof(p2_button_image) == 305);
static_assert(offsetof(p2_button_image, picture) == 49);
static_assert(sizeof(SysConfig_PanelTypeFieldData) == 28);
static_assert(sizeof(SysConfig_PanelKeyLimitData) == 40);
static_assert(sizeof(p2_present_signature_data) == 16);
