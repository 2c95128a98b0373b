// Collection and routing status messages of the second version (the third
// inherits them): 17 levels, numbered entries, whole panel status records,
// 393-byte panel messages.
#include "corvane/model/SystemCtrlConfig_V2.h"

namespace {
// This table is what sets the second version apart in the collection and status handlers: each of
// them hands its message and this table to a routine inherited from the base class, which does the
// work. A change to a value here therefore reaches every handler that passes the table.
// AssemblePanelMsg is the exception and passes a size instead.
constexpr CfgStatusLayout kV2StatusLayout{
    .levels = 17,
    .levelRecordForm = true,
    .srcNumbered = true,
    .destNumbered = true,
    .destNumberTaken = true,
    .reentryForm = 2,
    .panelStatusFull = true,
    .salvoGroupTaken = true,
    .allDestSetsFetchState = true,
};
}  // namespace

// Like the handlers after it, this one passes the body on exactly as received, null included, and
// adds no test of its own. A check added here would cover this one message and not the others.
void CSystemCtrlConfig_V2::HandlePresentLevelCollection(protocol2_com_level_collection* body) {
  CollectLevels(body, kV2StatusLayout);
}
void CSystemCtrlConfig_V2::HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count,
                                                         int& lastId) {
  CollectSources(body, kV2StatusLayout, count, lastId);
}
void CSystemCtrlConfig_V2::HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count,
                                                       int& lastId) {
  CollectDestinations(body, kV2StatusLayout, count, lastId);
}
void CSystemCtrlConfig_V2::HandlePresentReentryCollection(protocol2_com_reentry_collection* body, int& count) {
  CollectReentries(body, kV2StatusLayout, count);
}
void CSystemCtrlConfig_V2::HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body, int& count,
                                                              int& lastId) {
  CollectPanelStatus(body, kV2StatusLayout, count, lastId);
}
void CSystemCtrlConfig_V2::HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection* body, int& count,
                                                     int& lastId, int& groupId) {
  CollectSalvoEntries(body, kV2StatusLayout, count, lastId, groupId);
}
void CSystemCtrlConfig_V2::HandleAllDstSrcStatusPresent(protocol2_com_data* body) {
  ApplyAllDstSrcStatus(body, kV2StatusLayout);
}
void CSystemCtrlConfig_V2::HandleAllDestStatusPresent(p2_com_all_dest_status_data* body) {
  ApplyAllDestStatus(body, kV2StatusLayout);
}
void CSystemCtrlConfig_V2::HandleDstSrcStatusPresent(p2_com_present_dst_src_status* body) {
  ApplyDstSrcStatus(body, kV2StatusLayout);
}
void CSystemCtrlConfig_V2::HandleDestStatusPresent(p2_com_present_dest_status_data* body) {
  ApplyDestStatus(body, kV2StatusLayout);
}
void CSystemCtrlConfig_V2::AssemblePanelMsg(int32_t operation, OnlineUpdatePanelItemData* item,
                                            protocol2_message* message) {
  // The last argument is the size of the whole network record: address, mask and gateway fields
  // plus the two trailing numbers. Since it is taken with sizeof, the message follows the record
  // if its layout changes.
  AssemblePanelPayload(operation, item, message, sizeof(p2_network_info));
}
