#pragma once
// The child frame of a device spoken to over P2: the menu tree in the pane
// at its side, the P2 menu view in the middle, and a 60-second tick that lets
// the view's controls refresh themselves while the frame is in front (or the
// views are tiled) and the device is connected.
#include "vorlign/shell/ChildFrame.h"

class CP2MenuTreeView;
class CP2MenuView;
class QTimer;

class CP2ChildFrame : public CChildFrame {
  Q_OBJECT

 public:
  static constexpr int kRefreshTimerId = 1;
  static constexpr int kRefreshIntervalMs = 60000;

  explicit CP2ChildFrame(QWidget* parent = nullptr);
  ~CP2ChildFrame() override;

  // Makes the "P2Device" template open its frames as this class.
  static void RegisterTemplate();

  void LoadView(const CVkDevicePtr& device, int userLevel, int alarmCode) override;
  void SelectMenuItem(int userLevel, int alarmCode) override;
  void RefreshWndForAuth(int userLevel) override;
  void SetDeviceConnect() override;
  void SetDeviceDisconnect() override;
  void RefreshMenuTree() override;
  int RefreshIfOnlineUpdateAllowed() override;
  void RefreshView(const P2_STATUS_NOTIFY& notify) override;
  void CheckForChangedData() override;
  using CChildFrame::RefreshView;

  // The frame's activation inside the main frame's tabs. The UI interface
  // hears of each change once the frame shows a device: a tab opened (or
  // opened again) in front is activated, and one that closes in front is
  // deactivated, so a pair in online update takes its changes along.
  void OnMDIActivate(bool active);
  // The refresh timer's tick.
  void OnTimer();
  platform::LRESULT HandleMessage(platform::Message& m) override;

  CP2MenuTreeView* GetMenuTree() const { return tree_; }
  CP2MenuView* GetMenuView() const { return view_; }
  QTimer* GetRefreshTimer() const { return timer_; }
  int GetUserLevel() const { return userLevel_; }
  bool IsConnected() const { return connected_; }
  bool IsMDIActive() const { return mdiActive_; }

 protected:
  bool event(QEvent* e) override;
  // The open editors keep their pending values, then the UI interface decides.
  void closeEvent(QCloseEvent* e) override;

 private:
  void WatchSubWindow();
  // Tells the UI interface the frame's state when it differs from what it
  // was told last.
  void TellActivation(bool active);

  int userLevel_ = 0;
  QTimer* timer_ = nullptr;
  CP2MenuTreeView* tree_ = nullptr;
  CP2MenuView* view_ = nullptr;
  bool connected_ = true;
  bool mdiActive_ = true;
  // What the UI interface was told last: the frame is its device's active view.
  bool toldActive_ = false;
  QWidget* watched_ = nullptr;
};
