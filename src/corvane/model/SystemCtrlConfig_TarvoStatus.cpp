// Collection and routing status messages of the small-scale models: 8 levels,
// entries without numbers, short panel status, salvo entries without their
// group, no reentries and no panel message.
#include "corvane/model/SystemCtrlConfig_Tarvo.h"

namespace {
// The handlers below hold no logic of their own: each hands its message to a shared base routine
// together with this table, so the variant's differences are data. Compared with the V1 table, it
// has 8 levels instead of 16, reentry form 0 instead of 1, and does not take the salvo group.
// Melko inherits the salvo entry handler and the four routing status handlers, so a change here
// reaches that model too.
constexpr CfgStatusLayout kTarvoStatusLayout{
    .levels = 8,
    .levelRecordForm = false,
    .srcNumbered = false,
    .destNumbered = false,
    .destNumberTaken = false,
    .reentryForm = 0,
    .panelStatusFull = false,
    .salvoGroupTaken = false,
    .allDestSetsFetchState = false,
};
}  // namespace

void CSystemCtrlConfig_Tarvo::HandlePresentLevelCollection(protocol2_com_level_collection* body) {
  CollectLevels(body, kTarvoStatusLayout);
}
// count and lastId are references handed straight through, so the caller sees whatever the
// collector leaves in them.
void CSystemCtrlConfig_Tarvo::HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count,
                                                            int& lastId) {
  CollectSources(body, kTarvoStatusLayout, count, lastId);
}
void CSystemCtrlConfig_Tarvo::HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count,
                                                          int& lastId) {
  CollectDestinations(body, kTarvoStatusLayout, count, lastId);
}
// Uses the short status form; Melko overrides this handler because its table asks for full panel
// status records.
void CSystemCtrlConfig_Tarvo::HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body,
                                                                 int& count, int& lastId) {
  CollectPanelStatus(body, kTarvoStatusLayout, count, lastId);
}
// groupId is passed on by reference, although this table has salvoGroupTaken off.
void CSystemCtrlConfig_Tarvo::HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection* body, int& count,
                                                        int& lastId, int& groupId) {
  CollectSalvoEntries(body, kTarvoStatusLayout, count, lastId, groupId);
}
void CSystemCtrlConfig_Tarvo::HandleAllDstSrcStatusPresent(protocol2_com_data* body) {
  ApplyAllDstSrcStatus(body, kTarvoStatusLayout);
}
void CSystemCtrlConfig_Tarvo::HandleAllDestStatusPresent(p2_com_all_dest_status_data* body) {
  ApplyAllDestStatus(body, kTarvoStatusLayout);
}
void CSystemCtrlConfig_Tarvo::HandleDstSrcStatusPresent(p2_com_present_dst_src_status* body) {
  ApplyDstSrcStatus(body, kTarvoStatusLayout);
}
void CSystemCtrlConfig_Tarvo::HandleDestStatusPresent(p2_com_present_dest_status_data* body) {
  ApplyDestStatus(body, kTarvoStatusLayout);
}
