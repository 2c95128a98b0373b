/*
 * Gives the host its constructor and destructor; the page's behaviour is inherited from
 * CFCCardSfpHost.
 */
#include "vorlign/controls/FCOutputStatusSFPCtrl.h"

namespace VkControl {

CFCOutputStatusSFPCtrl::CFCOutputStatusSFPCtrl(QWidget* parent) : CFCCardSfpHost(parent) {}
CFCOutputStatusSFPCtrl::~CFCOutputStatusSFPCtrl() = default;

}  // namespace VkControl
