#pragma once
// What the device base asks of the subsystems around it: description panes,
// the alarm pane's window, the registry's type descriptions and ping thread,
// the firmware dialogs, flash replies, rediscovery, configuration text files,
// and the parameter contents, alarm definitions and device view pane of the
// Wen devices. The program installs its implementation at start-up
// (InstallProgramHooks); until then a headless default answers (panes from
// the description files and alarm definitions from the alarm manager, as
// every implementation should, no window, the type texts, no ping thread to
// stop, dialogs cancelled, replies dropped, the program's P2 discovery, text
// files refused). Implementations derive from the headless default.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "vorlign/devices/DownloadRecords.h"

namespace VkBDXData {
class CVkBDXPane;
}
namespace VkAlarm {
class CVkBoardBDXAlarm;
}
class CVkDevice;
class CVkP2Device;
class CVkSystemController;
class CSCCommonCfg;
struct P2MessageHeader;

// One parameter content of a description pane, as the Wen devices read it.
struct BDXContentInfo {
  int32_t index = -1;  // position in the pane's content list
  int32_t kind = 0;    // 1 numeric control parameter (sent bare), 2 switch
  std::string wenName;
  std::string label;
  std::string defaultValue;
  bool local = false;   // a LOCAL parameter, never sent to the device
  bool secret = false;  // shown in a password box: its value is never logged
};

// What reading a configuration text file did.
struct ConfigTextImport {
  bool applied = false;
  std::string error;              // why nothing was applied
  std::vector<int> skippedLines;  // records not imported or cut, by line, each logged
  int stopLine = 0;               // where reading stopped with text still to come (0: none)
  bool byteOrderMark = false;     // ... at line 1, which began with a UTF-8 byte-order mark
};

class IDeviceServices {
 public:
  virtual ~IDeviceServices() = default;

  // Description panes: a new, empty pane of the BDX type.
  virtual std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) = 0;
  // Fills the pane from the file (cached by file); false when it cannot be loaded.
  virtual bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane) = 0;
  // The pane's menu-pane flag, kept for the device's child frame.
  virtual uint32_t GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane) = 0;
  virtual void SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, uint32_t flag) = 0;

  // Parameter contents of a pane (the Wen devices).
  // False when the pane holds no content of that parameter code.
  virtual bool FindContent(VkBDXData::CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content) = 0;
  // The contents in order.
  virtual std::vector<BDXContentInfo> GetContents(VkBDXData::CVkBDXPane& pane) = 0;
  // The parameter code of the device's alias; empty when the pane has none.
  virtual std::string GetPaneWenName(VkBDXData::CVkBDXPane& pane) = 0;
  // Current and default value of the content at the index.
  virtual void SetContentValue(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) = 0;
  virtual void SetContentDefault(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) = 0;
  // Sets the default of a named parameter when it differs.
  virtual void SetParaDefault(VkBDXData::CVkBDXPane& pane, const std::string& wenName, const std::string& value) = 0;

  // The alarm definitions of a board type, cached by the alarm manager for
  // the life of the process; null when they cannot be loaded.
  virtual VkAlarm::CVkBoardBDXAlarm* LoadBDXAlarm(const std::string& bdxPath, const std::string& bdxType) = 0;

  // The alarm pane's window; 0 while there is none.
  virtual platform::HWND GetAlarmPaneWindow() = 0;
  // The device view pane's window; 0 while there is none.
  virtual platform::HWND GetDeviceViewPaneWindow() = 0;

  // The registry's description of a device type code ("Unknown" outside 1..42).
  virtual std::string GetEntityTypeDescription(int32_t deviceType) = 0;

  // The registry's ping thread, which long transfers stop first and start
  // again afterwards (the program forwards to CVkDBHarnwell).
  virtual void StopPingThread() = 0;
  virtual void StartPingThread() = 0;

  // Runs the firmware download dialog of one device modally; true when it
  // ended with OK (the image was written).
  virtual bool RunFirmwareDownload(const std::shared_ptr<CVkP2Device>& device, const std::filesystem::path& imageFile,
                                   const FLASH_IMAGE_INFO& header, bool lastInBatch) = 0;
  // The revert dialogs, given copies of the records.
  virtual void ShowRevertDownload(const DownloadStatusArray& records, const std::shared_ptr<CVkDevice>& active,
                                  const std::shared_ptr<CVkDevice>& standby, bool hasOwnChildren) = 0;
  virtual void ShowRevertToLastUpdate(const LastUpdateStatusArray& activeRecords,
                                      const LastUpdateStatusArray& standbyRecords,
                                      const std::shared_ptr<CVkDevice>& active,
                                      const std::shared_ptr<CVkDevice>& standby, bool hasOwnChildren) = 0;
  // A flash-transfer reply, as the sender received it, for the open
  // firmware-download dialog (whole message, valid only during the call).
  virtual void ForwardFlashReply(const CVkP2Device* sender, const P2MessageHeader& message) = 0;
  // Makes the P2 discovery's next inquiry a full one and starts it.
  virtual void StartRediscovery() = 0;
  // Runs a prepared configuration upload or download of the controller
  // under its progress dialog, which shows the result when asked: IDOK when
  // the transfer succeeded, IDCANCEL when it failed or was cancelled.
  // Headless: the controller's wait without a window.
  virtual int RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload,
                                bool showResult) = 0;
  // Reads a configuration text file into a model (the maintenance tools'
  // reader).
  virtual ConfigTextImport ReadConfigurationText(CSCCommonCfg& model, const std::string& path) = 0;

  // --- configuration text files written -------------------------------------------
  // Writes a model as a configuration text file (the maintenance tools'
  // writer); false, with the text to show, when nothing was written; true,
  // with a text to show or none, when the file holds something other than
  // the model (a component type written as another's).
  virtual bool WriteConfigurationText(const CSCCommonCfg& model, const std::string& path, std::string& error) = 0;
};

// The services in force (the headless default until one is installed).
IDeviceServices& DeviceServices();
// Installs services (null restores the headless default). Not owned.
void SetDeviceServices(IDeviceServices* services);

class HeadlessDeviceServices : public IDeviceServices {
 public:
  std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) override;
  bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane) override;
  uint32_t GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane) override;
  void SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, uint32_t flag) override;
  bool FindContent(VkBDXData::CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content) override;
  std::vector<BDXContentInfo> GetContents(VkBDXData::CVkBDXPane& pane) override;
  std::string GetPaneWenName(VkBDXData::CVkBDXPane& pane) override;
  void SetContentValue(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) override;
  void SetContentDefault(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) override;
  void SetParaDefault(VkBDXData::CVkBDXPane& pane, const std::string& wenName, const std::string& value) override;
  VkAlarm::CVkBoardBDXAlarm* LoadBDXAlarm(const std::string& bdxPath, const std::string& bdxType) override;
  platform::HWND GetAlarmPaneWindow() override;
  platform::HWND GetDeviceViewPaneWindow() override;
  std::string GetEntityTypeDescription(int32_t deviceType) override;
  void StopPingThread() override;
  void StartPingThread() override;
  bool RunFirmwareDownload(const std::shared_ptr<CVkP2Device>& device, const std::filesystem::path& imageFile,
                           const FLASH_IMAGE_INFO& header, bool lastInBatch) override;
  void ShowRevertDownload(const DownloadStatusArray& records, const std::shared_ptr<CVkDevice>& active,
                          const std::shared_ptr<CVkDevice>& standby, bool hasOwnChildren) override;
  void ShowRevertToLastUpdate(const LastUpdateStatusArray& activeRecords, const LastUpdateStatusArray& standbyRecords,
                              const std::shared_ptr<CVkDevice>& active, const std::shared_ptr<CVkDevice>& standby,
                              bool hasOwnChildren) override;
  void ForwardFlashReply(const CVkP2Device* sender, const P2MessageHeader& message) override;
  void StartRediscovery() override;
  int RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload, bool showResult) override;
  ConfigTextImport ReadConfigurationText(CSCCommonCfg& model, const std::string& path) override;
  bool WriteConfigurationText(const CSCCommonCfg& model, const std::string& path, std::string& error) override;
};
