#pragma once
// The catalogue of event codes: for each code a printf-style message format
// ("%s" and "%d" filled in the order written) and a description naming what
// goes in each placeholder. Read-only, read from any thread without locks.
#include <array>
#include <cstdint>
#include <string_view>

using VK_SYSTEM_ALARM_ID = int32_t;

struct EVENT_MESSAGE_ITEM {
  VK_SYSTEM_ALARM_ID code;
  std::string_view format;
  std::string_view description;
};

// Ascending codes, each once, no terminator record.
extern const std::array<EVENT_MESSAGE_ITEM, 120> EventMessageTable;

// Index of the code's record (linear search from the first); -1 when absent.
int FindEventMessageIndex(VK_SYSTEM_ALARM_ID code);
// The code's format or description; empty when the code is not in the table.
std::string_view GetEventMessageFormat(VK_SYSTEM_ALARM_ID code);
std::string_view GetEventMessageDescription(VK_SYSTEM_ALARM_ID code);
