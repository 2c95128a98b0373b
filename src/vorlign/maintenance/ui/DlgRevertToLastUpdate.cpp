/*
 * Defines the columns of the shared revert list and fills it from two record arrays, one for each
 * pair member, so no sorting by member is needed here.
 */
#include "vorlign/maintenance/ui/DlgRevertToLastUpdate.h"

namespace VkSetting {

CDlgRevertToLastUpdate::CDlgRevertToLastUpdate(QWidget* parent)
    : CDlgRevertBase(IDD, "Revert to Last Update", "Last Update Information: ", IDC_LIST, IDC_REVERT, IDC_CANCEL,
                     "An item to download has not been selected.", parent) {
  setObjectName("DlgRevertToLastUpdate");
}

std::vector<CDlgRevertBase::Column> CDlgRevertToLastUpdate::Columns() const {
  return {{"Date", 150, kDate},     {"Status", 150, kStatus},          {"Additional Type", 150, kAdditionalType},
          {"KBN File", 120, kPath}, {"Update Version", 100, kVersion}, {"Current Version", 100, kCurrentVersion}};
}

void CDlgRevertToLastUpdate::FillList() {
  for (const auto& r : activeRecords_) AddRow(active_, "Active", r.imageType, r.version, r.path, r.date);
  // The standby records are listed only if there is a standby member to revert; otherwise they are
  // ignored.
  if (!standby_) return;
  for (const auto& r : standbyRecords_) AddRow(standby_, "Standby", r.imageType, r.version, r.path, r.date);
}

}  // namespace VkSetting
