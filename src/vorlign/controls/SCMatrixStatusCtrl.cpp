#include "vorlign/controls/SCMatrixStatusCtrl.h"

#include <array>

#include "vkshared/messages.h"
#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace scmatrixstatusctrl {

using Row = ScNotifyRow<CSCMatrixStatusCtrl>;
void RefreshRow(CSCMatrixStatusCtrl& host, uint32_t, uint32_t value2) {
  host.RefreshStatus(static_cast<uint16_t>(value2 & 0x7FFF));
}
void Rebuild(CSCMatrixStatusCtrl& host, uint32_t, uint32_t) { host.InitControl(); }

// A destination's status arrived: its row; collections or redundancy: all.
constexpr std::array<Row, 4> kNotifySteps = {{
    {0x4000, &RefreshRow},
    {0x8000000, &RefreshRow},
    {0x11111112, &Rebuild},
    {0x20000000, &Rebuild},
}};

}  // namespace scmatrixstatusctrl

CSCMatrixStatusCtrl::CSCMatrixStatusCtrl(QWidget* parent) : CDlgMatrixStatus(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSCMatrixStatusCtrl::~CSCMatrixStatusCtrl() { DetachHandle(); }

void CSCMatrixStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    SetBoardType(m_pDevice->GetEntityClass());
    std::shared_ptr<CSCCommonCfg> model = m_pDevice->GetConfiguration();
    KeepShownModel(this, model);
    InitData(&m_pDevice->GetLevelMap(), &m_pDevice->GetDestinationMap(), &m_pDevice->GetSourceMap(),
             &m_pDevice->GetDestStatusMap(), model.get());
  VK_CATCH_VOID("CSCMatrixStatusCtrl::InitControl()")
}

void CSCMatrixStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    RunScNotifySteps<CSCMatrixStatusCtrl>(*this, scmatrixstatusctrl::kNotifySteps, notify->code, notify->value1,
                                          notify->value2);
  VK_CATCH_VOID("CSCMatrixStatusCtrl::RefreshNotify()")
}

void CSCMatrixStatusCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

void CSCMatrixStatusCtrl::RefreshMatrix() {
  VK_TRY
    ClearGrids();
    if (auto active = ActiveControllerFor(m_pDevice.get(), "Refresh matrix")) {
      active->QueueStatusFetchSteps();
      active->ReloadCollections();
    }
  VK_CATCH_VOID("CSCMatrixStatusCtrl::RefreshMatrix()")
}

platform::LRESULT CSCMatrixStatusCtrl::OnMessage(platform::Message& m) {
  if (m.msg == vkmsg::WM_SC_REFRESH_MATRIX) {
    RefreshMatrix();
    return 0;
  }
  if (RunMatrixCommand(m_pDevice.get(), m)) return 0;
  return CDlgMatrixStatus::OnMessage(m);
}

}  // namespace VkControl
