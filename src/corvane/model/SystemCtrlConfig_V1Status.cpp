// Collection and routing status messages of the first version: 16 levels,
// entries without numbers, short panel status, 353-byte panel messages.
#include "corvane/model/SystemCtrlConfig_V1.h"

namespace {
// This table is the whole difference between V1 and the other models in these handlers; the
// parsing is in the shared collectors and status routines. Entries carry no source or destination
// numbers, in line with the V1 file forms. Levels must agree with the 16 set as maxLevelCount_ in
// the constructor, since the two are separate constants and nothing ties them together.
constexpr CfgStatusLayout kV1StatusLayout{
    .levels = 16,
    .levelRecordForm = false,
    .srcNumbered = false,
    .destNumbered = false,
    .destNumberTaken = false,
    .reentryForm = 1,
    .panelStatusFull = false,
    .salvoGroupTaken = true,
    .allDestSetsFetchState = false,
};
}  // namespace

void CSystemCtrlConfig_V1::HandlePresentLevelCollection(protocol2_com_level_collection* body) {
  CollectLevels(body, kV1StatusLayout);
}
// The caller owns count and lastId; they travel by reference, so the collector can change them in
// place.
void CSystemCtrlConfig_V1::HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count,
                                                         int& lastId) {
  CollectSources(body, kV1StatusLayout, count, lastId);
}
void CSystemCtrlConfig_V1::HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count,
                                                       int& lastId) {
  CollectDestinations(body, kV1StatusLayout, count, lastId);
}
// Reentries use form 1 here, and this collector takes a count but no last id.
void CSystemCtrlConfig_V1::HandlePresentReentryCollection(protocol2_com_reentry_collection* body, int& count) {
  CollectReentries(body, kV1StatusLayout, count);
}
void CSystemCtrlConfig_V1::HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body, int& count,
                                                              int& lastId) {
  CollectPanelStatus(body, kV1StatusLayout, count, lastId);
}
// With salvoGroupTaken on, unlike in the small-scale table, groupId matters to the collector as
// well as count and lastId.
void CSystemCtrlConfig_V1::HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection* body, int& count,
                                                     int& lastId, int& groupId) {
  CollectSalvoEntries(body, kV1StatusLayout, count, lastId, groupId);
}
void CSystemCtrlConfig_V1::HandleAllDstSrcStatusPresent(protocol2_com_data* body) {
  ApplyAllDstSrcStatus(body, kV1StatusLayout);
}
void CSystemCtrlConfig_V1::HandleAllDestStatusPresent(p2_com_all_dest_status_data* body) {
  ApplyAllDestStatus(body, kV1StatusLayout);
}
void CSystemCtrlConfig_V1::HandleDstSrcStatusPresent(p2_com_present_dst_src_status* body) {
  ApplyDstSrcStatus(body, kV1StatusLayout);
}
void CSystemCtrlConfig_V1::HandleDestStatusPresent(p2_com_present_dest_status_data* body) {
  ApplyDestStatus(body, kV1StatusLayout);
}
// Unlike the handlers above, this one builds an outgoing payload and does not use the layout
// table; the variant's own part is the last argument.
void CSystemCtrlConfig_V1::AssemblePanelMsg(int32_t operation, OnlineUpdatePanelItemData* item,
                                            protocol2_message* message) {
  AssemblePanelPayload(operation, item, message, 17);
}
