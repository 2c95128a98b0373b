/*
 * Lays out one contiguous byte image: two parameter blocks, then tables of equal-sized slots, then
 * a short tail. Slot widths mostly come from the sizeof of the record structs, so a change to one
 * of those structs shifts every later section. The assertions at the end pin the total size and
 * the section offsets, turning such a shift into a compile error instead of a different digest.
 */
#pragma once
// The flat image of a router database whose MD5 digest is the configuration
// signature the controller reports. Every section has a fixed place and a
// fixed number of slots; the record with id n lies in slot n - 1. Slots hold
// bytes in the mixed byte order the image prescribes, so they are plain bytes
// here and filled through the byte accessors.
#include <cstddef>
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"

// Literal sizes, not tied to a struct's sizeof: code that fills these blocks and the data key
// slots must keep within them itself.
inline constexpr size_t P2_CFG_SYSPARAMS_BLOCK = 263;
inline constexpr size_t P2_CFG_SNMP_BLOCK = 346;
inline constexpr size_t P2_CFG_DATAKEY_SLOT = 1574;

// All members are byte arrays, so the alignment is 1 and no padding falls between sections. At
// about 4.8 MB an instance is too big for many thread stacks.
struct p2_com_configuration_1_0 {
  uint8_t sysParams[P2_CFG_SYSPARAMS_BLOCK];
  uint8_t snmp[P2_CFG_SNMP_BLOCK];
  uint8_t levels[17][sizeof(p2_com_level_data)];
  uint8_t components[64][sizeof(p2_com_component_data)];
  uint8_t categories[1024][sizeof(p2_category_data)];
  // Source id 3 starts at 41078 + 2 * 86 = 41250. Id 0 has no slot, and an id above 4800 would
  // land in the destinations.
  uint8_t sources[4800][sizeof(p2_com_source_data)];
  uint8_t destinations[4800][sizeof(p2_com_destination_data)];
  uint8_t reentries[256][sizeof(p2_com_reentry_data)];
  uint8_t tielines[256][sizeof(p2_tieline_data)];
  uint8_t tielineSources[1024][sizeof(p2_tieline_source_data)];
  uint8_t syncRefs[4800][sizeof(p2_com_sync_reference_def_data)];
  uint8_t blocks[4800][sizeof(p2_blocking_data)];
  uint8_t salvoGroups[256][sizeof(p2_salvo_group_data)];
  uint8_t salvoEntries[4800][sizeof(p2_com_salvo_entry_data)];
  uint8_t levelLists[256][sizeof(p2_com_level_list_data)];
  // 256 slots of 1574 bytes take 402944, which puts the next section at 1345270 + 402944 =
  // 1748214.
  uint8_t dataKeyLists[256][P2_CFG_DATAKEY_SLOT];
  uint8_t salvoKeyLists[256][sizeof(p2_salvo_key_list_data)];
  uint8_t featureKeyLists[256][sizeof(p2_feature_key_list_data)];
  uint8_t salvoIncLists[256][sizeof(p2_salvo_inc_list_data)];
  uint8_t srcIncLists[256][sizeof(p2_com_source_inc_list_data)];
  uint8_t destIncLists[256][sizeof(p2_com_dest_inc_list_data)];
  uint8_t softSources[192][sizeof(p2_com_softsource_data)];
  uint8_t softDests[192][sizeof(p2_softdest_data)];
  uint8_t softFeatures[32][sizeof(p2_softfeature_data)];
  uint8_t panels[256][sizeof(p2_com_panel_data)];
  // Counts towards the total: 4825654 + 16 = 4825670.
  uint8_t spare[16];
};

static_assert(sizeof(p2_com_configuration_1_0) == 4825670);
static_assert(offsetof(p2_com_configuration_1_0, snmp) == 263);
// The first offset that fails points at the section just before it: if components moves while
// levels holds, a level slot is no longer (6134 - 609) / 17 = 325 bytes.
static_assert(offsetof(p2_com_configuration_1_0, levels) == 609);
static_assert(offsetof(p2_com_configuration_1_0, components) == 6134);
static_assert(offsetof(p2_com_configuration_1_0, categories) == 30838);
static_assert(offsetof(p2_com_configuration_1_0, sources) == 41078);
static_assert(offsetof(p2_com_configuration_1_0, destinations) == 453878);
static_assert(offsetof(p2_com_configuration_1_0, reentries) == 885878);
static_assert(offsetof(p2_com_configuration_1_0, tielines) == 900726);
static_assert(offsetof(p2_com_configuration_1_0, tielineSources) == 915574);
static_assert(offsetof(p2_com_configuration_1_0, syncRefs) == 925814);
static_assert(offsetof(p2_com_configuration_1_0, blocks) == 1098614);
static_assert(offsetof(p2_com_configuration_1_0, salvoGroups) == 1127414);
static_assert(offsetof(p2_com_configuration_1_0, salvoEntries) == 1140214);
static_assert(offsetof(p2_com_configuration_1_0, levelLists) == 1332214);
static_assert(offsetof(p2_com_configuration_1_0, dataKeyLists) == 1345270);
static_assert(offsetof(p2_com_configuration_1_0, salvoKeyLists) == 1748214);
static_assert(offsetof(p2_com_configuration_1_0, featureKeyLists) == 1856246);
static_assert(offsetof(p2_com_configuration_1_0, salvoIncLists) == 2160886);
static_assert(offsetof(p2_com_configuration_1_0, srcIncLists) == 2235638);
static_assert(offsetof(p2_com_configuration_1_0, destIncLists) == 3473142);
static_assert(offsetof(p2_com_configuration_1_0, softSources) == 4710646);
static_assert(offsetof(p2_com_configuration_1_0, softDests) == 4718326);
static_assert(offsetof(p2_com_configuration_1_0, softFeatures) == 4719862);
static_assert(offsetof(p2_com_configuration_1_0, panels) == 4720182);
static_assert(offsetof(p2_com_configuration_1_0, spare) == 4825654);
