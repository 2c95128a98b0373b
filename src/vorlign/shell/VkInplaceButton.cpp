/*
 * Puts a yes/no question between the click on a grid button and the address change, which the
 * device view pane then carries out.
 */
#include "vorlign/shell/VkInplaceButton.h"

#include <QWidget>

#include "vkdialog/ModalSeam.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/VkDeviceViewPane.h"

bool CVkInplaceButton::OnClicked(QWidget* button, CVkPaneHolder* source) {
  VK_TRY
    const int answer = vkui::MessageBox(button, "This operation will change the IP setting of this device, continue?",
                                        "Change IP", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return false;
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
    // A null source or a pane of another kind fails the cast, and the click changes nothing.
    auto* pane = dynamic_cast<CVkDeviceViewPane*>(source);
    if (!pane) return false;
    pane->ChangeIP();
    return true;
  VK_CATCH_RETURN("CVkInplaceButton::OnClicked()", false)
}
