#pragma once
// What the panel status hosts share, the system controller's (control type
// 19) and the panel network's: the panels come from the view's device
// through its panel interface (a panel network's own, a pair's own, none for
// another kind); a status notification is posted to the dialog; the buttons
// reset all panels (after the question), ask for the panel status again, and
// store and send the sort-names state; a row's "Reset" resets its panel; the
// 60-second tick asks for the panel status again. The host keeps the pair's
// model alive while the dialog shows its panel list. A command without a
// panel device does nothing, the question included.
#include <QCheckBox>
#include <memory>

#include "corvane/status/DlgPanelStatus.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCControl.h"
#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/IPanelDevice.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

// The panel interface of a device: a panel network or a system-controller
// pair; null for any other kind.
inline IPanelDevice* PanelDeviceOf(const CVkDevicePtr& device) { return dynamic_cast<IPanelDevice*>(device.get()); }

// "Reset All Panels" asks first, with Yes and No; true on Yes.
inline bool ConfirmResetAllPanels(CDialogEx& dialog) {
  return dialog.MessageBox(QStringLiteral("Are you sure to reset all panels?"), QStringLiteral("Warning"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES;
}

template <class Dialog>
class CPanelStatusHost : public Dialog, public CSCControl {
 public:
  explicit CPanelStatusHost(QWidget* parent) : Dialog(parent) { Dialog::setWindowFlags(Qt::Widget); }
  // No message reaches a host that is going.
  ~CPanelStatusHost() override { Dialog::DetachHandle(); }

  void SetDevice(const CVkDevicePtr& device) override {
    CSCControl::SetDevice(device);
    m_pViewDevice = device;
  }
  const CVkDevicePtr& GetViewDevice() const { return m_pViewDevice; }

  void InitControl() override {
    VK_TRY
      IPanelDevice* panels = PanelDeviceOf(m_pViewDevice);
      if (!panels) return;
      PanelList* list = nullptr;
      if (m_pDevice) {
        // The list lives in the model: the same model the list is taken from.
        std::shared_ptr<CSCCommonCfg> model = m_pDevice->GetConfiguration();
        KeepShownModel(this, model);
        list = model ? &model->GetPanelsInfo() : nullptr;
      } else {
        list = panels->GetPanels();
      }
      Dialog::InitData(&panels->GetPanelStatusMap(), list);
      InitSortNames();
    VK_CATCH_VOID("CPanelStatusHost::InitControl()")
  }

  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override {
    VK_TRY
      if (!notify) return;
      if (notify->code == SC_REFRESH_PANEL_STATUS)
        platform::PostMessage(Dialog::GetSafeHwnd(), vkmsg::UM_PANEL_STATUS_CHANGED, notify->value1, notify->value2);
      else if (RebuildsOn(notify->code))
        InitControl();
    VK_CATCH_VOID("CPanelStatusHost::RefreshNotify()")
  }

  void MoveControl(const VkBDXData::BDX_RECT& r) override {
    Dialog::setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    Dialog::update();
  }

  void RefreshOnTimer() override { RequestPanelStatusData(); }

 protected:
  // Collections reloaded or the pair's roles changed: everything again.
  virtual bool RebuildsOn(uint32_t code) const { return code == SC_REFRESH_GENERAL || code == P2_REFRESH_ROLE_CHANGE; }
  // The check box shows the pair's stored sort-names state.
  virtual void InitSortNames() { Dialog::InitSortNamesState(m_pDevice ? m_pDevice->GetSortNamesState() : 0); }

  // A pair needs its active controller for any command; without one the
  // command is logged and not sent.
  IPanelDevice* CommandTarget(const char* command) {
    IPanelDevice* panels = PanelDeviceOf(m_pViewDevice);
    if (!panels) return nullptr;
    if (m_pDevice && !ActiveControllerFor(m_pDevice.get(), command)) return nullptr;
    return panels;
  }

  void RequestPanelStatusData() {
    VK_TRY
      if (IPanelDevice* panels = CommandTarget("Request panel status")) panels->RequestPanelStatusData();
    VK_CATCH_VOID("CPanelStatusHost::RequestPanelStatusData()")
  }

  void ResetAllPanels() {
    VK_TRY
      if (!PanelDeviceOf(m_pViewDevice)) return;
      if (!ConfirmResetAllPanels(*this)) return;
      if (IPanelDevice* panels = CommandTarget("Reset all panels")) panels->ResetAllPanels();
    VK_CATCH_VOID("CPanelStatusHost::ResetAllPanels()")
  }

  void StoreSortNamesState() {
    VK_TRY
      auto* box = Dialog::template findControl<QCheckBox>(Dialog::IDC_SORT_NAMES);
      const int32_t state = box && box->isChecked() ? 1 : 0;
      if (m_pDevice) m_pDevice->SetSortNamesState(state);
      if (auto active = ActiveControllerFor(m_pDevice.get(), "Set sort names state"))
        active->SetSortNamesState(static_cast<uint32_t>(state));
    VK_CATCH_VOID("CPanelStatusHost::StoreSortNamesState()")
  }

  void ResetPanel(uint16_t panel, uint32_t value) {
    VK_TRY
      if (IPanelDevice* panels = CommandTarget("Reset panel")) panels->ResetPanel(panel, value);
    VK_CATCH_VOID("CPanelStatusHost::ResetPanel()")
  }

  bool OnCommand(int id) override {
    switch (id) {
      case Dialog::IDC_RESET_ALL:
        ResetAllPanels();
        return true;
      case Dialog::IDC_REFRESH:
        RequestPanelStatusData();
        return true;
      case Dialog::IDC_SORT_NAMES:
        StoreSortNamesState();
        return true;
      default:
        return Dialog::OnCommand(id);
    }
  }

  platform::LRESULT OnMessage(platform::Message& m) override {
    if (m.msg == vkmsg::WM_SC_PANEL_STATUS_BUTTON) {
      ResetPanel(static_cast<uint16_t>(m.wParam), static_cast<uint32_t>(m.lParam));
      return 0;
    }
    return Dialog::OnMessage(m);
  }

  CVkDevicePtr m_pViewDevice;
};

}  // namespace VkControl
