#pragma once
// The base of the device child frames: one per opened device, the widget of
// one tab of the main frame. It carries the menu-tree pane (id 61) at its side
// and the operations the main frame and the UI interfaces call when the
// device connects, disconnects, reconnects or the user level changes. The
// base's operations do nothing; the P2 and Wen frames fill them.
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <string>

#include "vkdialog/QtMessageTarget.h"
#include "vorlign/devices/VkDevice.h"

class QDockWidget;
class QUrl;

// A P2 status change for a frame's controls: three 32-bit values.
struct P2_STATUS_NOTIFY {
  uint32_t code = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  int32_t port = -1;  // a signal change's (0x80) input port; -1: none named
};

class CChildFrame : public QMainWindow, public vkui::QtMessageTarget {
  Q_OBJECT

 public:
  static constexpr int kMenuPaneId = 61;
  static constexpr int kMenuPaneWidth = 210;
  static constexpr const char* kLayoutName = "KovaVorlignChildFrameLayout";

  explicit CChildFrame(QWidget* parent = nullptr);
  ~CChildFrame() override;

  // --- what the frames fill ----------------------------------------------------
  virtual void LoadView(const CVkDevicePtr& device, int userLevel, int menuIndex);
  virtual void SelectMenuItem(int userLevel, int menuIndex);
  virtual void RefreshWndForAuth(int userLevel);
  virtual void SetDeviceConnect();
  virtual void SetDeviceDisconnect();
  virtual void OnRequestNotify();
  virtual void ReconnectAndNotify();
  virtual void RefreshMenuTree();
  // 0 refuses the close of an online-update pane.
  virtual int RefreshIfOnlineUpdateAllowed();
  // P2 frames: a status change for the view's controls.
  virtual void RefreshView(const P2_STATUS_NOTIFY& notify);
  // Wen frames: a parameter's new value; without arguments the menu tree.
  virtual void RefreshView(const std::string& name, const std::string& value);
  virtual void RefreshView();
  // Commits an edit still open in the view; the closes call it before they
  // ask about the device's changes.
  virtual void CheckForChangedData();

  // --- the menu-tree pane ----------------------------------------------------------
  void RefreshMenuTreeTitle();
  void SetDefaultLayout();
  // Shows the pane when hidden, else closes it.
  void ShowMenuPane(bool flag = true);
  // True while the pane is shown (the name is the program's).
  bool IsMenuPaneClose() const;
  void UpdateStyle();
  QDockWidget* GetMenuPane() const { return menuPane_; }

  // The device shown; null before LoadView.
  const CVkDevicePtr& GetDevice() const { return device_; }

  // The docking layout shared by every device frame, kept in the settings.
  void SaveLayout();
  bool LoadLayout();

  // Opens a help file with the desktop; false for an empty path.
  static bool OpenHelpFile(const std::string& path);
  // Replaces the desktop's handler (tests); null restores it.
  static void SetOpenUrl(std::function<bool(const QUrl&)> openUrl);

  platform::LRESULT HandleMessage(platform::Message& m) override;

 protected:
  // F1 opens the device's help file; the key goes no further.
  void keyPressEvent(QKeyEvent* e) override;
  // F1 inside the frame is the frame's, before the main window's shortcut.
  bool event(QEvent* e) override;
  // Without a kept layout the pane takes its default width once shown.
  void showEvent(QShowEvent* e) override;
  void SetDevice(const CVkDevicePtr& device) { device_ = device; }
  // A frame that closes takes its tab with it.
  void closeEvent(QCloseEvent* e) override;

 private:
  QDockWidget* menuPane_ = nullptr;
  CVkDevicePtr device_;
  bool layoutPlaced_ = false;
};
