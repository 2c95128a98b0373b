#pragma once
// The Bremt converter boxes on USB (Dorrin 4, Palvey 19): view titles,
// console notifications and consoles on a chosen port, ping failure, the
// box's alarm connection, firmware and EDID downloads with the image check,
// and the merge of a discovered box into its redundant pair; the rest is the
// families' common CVkBremtUIInterface. A pair (21, 22) is served through its
// active member.
//
// The console and download requests run on the user-interface thread, the
// merge on the USB discovery's and the alarms on the alarm pane's threads.
#include <functional>

#include "vorlign/devices/FlashImageFile.h"
#include "vorlign/uiinterfaces/VkBremtUIInterface.h"

namespace VkCommunication {
class CVkCommunication;
}
class CVkUSBBremtDevice;
class CVkHABremtDevice;

// A USB model: what every family has; a single save type of 255 unless set.
struct UsbBremtModel : BremtUiModel {
  UsbBremtModel() { singleSaveType = 255; }
};

// What the image check found in a firmware file.
struct FlashImageCheck {
  int32_t mode = 0;
  int32_t additionalType = 0;
};

class CVkUSBBremtUIInterface : public CVkBremtUIInterface {
 public:
  // The USB discovery's transport for a port; null when none.
  using PortTransport = std::function<VkCommunication::CVkCommunication*(uint16_t port)>;
  // Reads a firmware file for the image check.
  using ImageReader = std::function<VkFlashImage::Result(const std::string& path, FLASH_IMAGE_INFO& info)>;

  explicit CVkUSBBremtUIInterface(const UsbBremtModel& model);

  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}

  // The box's open console hears of it.
  void OnNewDeviceFound(const CVkDevicePtr& device) override;
  void OnDeviceReconnect(const CVkDevicePtr& device) override;
  void OnDeviceDisconnect(const CVkDevicePtr& device) override;
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                       bool flag) override;

  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  bool GetTypeFlag() { return ReservedTypeFlag(); }

  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return -1; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 10; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 11; }
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  void OnOpenDevice(const CVkDevicePtr&) override {}

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool RenameDevice(const std::string& newName, const CVkDevicePtr& edited, const CVkDevicePtr& eventDevice) {
    return CheckNameConflict(newName, edited, eventDevice);
  }

  // 1 added (as a member or a new pair), 2 a known member refreshed, 0
  // nothing (null box, no main frame, an exception).
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}

  bool OpenNewConsole(const CVkDevicePtr& device) override;
  void RequestDownloadSoftware() override;
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                     const CVkDevicePtr& device) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageKind, int imageType) override;
  bool IsDeviceType(const CVkDevicePtr& device, int imageKind) { return IsMatchedImageType(device, imageKind); }
  // Nothing calls it; EDID transfers go through RequestDownloadSoftwareDirect.
  virtual void RequestDownloadEDID(uint8_t* edidData, const FLASH_IMAGE_INFO& record);

  // --- added operations ------------------------------------------------------------
  // 0 done, 1 nothing to do, E_FAIL after an exception.
  int RefreshBremtTreeName(const CVkDevicePtr& pair);
  // The USB bridge to use: "" none (or the choice cancelled), else its index.
  std::string SelectUSBPort();
  bool OpenEmptyNewConsole();
  // The window of the running download dialog when it serves the port; 0 otherwise.
  platform::HWND GetDownloadDlgByPort(int port) const { return download_.WindowFor(port); }
  // Makes the dialog the running one (null: none runs).
  void SetDownloadDlg(IDownloadDialog* dialog, uint16_t port);
  void DoDownloadSoftware(VkCommunication::CVkCommunication* transport, uint16_t port);
  void DoDownloadEDID(VkCommunication::CVkCommunication* transport, uint16_t port, uint8_t* edidData,
                      const FLASH_IMAGE_INFO& record);
  // 1 to go on (check filled in), 0 to stop; every refusal is told the user.
  bool CheckFlashImageFile(const std::string& path, FlashImageCheck& check, const CVkDevicePtr& device);

  // --- seams for tests ---------------------------------------------------------------
  void SetPortTransport(PortTransport transport);
  // Null restores the file reader.
  void SetImageReader(ImageReader reader);

 protected:
  std::shared_ptr<CVkBremtBox> AsFamilyBox(const CVkDevicePtr& device) const override;
  // Through the box's own protocol.
  CBremtUiTools::Connection AlarmConnection(const std::shared_ptr<CVkBremtBox>& box) const override;
  CBremtUiTools::CageRule AlarmCageRule(const CVkBremtBox& box) const override;
  // Parameter name, operator and threshold.
  std::string AlarmKey(const VkAlarm::CVkAlarmData& definition) const override;
  // Opens the serial console of a box, or activates the open one.
  bool OpenBoxConsole(const std::shared_ptr<CVkUSBBremtDevice>& box);

 private:
  // The transport the box or discovery holds for the port: the last open one
  // of a box of the types in registry order, else the discovery's.
  VkCommunication::CVkCommunication* FindPortTransport(uint16_t port, bool boxesOnly,
                                                       std::shared_ptr<VkCommunication::CVkCommunication>& keep);
  int RunDialog(DownloadDialogInputs inputs);
  void CopyBox(CVkUSBBremtDevice& member, CVkUSBBremtDevice& found);
  void HandOver(const std::shared_ptr<CVkUSBBremtDevice>& member, std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  void PairUp(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair);

  PortTransport portTransport_;
  ImageReader imageReader_;
};
