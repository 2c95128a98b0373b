/*
 * Answers the device UI calls with neutral defaults: notifications do nothing, while queries
 * return a constant, the device passed in or a table value. A derived class passes its table to
 * the inherited constructor and overrides the calls where its kind differs, as the Zarn
 * controllers do for the view device and the accepted image kinds.
 */
#pragma once
// The single devices of the audio routing system (matrices, Pelto and Zarn
// controllers, board groups and I/O boards): what they answer alike. The
// redundant pairs answer the same through the pair base.
//
// Stateless: one object serves every device of its kinds, on any thread.
#include "vorlign/uiinterfaces/VkOrvikUICommon.h"

// The base keeps a reference to the table, not a copy, so the table must outlive the object; the
// board group and Zarn classes pass namespace-level constants.
class CVkOrvikUIInterface : public TVkOrvikUICommon<CVkDeviceUIInterface> {
 public:
  using TVkOrvikUICommon<CVkDeviceUIInterface>::TVkOrvikUICommon;

  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  // The device is its own connection, view and close target, and a null pointer comes back as
  // null. Override GetViewDevice where the view belongs to another device, as a Zarn controller
  // does with its parent.
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override { return device; }
  uint32_t GetChildFrameIconID() override { return 245; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}

  void OnNewDeviceFound(const CVkDevicePtr&) override {}
  void OnDeviceReconnect(const CVkDevicePtr&) override {}
  void OnDeviceDisconnect(const CVkDevicePtr&) override {}
  void DeleteDeviceUIHandle(const CVkDevicePtr&) override {}
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr&, const std::string&, const std::string&, bool) override {}
  void RequestAlarmNotify(const CVkDevicePtr&, int) override {}
  int AlarmRefreshUIHandle(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return 0; }
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override {}
  bool ReservedTypeFlag() override { return true; }

  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  // The display name of the device's parent.
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return table_.itemImage; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return table_.parentName; }
  int GetParentItemImage() override { return table_.parentImage; }
  // Address and name comparisons stay undecided; the board group and Zarn classes order their
  // items in CompareTreeDevItem instead.
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return table_.parentKey; }
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  // Only the two pair kinds that discovery hands over merge.
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  void DoPing(const CVkDevicePtr&) override {}
  // A failed ping leaves the device's state alone here; in the pair base, PairPingFail disconnects
  // the device and marks it inactive.
  void DoPingFail(const CVkDevicePtr&) override {}
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}

  bool CanOpenConsole() override { return true; }
  void RequestDownloadSoftware() override {}
  // True is returned without reading the path, the image or the device, so it does not tell a
  // caller that a transfer has begun.
  bool RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                     const CVkDevicePtr&) override {
    return true;
  }
  bool IsDeviceDownloading(int, const CVkDevicePtr&) override { return false; }
  // Refuses every image until a derived class lists its kinds; a Zarn controller, for instance,
  // accepts kinds 10 to 12.
  bool IsMatchedFileType(const CVkDevicePtr&, int, int) override { return false; }
};
