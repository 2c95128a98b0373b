// What the configuration model reaches of the pair and of each system
// controller: the pair's record maps and a controller's status queues and
// fetch words.
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

// --- the pair ---------------------------------------------------------------------------------

CMapIdToPtr<p2_com_level_data>& CVkHASystemcontroller::ConfigLevelMap() { return levelMap_; }
// Like its neighbours, hands out the pair's own map by reference: changes made through it are
// changes to the pair, no lock is taken here, and the reference must not outlive the pair.
CMapIdToPtr<p2_com_destination_data>& CVkHASystemcontroller::ConfigDestinationMap() { return destinationMap_; }
CMapIdToPtr<p2_com_source_data>& CVkHASystemcontroller::ConfigSourceMap() { return sourceMap_; }
CMapIdToPtr<ComDstStatus>& CVkHASystemcontroller::ConfigDestStatusMap() { return destStatusMap_; }
CMapIdToPtr<p2_salvo_group_data>& CVkHASystemcontroller::ConfigSalvoGroupMap() { return salvoGroupMap_; }
CMapIdToPtr<p2_com_salvo_entry_data>& CVkHASystemcontroller::ConfigSalvoEntryMap() { return salvoEntryMap_; }
CMapIdToPtr<p2_com_present_panel_status_data>& CVkHASystemcontroller::ConfigPanelStatusMap() { return panelStatusMap_; }

// --- a system controller --------------------------------------------------------------------------

CPendingStatusQueue<p2_com_present_dst_src_status>& CVkSystemController::PendingDstSrcStatus() {
  return pendingDstSrcStatus_;
}
// The queue itself, not a copy, so whatever the model adds or takes out is seen by this controller
// too.
CPendingStatusQueue<p2_com_present_dest_status_data>& CVkSystemController::PendingDestStatus() {
  return pendingDestStatus_;
}
// Read with an atomic load, so the flag can be polled while another thread sets it.
int CVkSystemController::GetInitialStatusFlag() const { return allDestStatusReceived_.load(); }
void CVkSystemController::SetInitialStatusFlag(int value) { allDestStatusReceived_ = value; }
// Overwrites the state without checking the one before.
void CVkSystemController::SetFetchState(int state) { fetchState_ = state; }
// A plain pointer that shares no ownership: the caller must neither delete it nor keep it beyond
// the controller's life.
CVkSystemController* CVkSystemController::GetStatusDeviceObject() { return this; }
