#pragma once
// The menu view of the P2 device frames: its pages are whole-page controls
// (control hosts) made by the control factory. It keeps the last status
// change for them, enables them with the device's connection, lets them
// refresh every 60 seconds and, before the frame closes, makes every
// configuration editor take the values still pending in its fields.
#include <QSize>
#include <map>
#include <mutex>
#include <string>

#include "vorlign/bdx/ui/VkMenuView.h"
#include "vorlign/shell/ChildFrame.h"

class CP2MenuView : public CVkMenuView {
  Q_OBJECT

 public:
  explicit CP2MenuView(QWidget* parent = nullptr);
  ~CP2MenuView() override;

  QPoint CreateControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled) override;
  QPoint RefreshControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled, bool show,
                        const std::string& filter) override;
  void SetControlEnable(bool enabled) override;
  void SetDevice(const CVkDevicePtr& device) override;
  CVkDevicePtr GetDevice() const override;
  void SetMenu(VkBDXData::CVkBDXMenu* menu, const CVkDevicePtr& device) override;
  void LoadMenu(VkBDXData::CVkBDXMenu* menu) override;
  void DestroyControl() override;

  using CVkMenuView::RefreshView;
  // Keeps the status change for the hosts and refreshes them with it.
  void RefreshView(const P2_STATUS_NOTIFY& notify);
  // Every configuration editor on the page takes its pending values.
  void CheckForChangedData();
  // UM_MENU_VIEW_TICK: every host refreshes itself.
  void OnMenuViewTick();

  const P2_STATUS_NOTIFY& GetLastNotify() const { return lastNotify_; }
  platform::LRESULT HandleMessage(platform::Message& m) override;

 protected:
  // The shown hosts' dialogs: a page whose description gives no size, or a
  // size smaller than its dialog keeps, scrolls to all of the dialog.
  QSize WindowsExtent() const override;
  // A host whose description gives it no size is stretched to the view but
  // keeps at least its dialog's own size (what it had when made): a smaller
  // view scrolls to it instead of squeezing its controls together.
  QSize LeastSize(const VkControl::IVkControl& control) const override;
  // A host's dialog that changes its own size later moves the page's end.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Follows the size of the definition's host; the first time, keeps its
  // dialog's own size.
  void WatchHost(const VkBDXData::CVkControlDefine& define);

  CVkDevicePtr device_;
  std::recursive_mutex p2Lock_;
  P2_STATUS_NOTIFY lastNotify_{};
  // The hosts' own sizes by definition id.
  std::map<std::string, QSize> ownSizes_;
};
