#pragma once
// What one UI class of the audio routing system answers as plain data: its
// tree keys and images, save types, words and event codes, the group keys it
// refuses and its settings-file names.
#include <cstdint>
#include <vector>

struct OrvikUiTable {
  const char* className;  // the name exception reports carry
  int itemImage;
  int parentImage;
  const char* parentName;
  uint32_t parentKey;
  uint32_t itemKey;
  bool insertChildItems;
  bool redundantControllers;
  bool openConsole;
  int singleSaveType;
  int multiSaveType;  // -1: no save of several devices
  const char* alarmTypeName;
  const char* kindWord;  // of the connect and disconnect texts; null: none
  int discoveryEvent;    // 0: none
  // Low 16 bits of the group keys the class's devices never sit under.
  std::vector<uint16_t> refusedGroups;
  bool singleFileByAddress;  // "Save_<address>_<type name>"; else empty
  const char* multiFileName;
};
