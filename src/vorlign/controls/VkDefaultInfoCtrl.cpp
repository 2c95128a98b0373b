/*
 * Fills a plain page with the bound device's type, alias, address and description path. SetDevice
 * has to come before InitControl, which returns at once without a device.
 */
#include "vorlign/controls/VkDefaultInfoCtrl.h"

#include <memory>
#include <string>

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkSlot.h"

namespace VkControl {

CVkDefaultInfoCtrl::CVkDefaultInfoCtrl(QWidget* parent) : CDlgDefaultDevice(parent) { setWindowFlags(Qt::Widget); }

CVkDefaultInfoCtrl::~CVkDefaultInfoCtrl() { DetachHandle(); }

void CVkDefaultInfoCtrl::SetDevice(const CVkDevicePtr& device) { m_pDevice = device; }

void CVkDefaultInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    // A card has no address of its own: it is reached at its frame's, in its slot.
    const auto slot = std::dynamic_pointer_cast<CVkSlot>(m_pDevice);
    const std::string address = slot ? slot->GetDisplayName() : m_pDevice->GetIPAddress();
    InitDlgItems(q(CVkDevice::GetTypeName(m_pDevice->GetDeviceType())), q(m_pDevice->GetAlias()), q(address),
                 q(m_pDevice->GetBDXPath()));
    UpdateData(false);
  VK_CATCH_VOID("CVkDefaultInfoCtrl::InitControl()")
}

// The texts are read in InitControl alone, so a notification changes nothing here.
void CVkDefaultInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY*) {}

void CVkDefaultInfoCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  // The rectangle holds edges while Qt wants a position and a size: left 10 and right 110 give a
  // width of 100.
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

}  // namespace VkControl
