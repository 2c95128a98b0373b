#include "vorlign/controls/SCSalvoStatusCtrl.h"

#include <array>
#include <string>

#include "vkshared/messages.h"
#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace scsalvostatusctrl {

using Row = ScNotifyRow<CSCSalvoStatusCtrl>;
void Entries(CSCSalvoStatusCtrl& host, uint32_t, uint32_t) { host.RefreshSalvoEntries(); }
void Rebuild(CSCSalvoStatusCtrl& host, uint32_t, uint32_t) { host.InitControl(); }

// The entries asked for arrived; collections or redundancy: all.
constexpr std::array<Row, 3> kNotifySteps = {{
    {SC_REFRESH_SALVO_ENTRIES, &Entries},
    {0x11111112, &Rebuild},
    {0x20000000, &Rebuild},
}};

}  // namespace scsalvostatusctrl

CSCSalvoStatusCtrl::CSCSalvoStatusCtrl(QWidget* parent) : CDlgSalvoStatus(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSCSalvoStatusCtrl::~CSCSalvoStatusCtrl() { DetachHandle(); }

void CSCSalvoStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    InitData(&m_pDevice->GetLevelMap(), &m_pDevice->GetDestinationMap(), &m_pDevice->GetSourceMap(),
             &m_pDevice->GetSalvoGroupMap(), &m_pDevice->GetSalvoEntryMap());
  VK_CATCH_VOID("CSCSalvoStatusCtrl::InitControl()")
}

void CSCSalvoStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    RunScNotifySteps<CSCSalvoStatusCtrl>(*this, scsalvostatusctrl::kNotifySteps, notify->code, notify->value1,
                                         notify->value2);
  VK_CATCH_VOID("CSCSalvoStatusCtrl::RefreshNotify()")
}

void CSCSalvoStatusCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

void CSCSalvoStatusCtrl::TakeSalvo(uint16_t group, const std::string& name) {
  VK_TRY
    auto active = ActiveControllerFor(m_pDevice.get(), "Take salvo");
    if (!active) return;
    P2SalvoRequest request;
    request.head = {0xFF, 0xFF, 0xFF, 0xFF};
    request.salvo = group;
    active->TakeSalvo(request, name);
  VK_CATCH_VOID("CSCSalvoStatusCtrl::TakeSalvo()")
}

void CSCSalvoStatusCtrl::RequestSalvoEntries(uint16_t group) {
  VK_TRY
    if (auto active = ActiveControllerFor(m_pDevice.get(), "Request salvo entries")) active->RequestSalvoEntries(group);
  VK_CATCH_VOID("CSCSalvoStatusCtrl::RequestSalvoEntries()")
}

platform::LRESULT CSCSalvoStatusCtrl::OnMessage(platform::Message& m) {
  if (m.msg == vkmsg::WM_SC_FIRE_SALVO) {
    const auto* name = m.PayloadAs<std::string>();
    TakeSalvo(static_cast<uint16_t>(m.wParam), name ? *name : std::string());
    return 0;
  }
  if (m.msg == vkmsg::WM_SC_FETCH_SALVO_ENTRIES) {
    RequestSalvoEntries(static_cast<uint16_t>(m.wParam));
    return 0;
  }
  return CDlgSalvoStatus::OnMessage(m);
}

}  // namespace VkControl
