/*
 * Builds the report rows of the restore selections from the prepared SelectionRow and
 * SelectionMatch data. AddSelectionRecords turns each row into a top record, and for frames and
 * boxes hangs the matches below it as children. The records keep plain pointers to the saved
 * settings without owning them, so the loaded settings must outlive the report's rows.
 */
#include "vorlign/maintenance/ui/SettingSelectionRecords.h"

#include "vkdialog/MessageRecordItemCheck.h"
#include "vkdialog/ReportControl.h"

namespace VkSetting {

namespace settingselectionrecords {

void AddText(vkreport::ReportRecord& record, const std::string& text) {
  auto item = std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(text));
  item->SetEditable(false);
  record.AddItem(std::move(item));
}

void Red(bool matched, vkreport::ReportItemMetrics& metrics) {
  // A matched row keeps the background that the metrics already carry.
  if (!matched) metrics.backColor = RGB(255, 0, 0);
}

}  // namespace settingselectionrecords

using namespace settingselectionrecords;

CVkBoardSettingRecord::CVkBoardSettingRecord(const CVkFrameSetting* frame, const CVkBoardSetting* board,
                                             const std::string& label)
    : frame_(frame), board_(board) {
  // The check box must stay the first item: IsChecked and SetChecked look for it at index 0.
  AddItem(std::make_unique<CMessageRecordItemCheck>(false));
  AddText(*this, label);
}

// A record without items counts as not checked.
bool CVkBoardSettingRecord::IsChecked() const { return GetItem(0) != nullptr && GetItem(0)->IsChecked(); }

void CVkBoardSettingRecord::SetChecked(bool checked) {
  if (auto* item = GetItem(0)) item->SetChecked(checked);
}

CVkSelectionRecord::CVkSelectionRecord(CVkDevicePtr device, const std::string& destination, const std::string& source)
    : device_(std::move(device)) {
  AddText(*this, destination);
  AddText(*this, source);
}

// The second text stays empty because what the file holds is shown by the child rows, one for each
// match.
CVkFrameSettingRecord::CVkFrameSettingRecord(const SelectionRow& row)
    : CVkSelectionRecord(row.device, row.destination, ""), frame_(row.frame) {}

CVkMatchSettingRecord::CVkMatchSettingRecord(const SelectionMatch& match)
    : CVkSelectionRecord(match.device, match.destination, match.source), board_(match.board), matched_(match.matched) {}

// The draw arguments are not looked at, so the colour does not depend on which item of the row is
// drawn.
void CVkMatchSettingRecord::GetItemMetrics(const vkreport::ReportDrawArgs&, vkreport::ReportItemMetrics& metrics) {
  Red(matched_, metrics);
}

CVkDorrinMatchSettingRecord::CVkDorrinMatchSettingRecord(const SelectionMatch& match)
    : CVkSelectionRecord(match.device, match.destination, match.source), box_(match.box), matched_(match.matched) {}

void CVkDorrinMatchSettingRecord::GetItemMetrics(const vkreport::ReportDrawArgs&,
                                                 vkreport::ReportItemMetrics& metrics) {
  Red(matched_, metrics);
}

void AddSelectionRecords(vkreport::ReportControl& report, const std::vector<SelectionRow>& rows) {
  for (const auto& row : rows) {
    switch (row.kind) {
      case SelectionRow::Kind::Frame: {
        // The report takes over the record; the returned pointer is used to add the children and
        // then to open the row.
        auto* top = report.AddRecord(std::make_unique<CVkFrameSettingRecord>(row));
        for (const auto& match : row.children) top->AddChild(std::make_unique<CVkMatchSettingRecord>(match));
        top->SetExpanded(true);
        break;
      }
      case SelectionRow::Kind::Box: {
        auto* top = report.AddRecord(std::make_unique<CVkDorrinSettingRecord>(row));
        for (const auto& match : row.children) top->AddChild(std::make_unique<CVkDorrinMatchSettingRecord>(match));
        top->SetExpanded(true);
        break;
      }
      case SelectionRow::Kind::Controller:
        // A controller has no children: its own row carries both the destination and the source
        // text.
        report.AddRecord(std::make_unique<CVkSysCtrlSettingRecord>(row));
        break;
    }
  }
}

}  // namespace VkSetting
