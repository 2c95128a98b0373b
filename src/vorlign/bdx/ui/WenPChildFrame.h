#pragma once
// The child frame of a device spoken to with Wen text parameters (card
// frames, slots, converter boxes): the menu tree in the pane at its side, the
// Wen menu view in the middle. It follows the device's connection, reloads
// the shown values when it comes to the front and stops the notifications
// when it goes to the back.
#include "vorlign/shell/ChildFrame.h"

class CWenPMenuTreeView;
class CWenPMenuView;

class CWenPChildFrame : public CChildFrame {
  Q_OBJECT

 public:
  explicit CWenPChildFrame(QWidget* parent = nullptr);
  ~CWenPChildFrame() override;

  // Makes the "WenPDevice" template open its frames as this class.
  static void RegisterTemplate();

  void LoadView(const CVkDevicePtr& device, int userLevel, int alarmCode) override;
  void SelectMenuItem(int userLevel, int alarmCode) override;
  void RefreshWndForAuth(int userLevel) override;
  void SetDeviceConnect() override;
  void SetDeviceDisconnect() override;
  void OnRequestNotify() override;
  void ReconnectAndNotify() override;
  void RefreshMenuTree() override;
  // A parameter's new value: stored, then the view and the tree.
  void RefreshView(const std::string& name, const std::string& value) override;
  // The tree rebuilt for the level, its first menu selected.
  void RefreshView() override;
  using CChildFrame::RefreshView;
  void RequestNotify();

  // The frame's activation inside the main frame's tabs.
  void OnMDIActivate(bool active);
  // The frame's tab was maximised.
  void OnMaximized();

  CWenPMenuTreeView* GetMenuTree() const { return tree_; }
  CWenPMenuView* GetMenuView() const { return view_; }
  int GetUserLevel() const { return userLevel_; }
  bool IsConnected() const { return connected_; }
  bool IsCreated() const { return created_; }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void WatchSubWindow();

  int userLevel_ = 0;
  CWenPMenuTreeView* tree_ = nullptr;
  CWenPMenuView* view_ = nullptr;
  bool connected_ = true;
  bool created_ = false;
  QWidget* watched_ = nullptr;
};
