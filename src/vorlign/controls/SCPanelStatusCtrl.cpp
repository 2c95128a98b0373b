/*
 * Builds the panel status host around CDlgPanelStatus and adds no behaviour of its own.
 */
#include "vorlign/controls/SCPanelStatusCtrl.h"

namespace VkControl {

CSCPanelStatusCtrl::CSCPanelStatusCtrl(QWidget* parent) : CPanelStatusHost<CDlgPanelStatus>(parent) {}
CSCPanelStatusCtrl::~CSCPanelStatusCtrl() = default;

}  // namespace VkControl
