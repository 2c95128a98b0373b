#pragma once
// The page of one description menu: lays the menu's zones out, keeps a
// centred message label (id 0xFFFF), shows the busy cursor while a load runs
// and colours the device's tab. The P2 and Wen views bind the device and load.
#include <QSize>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "vorlign/bdx/ui/VkControlView.h"
#include "vorlign/devices/VkDevice.h"

class CMainFrame;

namespace VkBDXData {
class CVkBDXMenu;
}
namespace VkControl {
class CVkStaticEx;
}

class CVkMenuView : public CVkControlView {
  Q_OBJECT

 public:
  static constexpr int kMessageLabelId = 0xFFFF;
  static constexpr int kMessageLabelWidth = 400;
  static constexpr int kMessageLabelHeight = 20;

  explicit CVkMenuView(QWidget* parent = nullptr);
  ~CVkMenuView() override;

  virtual void SetDevice(const CVkDevicePtr& device);
  virtual CVkDevicePtr GetDevice() const;
  virtual void SetMenu(VkBDXData::CVkBDXMenu* menu, const CVkDevicePtr& device);
  virtual void OnCancelLoad();
  virtual void LoadMenu(VkBDXData::CVkBDXMenu* menu);

  void SetControlEnable(bool enabled) override;
  void CreateView() override;
  void RefreshView(const std::string& name) override;
  void DestroyControl() override;

  // Paints the device's tab (state 0: as its selection says).
  void OnDraw();
  // The frame's activation: state 1 active, 2 inactive.
  void OnActivateView(bool active);

  VkControl::CVkStaticEx* GetMessageLabel() const { return messageLabel_; }
  VkBDXData::CVkBDXMenu* GetMenu() const { return menu_; }
  bool IsBusy() const { return busy_.load(); }
  void SetBusy(bool busy);
  // The flag alone, from any thread; the cursor follows on the UI thread.
  void SetBusyFlag(bool busy) { busy_ = busy; }

  // The main frame that holds the view (the application's when it has none).
  CMainFrame* GetMainFrame() const;

 protected:
  // Removes the page's controls without flicker before a menu is built.
  void ClearPage();
  // Stretches every control with a definition to the visible area, but not
  // below its least size, then sets the scroll sizes.
  void StretchControls();
  // A whole-page control (a host) whose description gives no size is
  // stretched to the view but keeps at least its dialog's own size (what it
  // had when made): a smaller view scrolls to it instead of squeezing its
  // controls together.
  QSize LeastSize(const VkControl::IVkControl& control) const;
  // Follows the size of the definition's whole-page control; the first
  // time, keeps its dialog's own size. The P2 and Wen views call it for
  // every host they place.
  void WatchHost(const VkBDXData::CVkControlDefine& define);
  // The watched hosts' dialogs: a page whose description gives no size, or
  // a size smaller than its dialog keeps, scrolls to all of the dialog.
  QSize WindowsExtent() const override;
  // A host's dialog that changes its own size later moves the page's end.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The size handling: scroll sizes, the label centred, the controls stretched.
  void resizeEvent(QResizeEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  // Tells the main frame that the view closes; the subclasses' destructors call it.
  void NotifyViewClosed();

  VkBDXData::CVkBDXMenu* menu_ = nullptr;
  std::recursive_mutex lock_;

 private:
  VkControl::CVkStaticEx* messageLabel_ = nullptr;
  std::atomic<bool> busy_{false};
  bool closedSent_ = false;
  // The watched hosts' own sizes by definition id.
  std::map<std::string, QSize> ownSizes_;
};
