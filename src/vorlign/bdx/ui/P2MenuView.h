#pragma once
// The menu view of the P2 device frames: its pages are whole-page controls
// (control hosts) made by the control factory. It keeps the last status
// change for them, enables them with the device's connection, lets them
// refresh every 60 seconds and, before the frame closes, makes every
// configuration editor take the values still pending in its fields.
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

  using CVkMenuView::RefreshView;
  // Keeps the status change for the hosts and refreshes them with it.
  void RefreshView(const P2_STATUS_NOTIFY& notify);
  // Every configuration editor on the page takes its pending values.
  void CheckForChangedData();
  // UM_MENU_VIEW_TICK: every host refreshes itself.
  void OnMenuViewTick();

  const P2_STATUS_NOTIFY& GetLastNotify() const { return lastNotify_; }
  platform::LRESULT HandleMessage(platform::Message& m) override;

 private:
  CVkDevicePtr device_;
  std::recursive_mutex p2Lock_;
  P2_STATUS_NOTIFY lastNotify_{};
};
