#pragma once
// The Bremt converter boxes on Ethernet (Dorrin 5, Palvey 20): view titles,
// properties, save names, firmware fit, the console download, ping handling,
// the box's alarm connection and the merge of a discovered box into its
// redundant pair; the rest is the families' common CVkBremtUIInterface. A
// pair (21, 22) is served through its active member, so every operation gets
// a box.
//
// The download request and the pair merge block their thread (the box's TCP
// connection, the restart pings, the modal dialog). AddDeviceIntoList runs on
// discovery threads, DoPingFail on the ping thread, RequestAlarmNotify on the
// alarm pane's threads; the rest on the user-interface thread.
#include <chrono>
#include <functional>

#include "vorlign/uiinterfaces/VkBremtUIInterface.h"

class CVkEthernetBremtDevice;
class CVkHABremtDevice;

// An Ethernet model: what every family has, and its multiple-save type and
// properties title.
struct EthernetBremtModel : BremtUiModel {
  int multiSaveType = 0;
  const char* propertiesTitle = "";
};

class CVkEthernetBremtUIInterface : public CVkBremtUIInterface {
 public:
  using Pinger = std::function<bool(const std::string& host)>;
  using Pause = std::function<void(std::chrono::milliseconds)>;

  explicit CVkEthernetBremtUIInterface(const EthernetBremtModel& model);

  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  // Drops the second connection that OnOpenDevice opened.
  void OnMenuViewDestroy(const CVkDevicePtr& device) override;

  void OnNewDeviceFound(const CVkDevicePtr&) override {}
  void OnDeviceReconnect(const CVkDevicePtr& device) override;
  void OnDeviceDisconnect(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                       bool flag) override;

  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;

  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return multiSaveType_; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 8; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 9; }
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  // A member's new name or address shows on its pair's tree item.
  void OnDeviceNameChanged(const CVkDevicePtr& device) override;
  // Opens the box's second connection for its view.
  void OnOpenDevice(const CVkDevicePtr& device) override;

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;

  // 1 added (as a member or a new pair), 2 merged into a known member, 0
  // nothing (null box, no main frame, an IP conflict, an exception).
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;

  bool OpenNewConsole(const CVkDevicePtr&) override { return true; }
  void RequestDownloadSoftware() override {}
  // The console download: the command on the monitoring connection, the
  // restart wait, then the dialog on a new connection. The dialog's result, 0
  // when the box cannot be reached or no dialog can be shown.
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                     const CVkDevicePtr& device) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageKind, int imageType) override;

  // --- added operations ------------------------------------------------------------
  virtual std::string GetPropertiesTitle() { return propertiesTitle_; }
  // The tab titles, the tree item and the properties pane's name; 0 done, 1
  // nothing to do, E_FAIL after an exception.
  int RefreshTreeName(const CVkDevicePtr& device);
  static std::string BoxTypeCodeToName(const std::string& typeCode);
  // The device that uses the box's address, other than its own pair; null when none.
  CVkDevicePtr GetIPConflictDevice(const CVkDevicePtr& device);

  // --- seams for tests -----------------------------------------------------------------
  // Null restores the ICMP echo (TTL 10, 2,000 ms, 32 bytes) and the sleep.
  void SetRestartWait(Pinger pinger, Pause pause);
  void SetConsolePort(int32_t port) { consolePort_ = port; }

  static constexpr int32_t kConsolePort = 18002;

 protected:
  std::shared_ptr<CVkBremtBox> AsFamilyBox(const CVkDevicePtr& device) const override;
  // Through the box's alarm connection.
  CBremtUiTools::Connection AlarmConnection(const std::shared_ptr<CVkBremtBox>& box) const override;
  CBremtUiTools::CageRule AlarmCageRule(const CVkBremtBox& box) const override;
  // The box's SFP port count is what it knows of a fourth cage.
  void PrepareAlarmNotify(CVkBremtBox& box) override;
  int32_t FourCageGate(const CVkBremtBox& box) const override;
  // Parameter name and threshold.
  std::string AlarmKey(const VkAlarm::CVkAlarmData& definition) const override;

 private:
  bool ConnectCheck(const std::shared_ptr<CVkEthernetBremtDevice>& member, bool compareSerial);
  void TakeOver(const std::shared_ptr<CVkEthernetBremtDevice>& member,
                const std::shared_ptr<CVkEthernetBremtDevice>& found, std::shared_ptr<VkProtocol::CVkProtocol> protocol,
                bool fieldByField);
  void UpdateInVirtualMode(platform::HWND mainFrame, const std::shared_ptr<CVkEthernetBremtDevice>& member,
                           const std::shared_ptr<CVkEthernetBremtDevice>& found);
  void BringPairOnline(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                       const std::shared_ptr<CVkEthernetBremtDevice>& from, bool restore);
  void ApplySubnetRule(platform::HWND mainFrame, const std::shared_ptr<CVkEthernetBremtDevice>& box, bool inLocalSubnet,
                       bool testMark);
  int MergeActive(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                  const std::shared_ptr<CVkEthernetBremtDevice>& member,
                  const std::shared_ptr<CVkEthernetBremtDevice>& found,
                  std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet);
  int MergeStandby(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                   const std::shared_ptr<CVkEthernetBremtDevice>& member,
                   const std::shared_ptr<CVkEthernetBremtDevice>& found,
                   std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet);
  int AddMember(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                const std::shared_ptr<CVkEthernetBremtDevice>& found,
                std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  int AddPair(platform::HWND mainFrame, const std::shared_ptr<CVkEthernetBremtDevice>& found,
              std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet);
  int RunConsoleDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                         const std::shared_ptr<CVkEthernetBremtDevice>& box);

  const int multiSaveType_;
  const char* const propertiesTitle_;
  Pinger pinger_;
  Pause pause_;
  int32_t consolePort_ = kConsolePort;
};
