/*
 * Defines the columns of the shared revert list and fills it from one mixed array of download
 * records, which the two passes of FillList split by pair member.
 */
#include "vorlign/maintenance/ui/DlgRevertDownload.h"

namespace VkSetting {

CDlgRevertDownload::CDlgRevertDownload(QWidget* parent)
    : CDlgRevertBase(IDD, "Revert Download",
                     "You have downloaded the following files for this device. Please select which you want to "
                     "revert:",
                     IDC_LIST, IDC_REVERT, IDC_CANCEL, "A version to download has not been selected.", parent) {
  setObjectName("DlgRevertDownload");
}

std::vector<CDlgRevertBase::Column> CDlgRevertDownload::Columns() const {
  return {{"Status", 100, kStatus},        {"Additioanl Type", 150, kAdditionalType},
          {"File Version", 100, kVersion}, {"Current Version", 100, kCurrentVersion},
          {"KBN File Path", 250, kPath},   {"Download Date", 150, kDate}};
}

// Only isActive == 1 counts as active; 0 or any other value falls to the second pass, so the
// active member's rows come first.
void CDlgRevertDownload::FillList() {
  for (const auto& r : records_)
    if (r.isActive == 1) AddRow(active_, "Active", r.imageType, r.version, r.path, r.date);
  // With no standby member, its records are left out of the list.
  if (!standby_) return;
  for (const auto& r : records_)
    if (r.isActive != 1) AddRow(standby_, "Standby", r.imageType, r.version, r.path, r.date);
}

}  // namespace VkSetting
