/*
 * Builds ready-filled change items whose field values are mostly distinct, so that a swapped,
 * shifted or cut field shows in an expected payload or text. Each builder gets an item with the
 * caller's operation and a fixed id from Made, fills in its new values and hands ownership to the
 * caller. None of them writes old values or change marks, so a test of an Updated item sets those
 * itself.
 */
#pragma once
// Items of the list, key-list, panel, salvo and system-parameter classes
// filled with known values, for the payload, text and network tests.
#include <memory>
#include <string>

#include "OnlineUpdateTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateDesIncListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSvgItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"

namespace outest {

// Longer than the 32 bytes a level list message gives its name (offsets 2 to 33), so it can
// exercise the cut.
inline constexpr const char* kLongName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // 36 characters

inline std::unique_ptr<COnlineUpdateBlockItem> Block(int32_t op) {
  auto i = Made<COnlineUpdateBlockItem>(op, 0x11);
  // The two bytes of each id differ, so a wrong byte order is visible.
  i->newValues.srcId = 0x0203;
  i->newValues.destId = 0x0405;
  i->srcName = "CAM1";
  i->destName = "MON1";
  return i;
}

inline std::unique_ptr<COnlineUpdateSvgItem> SalvoGroup(int32_t op, const std::string& name = "Group three") {
  auto i = Made<COnlineUpdateSvgItem>(op, 3);
  i->newValues.name = name;
  i->newValues.nickName = "G3";
  i->newValues.engName = "GRP3";
  return i;
}

// The entry names group 5 while SalvoGroup builds id 3; a test that wants the entry below that
// group must set salvoGroupId to 3 before queueing.
inline std::unique_ptr<COnlineUpdateSvEntryItem> SalvoEntry(int32_t op) {
  auto i = Made<COnlineUpdateSvEntryItem>(op, 0x0101);
  i->salvoGroupId = 5;
  i->salvoGroupName = "Evening";
  i->newValues.destId = 0x0203;
  // Runs from 0x0300 to 0x0310, so a level written to the wrong slot stands out.
  for (size_t l = 0; l < 17; ++l) i->newValues.levels[l] = static_cast<int32_t>(0x0300 + l);
  return i;
}

// T must be named by the caller, as no argument reveals it. Members are zero-based indexes within
// T's array: {0, 2} marks the first and third.
template <class T>
std::unique_ptr<T> List(int32_t op, int32_t id, const std::string& name, std::initializer_list<size_t> members) {
  auto i = Made<T>(op, id);
  i->newValues.name = name;
  for (size_t m : members) i->newValues.members[m] = 1;
  return i;
}

inline std::unique_ptr<COnlineUpdateDKListItem> DataKeys(int32_t op) {
  auto i = Made<COnlineUpdateDKListItem>(op, 9);
  auto& v = i->newValues;
  v.name = "Keys";
  v.panelType = 7;
  v.panelTypeName = "TX-48";
  v.keyType[0] = 1;
  v.value1[0] = 0x0102;
  v.value2[0] = 0x0304;
  v.keyType[191] = 8;  // key 192, the last one carried
  v.value1[191] = 5;
  v.value2[191] = 6;
  v.keyType[199] = 2;  // key 200 stays home
  v.value1[199] = 9;
  return i;
}

inline std::unique_ptr<COnlineUpdateSKListItem> SalvoKeys(int32_t op) {
  auto i = Made<COnlineUpdateSKListItem>(op, 6);
  auto& v = i->newValues;
  v.name = "SK";
  v.panelType = 9;
  v.panelTypeName = "TX-72";
  v.salvoGroup[0] = 3;
  // Needs both bytes: kept in one, it would read as 2.
  v.salvoGroup[191] = 0x0102;
  v.salvoGroup[300] = 7;  // beyond the record's keys
  return i;
}

inline std::unique_ptr<COnlineUpdatePanelItem> Panel(int32_t op) {
  auto i = Made<COnlineUpdatePanelItem>(op, 12);
  auto& v = i->newValues;
  v.name = "Desk 1";
  v.panelType = 7;
  v.panelTypeName = "TX-48";
  // All 17 bytes count; the non-zero last one reveals a shortened copy.
  v.address = {0x00, 10, 1, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x44};
  v.requesterCode = 0x0101;
  v.lockPriority = 2;
  v.statusLevel = 3;
  v.statusMethod = 1;
  // The ids from here to defaultDest run from 4 to 11, so two exchanged fields cannot go
  // unnoticed.
  v.levelList = 4;
  v.srcIncList = 5;
  v.destIncList = 6;
  v.featureKeyList = 7;
  v.salvoIncList = 8;
  v.dataKeyList = 9;
  v.salvoKeyList = 10;
  v.defaultDest = 11;
  v.description = "Studio desk";
  v.displayType1 = 2;
  v.displayType2 = 3;
  v.justification1 = 1;
  v.justification2 = 3;
  v.dest1 = 12;
  v.dest2 = 13;
  v.level1 = 14;
  v.level2 = 15;
  v.customMsg1 = "Hello";
  v.customMsg2 = "World";
  return i;
}

}  // namespace outest
