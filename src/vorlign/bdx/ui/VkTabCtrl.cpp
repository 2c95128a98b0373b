#include "vorlign/bdx/ui/VkTabCtrl.h"

#include <QTabBar>

#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {
// The nearest window above that receives messages.
platform::HWND HostOf(QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* target = dynamic_cast<platform::MessageTarget*>(w)) return target->GetSafeHwnd();
  return 0;
}
}  // namespace

CVkTabCtrl::CVkTabCtrl(QWidget* parent) : QTabWidget(parent) {
  // The bar announces the click before it changes the tab.
  connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) { OnSelChange(index); });
}

CVkTabCtrl::~CVkTabCtrl() = default;

void CVkTabCtrl::OnSelChange(int index) {
  VK_TRY
    if (index < 0 || index == currentIndex()) return;
    setCurrentIndex(index);
    if (notifyParent_) platform::PostMessage(HostOf(this), vkmsg::UM_MENU_CANCEL_AND_NOTIFY, 0, 0);
  VK_CATCH_VOID_IN("VkControlEx", "CVkTabCtrl::OnSelChange()")
}

}  // namespace VkControl
