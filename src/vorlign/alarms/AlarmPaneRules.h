#pragma once
// The alarm pane's rules that need no window: which types a filter shows,
// how a duration reads, the texts of the download notice and the events of
// the on/off device notices.
#include <cstdint>
#include <string>

namespace VkAlarm {

// Filter 1 major and minor, 2 major, 3 minor, 4 events; 0 and any other
// value everything.
bool IsShownByFilter(int filter, int32_t alarmType);

// "1Days 2h 05m", "0h 45m": whole days (when any), hours and minutes of a
// span of seconds, each rounded by half a second.
std::string FormatDuration(int64_t seconds);

// The status text of an FPGA download notice (low 16 bits of the notice):
// "Finished" for 0, the failure texts for 2000, 2001 and 0xFFFF, else empty.
std::string FpgaDownloadStatusText(uint16_t status);

// A board's download notice format with its last "%s" replaced by the status
// text; the rest of the format is kept as it stands (it may hold a device's
// own text), and a format without "%s" gets nothing.
std::string FillDownloadNotice(const std::string& format, const std::string& status);

// The event of an on/off notice: message number, code when the flag is
// set, code when it is clear.
struct FlagEventRow {
  uint32_t msg;
  int32_t onCode;
  int32_t offCode;
};
// The row of the message; null when the message is no flag notice.
const FlagEventRow* FindFlagEvent(uint32_t msg);

}  // namespace VkAlarm
