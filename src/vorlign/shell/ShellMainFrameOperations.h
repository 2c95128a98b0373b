/*
 * Gives unshelled callers a way to reach the running main window through a plain interface.
 * InstallShellServices builds one object of this class around the frame and hands its pointer to
 * the program hooks, so callers need neither the frame's type nor its header.
 * UninstallShellServices removes the hooks before it destroys the object, and that order keeps a
 * hook from pointing at a deleted object. The console list is the exception to the GUI-thread
 * rule, because it has a lock of its own.
 */
#pragma once
// The main frame's operations as device UI interfaces call them. Each call
// runs on the GUI thread.
#include "vorlign/uiinterfaces/MainFrameOperations.h"

// A forward declaration is enough, as the class holds and returns only a reference to the frame.
class CMainFrame;

// An operation that is not overridden here keeps the behaviour of the headless base class, so a
// new operation in the base needs an override here before it can reach the window.
class CShellMainFrameOperations : public HeadlessMainFrameOperations {
 public:
  explicit CShellMainFrameOperations(CMainFrame& frame) : frame_(frame) {}
  CMainFrame& Frame() const { return frame_; }

  // The device view pane.
  void SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) override;
  void SetDeviceItemText(const CVkDevicePtr& device, const std::string& text) override;
  void RemoveDeviceItem(const CVkDevicePtr& device) override;
  bool HasDeviceViewPane() override;
  void RemoveBoardDeviceItem(const CVkDevicePtr& device) override;
  void SetParentItemText(const CVkDevicePtr& device, const std::string& text) override;
  void SetPropertyDeviceName(const CVkDevicePtr& device, const std::string& name) override;
  // Child frames and tabs.
  void CloseDeviceViews(const CVkDevicePtr& device) override;
  void FreshDeviceTitle() override;
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr& device) override;
  void RefreshMenuTree(platform::HWND childFrame) override;
  bool LoadDevice(const CVkDevicePtr& device, bool activate, int menuIndex) override;
  void SetDeviceFrameConnect(const CVkDevicePtr& device) override;
  void SetDeviceFrameDisconnect(const CVkDevicePtr& device) override;
  void DestroyDeviceFrame(const CVkDevicePtr& device) override;
  bool IsActiveDeviceChildFrame(const CVkDevicePtr& device) override;
  // The alarm pane.
  void ReportNameConflict(const CVkDevicePtr& device, const std::string& name) override;
  void SetDeviceOffline(const CVkDevicePtr& device) override;
  // The online-update panes.
  void ShowOnlineUpdatePane(bool show, bool smallScale) override;
  void AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag, bool smallScale) override;
  bool SetOnlineUpdateController(const CVkDevicePtr& controller, bool smallScale) override;
  bool HasOnlineUpdatePane(bool smallScale) override;
  void ClearOnlineUpdates(bool smallScale) override;
  bool ConfirmDiscardOnlineUpdates(bool smallScale, const std::function<void()>& settled) override;
  bool AwaitOnlineUpdateAnswer(const CVkDevicePtr& controller, bool smallScale) override;
  void StoreOnlineUpdateStacks(OnlineUpdateItemStack& redo, OnlineUpdateItemStack& undo, bool smallScale) override;
  void RestoreOnlineUpdateRedoStack(const OnlineUpdateItemStack& redo, bool smallScale) override;
  // The console list: any thread, under the list's own lock.
  platform::HWND GetConsoleDlgByKey(const std::string& key) override;
  bool HasConsolePane() override;
  void ActivateConsoleDlg(platform::HWND console) override;
  bool OpenSerialConsole(const CVkDevicePtr& box, VkCommunication::CVkCommunication* transport) override;
  // The main frame's audio matrix configuration.
  COrvikMatrixCfgData* GetOrvikMatrixCfgData() override;

 private:
  // Not owned, and a reference cannot be pointed at another frame: the frame must outlive this
  // object, and a new main frame needs a new object.
  CMainFrame& frame_;
};
