// Collections of the Melko model: 8 levels in the second version's record
// forms (destinations without their number) and whole panel status records;
// salvo entries and status messages are the small-scale ones.
#include "corvane/model/SystemCtrlConfig_Melko.h"

namespace {
constexpr CfgStatusLayout kLayout{
    .levels = 8,
    .levelRecordForm = true,
    .srcNumbered = true,
    .destNumbered = true,
    .destNumberTaken = false,
    .reentryForm = 0,
    .panelStatusFull = true,
    .salvoGroupTaken = false,
    .allDestSetsFetchState = false,
};
}  // namespace

void CSystemCtrlConfig_Melko::HandlePresentLevelCollection(protocol2_com_level_collection* body) {
  CollectLevels(body, kLayout);
}
void CSystemCtrlConfig_Melko::HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count,
                                                            int& lastId) {
  CollectSources(body, kLayout, count, lastId);
}
void CSystemCtrlConfig_Melko::HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count,
                                                          int& lastId) {
  CollectDestinations(body, kLayout, count, lastId);
}
void CSystemCtrlConfig_Melko::HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body,
                                                                 int& count, int& lastId) {
  CollectPanelStatus(body, kLayout, count, lastId);
}
