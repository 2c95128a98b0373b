#pragma once
// The rows of the restore selections: a saved board to pick, and a device
// set against what the file holds for it (unmatched rows on red).
#include <string>

#include "vkdialog/ReportRecord.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/RestoreSelection.h"

namespace VkSetting {

// A saved board: its check box and its label.
class CVkBoardSettingRecord : public vkreport::ReportRecord {
 public:
  CVkBoardSettingRecord(const CVkFrameSetting* frame, const CVkBoardSetting* board, const std::string& label);
  const CVkFrameSetting* GetFrameSetting() const { return frame_; }
  const CVkBoardSetting* GetBoardSetting() const { return board_; }
  bool IsChecked() const;
  void SetChecked(bool checked);

 private:
  const CVkFrameSetting* frame_;
  const CVkBoardSetting* board_;
};

// Two text items: what is there and what the file holds.
class CVkSelectionRecord : public vkreport::ReportRecord {
 public:
  CVkSelectionRecord(CVkDevicePtr device, const std::string& destination, const std::string& source);
  CVkDevicePtr GetDevice() const { return device_; }

 private:
  CVkDevicePtr device_;
};

class CVkFrameSettingRecord : public CVkSelectionRecord {
 public:
  CVkFrameSettingRecord(const SelectionRow& row);
  const CVkFrameSetting* GetFrameSetting() const { return frame_; }

 private:
  const CVkFrameSetting* frame_;
};

class CVkMatchSettingRecord : public CVkSelectionRecord {
 public:
  explicit CVkMatchSettingRecord(const SelectionMatch& match);
  const CVkBoardSetting* GetBoardSetting() const { return board_; }
  bool IsMatched() const { return matched_; }
  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  const CVkBoardSetting* board_;
  bool matched_;
};

class CVkDorrinSettingRecord : public CVkSelectionRecord {
 public:
  explicit CVkDorrinSettingRecord(const SelectionRow& row) : CVkSelectionRecord(row.device, row.destination, "") {}
};

class CVkDorrinMatchSettingRecord : public CVkSelectionRecord {
 public:
  explicit CVkDorrinMatchSettingRecord(const SelectionMatch& match);
  const CVkBfsSetting* GetBfsSetting() const { return box_; }
  bool IsMatched() const { return matched_; }
  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  const CVkBfsSetting* box_;
  bool matched_;
};

class CVkSysCtrlSettingRecord : public CVkSelectionRecord {
 public:
  explicit CVkSysCtrlSettingRecord(const SelectionRow& row)
      : CVkSelectionRecord(row.device, row.destination, row.source) {}
};

// Adds the rows under the report (frames with their cards, boxes with their
// match, controllers) and opens them.
void AddSelectionRecords(vkreport::ReportControl& report, const std::vector<SelectionRow>& rows);

}  // namespace VkSetting
