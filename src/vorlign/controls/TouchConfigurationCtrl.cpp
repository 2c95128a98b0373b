/*
 * Hands the parent widget to CSCEditorHost and adds no behaviour of its own.
 */
#include "vorlign/controls/TouchConfigurationCtrl.h"

namespace VkControl {

CTouchConfigurationCtrl::CTouchConfigurationCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CTouchConfigurationCtrl::~CTouchConfigurationCtrl() = default;

}  // namespace VkControl
