#pragma once
// The root of every device object: type code, alias, place in the device
// tree, protocol, network identity, status flags, alarm count and the lazily
// loaded description pane.
//
// Devices live in std::shared_ptr (make them with std::make_shared): the
// registry holds the roots, a parent its children, and every message, thread
// or window that names a device holds a shared_ptr or weak_ptr. The parent
// link is weak.
//
// Threads: the user interface, the ping thread, protocol workers and tool
// threads all use a device. Its texts, lists and links are guarded by one
// lock per device (flags and counters are atomics); getters hand out copies.
// Lock order: pane lock, then state lock. No device calls another device, the
// network or a Send while holding either lock.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Result.h"
#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkDeviceType.h"

namespace VkProtocol {
class CVkProtocol;
}
namespace VkCommunication {
class CVkCommunication;
}
namespace VkBDXData {
class CVkBDXPane;
}
namespace VkAlarm {
class CVkBoardBDXAlarm;
}

class CVkDevice;
using CVkDevicePtr = std::shared_ptr<CVkDevice>;
using CVkDeviceList = std::vector<CVkDevicePtr>;

// Status flag bits.
inline constexpr uint32_t DEVICE_STATUS_ACTIVE = 0x001;
inline constexpr uint32_t DEVICE_STATUS_OPENED = 0x002;
inline constexpr uint32_t DEVICE_STATUS_BLOCKED = 0x004;
inline constexpr uint32_t DEVICE_STATUS_DISCOVERED = 0x008;
inline constexpr uint32_t DEVICE_STATUS_IP_CONFLICT = 0x010;
inline constexpr uint32_t DEVICE_STATUS_DELETED = 0x020;
inline constexpr uint32_t DEVICE_STATUS_PROPERTIES_EXPANDED = 0x040;
inline constexpr uint32_t DEVICE_STATUS_IP_ADDRESS_EXPANDED = 0x080;
inline constexpr uint32_t DEVICE_STATUS_FROM_OTHER_SUBNET = 0x100;
inline constexpr uint32_t DEVICE_STATUS_REFRESH_PENDING = 0x200;
inline constexpr uint32_t DEVICE_STATUS_DISCONNECTED = 0x400;
inline constexpr uint32_t DEVICE_STATUS_INITIAL = DEVICE_STATUS_PROPERTIES_EXPANDED | DEVICE_STATUS_IP_ADDRESS_EXPANDED;

// Payload of every message that names a device: the device lives until the
// message is handled or dropped.
struct DeviceRef {
  CVkDevicePtr device;
};

// Posts msg to target with the device in the payload; wParam carries the
// device's address for matching only. False when the target does not exist.
bool PostDeviceMessage(platform::HWND target, uint32_t msg, const CVkDevicePtr& device, platform::LPARAM lParam = 0);

// Selects the second DeviceOnline form, the offline notification.
struct DeviceOfflineNotice {};
inline constexpr DeviceOfflineNotice kDeviceOffline{};

class CVkDevice : public std::enable_shared_from_this<CVkDevice> {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;

  CVkDevice();
  CVkDevice(const CVkDevice&) = delete;
  CVkDevice& operator=(const CVkDevice&) = delete;

  // --- type, tree ----------------------------------------------------------
  int32_t GetDeviceType() const { return deviceType_.load(); }
  int SetDeviceType(int32_t type);
  static std::string GetTypeName(int32_t type);

  CVkDevicePtr GetParent() const;
  int SetParent(const CVkDevicePtr& parent);
  // A copy of the child list (result 0).
  int GetChildren(CVkDeviceList& children) const;
  int GetChildCount() const;
  bool HasChild(const CVkDevice* device) const;
  // S_OK, or E_FAIL for null or a device not held by a shared_ptr. Adds the
  // child's alarm count to this device only.
  HRESULT AddChildDevice(const CVkDevicePtr& device);
  // Removes the first occurrence; subtracts its alarm count. The child's
  // parent link is left as it was.
  bool RemoveChildDevice(const CVkDevice* device);
  // Replaces every occurrence and sets the new device's parent; alarm counts
  // stay. The result carries no meaning.
  bool ReplaceChildDevice(const CVkDevice* oldDevice, const CVkDevicePtr& newDevice);

  // --- alarms --------------------------------------------------------------
  void AddAlarmCount(int32_t n);  // this device and every ancestor
  void DecreaseAlarmCount(int32_t n);
  int32_t GetAlarmCount() const { return alarmCount_.load(); }
  void ClearAlarmCount();  // this device and every descendant
  // Of a run of identical texts the first passes, the next 20 are repeats.
  bool IsRepeatedAlarm(const std::string& alarmText);

  // --- flags ---------------------------------------------------------------
  uint32_t GetStatusFlags() const { return statusFlags_.load(); }
  uint32_t SetStatusFlags(uint32_t flags);  // returns the old word
  bool IsActive() const { return HasFlag(DEVICE_STATUS_ACTIVE); }
  bool IsOpened() const { return HasFlag(DEVICE_STATUS_OPENED); }
  bool IsBlocked() const { return HasFlag(DEVICE_STATUS_BLOCKED); }
  bool IsDiscovered() const { return HasFlag(DEVICE_STATUS_DISCOVERED); }
  bool IsIPConflict() const { return HasFlag(DEVICE_STATUS_IP_CONFLICT); }
  bool IsDeleted() const { return HasFlag(DEVICE_STATUS_DELETED); }
  bool IsPropertiesExpanded() const { return HasFlag(DEVICE_STATUS_PROPERTIES_EXPANDED); }
  bool IsIPAddressExpanded() const { return HasFlag(DEVICE_STATUS_IP_ADDRESS_EXPANDED); }
  bool IsFromOtherSubnet() const { return HasFlag(DEVICE_STATUS_FROM_OTHER_SUBNET); }
  bool IsRefreshPending() const { return HasFlag(DEVICE_STATUS_REFRESH_PENDING); }
  bool IsDisconnected() const { return HasFlag(DEVICE_STATUS_DISCONNECTED); }
  // Setters return the new flag word (-1 after an exception).
  int64_t SetOpened(bool flag);
  int64_t SetBlocked(bool flag);  // the whole subtree
  int64_t SetDiscovered(bool flag);
  int64_t SetIPConflict(bool flag);  // setting also makes the device inactive and undiscovered
  int64_t SetDeleted(bool flag);     // setting marks the subtree, clearing this device only
  int64_t SetPropertiesExpanded(bool flag);
  int64_t SetIPAddressExpanded(bool flag);
  int64_t SetFromOtherSubnet(bool flag);
  int64_t SetRefreshPending(bool flag);
  int64_t SetDisconnected(bool flag);

  bool IsAutoRestore() const { return autoRestore_.load(); }
  void SetAutoRestore(bool flag);  // passed down to every descendant

  TimePoint GetDisconnectTime() const;
  void SetDisconnectTime(TimePoint time);

  // --- identity written by discovery and the device database ---------------
  int32_t GetPort() const { return port_.load(); }
  void SetPort(int32_t port) { port_ = port; }
  void SetMACAddress(const std::string& mac);
  void SetGUID(const std::string& guid);
  void SetDHCP(const std::string& dhcp);
  void SetDeviceIndex(int32_t kind) { discoveryKind_ = kind; }

  // --- transport, description -----------------------------------------------
  std::shared_ptr<VkCommunication::CVkCommunication> GetCommunication() const;
  // Copy of the menu-pane flag of the pane; true without a pane.
  bool IsMenuPaneVisible() const;
  void SetMenuPaneVisible(bool visible);
  std::shared_ptr<VkBDXData::CVkBDXPane> LoadDefaultBDXPane();
  // Whether the description pane was made already (without making it).
  bool HasBDXPane() const;

  // --- virtual operations ---------------------------------------------------
  virtual ~CVkDevice();
  virtual std::shared_ptr<VkProtocol::CVkProtocol> GetProtocol() const;
  // Replaces the protocol; the old one lives on only while someone else holds it.
  virtual void SetProtocol(std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  virtual void DeleteProtocol();
  virtual int Connect();  // negative: failure
  virtual int Disconnect();
  virtual int CheckActive();
  virtual int CheckActiveByConnect();
  virtual int IsConnectionValid();
  virtual int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                              const std::string& dhcp, int option);
  virtual std::string GetBDXType() const;
  virtual std::string GetBDXPath();
  virtual std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane();
  virtual CVkDevicePtr GetMainDevice();
  virtual VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm();
  virtual std::string GetHelpFilePath();
  virtual std::string GetAutoSaveFilePath();
  virtual void DeviceOnline();
  virtual void DeviceOnline(DeviceOfflineNotice);
  virtual bool IsMatchedRootItemName(const std::string& name);
  virtual CVkDevicePtr GetShowParentDevice();
  virtual bool IsSystemControllerPair();
  virtual bool IsChildOrvikComponent(const CVkDevicePtr& device);
  virtual bool IsStandaloneItem();
  virtual bool IsVirtualController();
  virtual std::string GetAlias() const;
  virtual void SetAlias(const std::string& alias);
  virtual int64_t SetActive(bool flag);
  virtual std::string GetModelName() const;
  virtual void GetIPArray(std::vector<std::string>& addresses) const;
  virtual std::string GetIPAddress() const;
  virtual std::string GetSubNet() const;
  virtual std::string GetGateway() const;
  virtual std::string GetDHCP() const;
  virtual std::string GetConnectionDescription() const;
  virtual void SetIPAddress(const std::string& ip);
  virtual void SetSubNet(const std::string& subnet);
  virtual void SetGateway(const std::string& gateway);
  // A copy of the MAC text.
  virtual std::string GetMACAddress() const;
  virtual CVkDevicePtr FindChildByGUID(const std::string& guid) const;
  virtual std::string GetGUID() const;
  virtual int32_t GetDeviceIndex() const;
  virtual bool IsSubEntity() const;
  virtual CVkDevicePtr GetActiveMember();
  virtual CVkDevicePtr GetStandbyMember();
  virtual int32_t GetSubInfoEntityType() const;
  virtual std::string GetDescriptionInfo() const;
  virtual bool GetVersionInfo(std::string& text, int versionId) const;
  // 1 when b is newer, -1 when a is newer, 0 when equal over the shorter list.
  virtual int CompareVersion(const std::string& a, const std::string& b) const;
  virtual int DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header, bool lastInBatch);
  virtual bool IsDownloadable();
  virtual void ReadDownloadRecord();
  virtual void ReadLastUpdateRecord();
  virtual int WriteDownloadRecord(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header);
  virtual bool HasOwnChildren() const;
  virtual std::string GetSerialNumber() const;
  virtual void LoadLocalBDXFile();
  virtual std::string GetKeyValue() const;
  // The USB bridge of the port named by GetKeyValue was unplugged (redundant
  // Bremt pairs act; every other device ignores it). On the UI thread.
  virtual void OnUSBMemberRemoved();

 protected:
  // Guards the device's texts, lists and links; subclasses guard their own
  // fields with it. Re-entrant for the owning thread.
  std::recursive_mutex& StateLock() const { return stateLock_; }

  int32_t GetSpareNumberA() const { return spareA_.load(); }
  void SetSpareNumberA(int32_t v) { spareA_ = v; }
  int32_t GetSpareNumberB() const { return spareB_.load(); }
  void SetSpareNumberB(int32_t v) { spareB_ = v; }

  // Sets or clears bits; returns the new word.
  uint32_t UpdateFlags(uint32_t bits, bool set);
  // Drops the cached description pane; the next GetBDXPane builds it anew.
  void ReleaseBDXPane();

 private:
  bool HasFlag(uint32_t bit) const { return (statusFlags_.load() & bit) != 0; }
  std::shared_ptr<VkBDXData::CVkBDXPane> LoadPane(const std::filesystem::path& file, const char* operation);

  std::atomic<int32_t> deviceType_{DeviceType::None};
  std::atomic<int32_t> spareA_{-1};
  std::atomic<std::uint32_t> statusFlags_{DEVICE_STATUS_INITIAL};
  std::atomic<bool> autoRestore_{false};
  std::atomic<int32_t> spareB_{-1};
  std::atomic<int32_t> alarmCount_{0};
  std::atomic<int32_t> port_{0};
  std::atomic<int32_t> discoveryKind_{0};

  mutable std::recursive_mutex stateLock_;
  std::string alias_;
  std::shared_ptr<VkProtocol::CVkProtocol> protocol_;
  std::weak_ptr<CVkDevice> parent_;
  CVkDeviceList children_;
  std::string bdxPath_;
  std::string lastAlarmText_;
  int32_t repeatCount_ = 0;
  std::string ipAddress_;
  std::string subnet_;
  std::string gateway_;
  std::string dhcp_ = "Off";
  std::string mac_;
  std::string guid_;
  TimePoint disconnectTime_{};

  // Creation of the description pane.
  mutable std::mutex paneLock_;
  std::shared_ptr<VkBDXData::CVkBDXPane> pane_;
};
