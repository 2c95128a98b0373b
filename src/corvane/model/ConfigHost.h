#pragma once
// What the configuration model uses of the devices that own and feed it. The
// model is a library of its own that the devices link, so it reaches them
// only through these interfaces: the redundant pair implements the host (its
// record maps), each system controller the status device (its status queues
// and fetch words).
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "vkshared/MapIdToPtr.h"

class CVkSystemController;

// The id-keyed record maps the model fills from collection and status
// messages and the status dialogs read.
class IConfigControllerHost {
 public:
  virtual CMapIdToPtr<p2_com_level_data>& ConfigLevelMap() = 0;
  virtual CMapIdToPtr<p2_com_destination_data>& ConfigDestinationMap() = 0;
  virtual CMapIdToPtr<p2_com_source_data>& ConfigSourceMap() = 0;
  virtual CMapIdToPtr<ComDstStatus>& ConfigDestStatusMap() = 0;
  virtual CMapIdToPtr<p2_salvo_group_data>& ConfigSalvoGroupMap() = 0;
  virtual CMapIdToPtr<p2_com_salvo_entry_data>& ConfigSalvoEntryMap() = 0;
  virtual CMapIdToPtr<p2_com_present_panel_status_data>& ConfigPanelStatusMap() = 0;

 protected:
  ~IConfigControllerHost() = default;
};

// The system controller that delivered a status message.
class IConfigStatusDevice {
 public:
  // Single status updates held back until the first full destination status.
  virtual CPendingStatusQueue<p2_com_present_dst_src_status>& PendingDstSrcStatus() = 0;
  virtual CPendingStatusQueue<p2_com_present_dest_status_data>& PendingDestStatus() = 0;
  // 1 once the first full destination status has been applied; the device
  // clears it when it resets its status.
  virtual int GetInitialStatusFlag() const = 0;
  virtual void SetInitialStatusFlag(int value) = 0;
  // The state word of the device's configuration and status fetch.
  virtual void SetFetchState(int state) = 0;
  // The device itself, for readers the program installs (opaque here).
  virtual CVkSystemController* GetStatusDeviceObject() = 0;

 protected:
  ~IConfigStatusDevice() = default;
};

// Where the model's log lines go. The program installs its log once
// (CSCCommonCfg::SetLog); without one they go to standard error.
class IConfigLog {
 public:
  virtual void ConfigLog(const char* line) = 0;

 protected:
  ~IConfigLog() = default;
};
