/*
 * Builds the names and menu states shown for the audio routing devices. Display names come from
 * the UI object the manager finds for a device, and FrameTitle joins the matrix's name to the
 * frame part. SetMenu does the menu work for OnlineOnlyMenu, while the last two functions pass
 * straight on to other UI classes.
 */
#include "vorlign/uiinterfaces/OrvikUiTools.h"

#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/uiinterfaces/DeviceUITypes.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

std::string COrvikUiTools::ShowNameOf(const CVkDevicePtr& device) {
  if (!device) return {};
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName);
}

std::string COrvikUiTools::PeltoWord(const std::shared_ptr<CVkOrvikHAPelto>& pair) {
  // The condition groups as (pair and enhanced), so a null pair gives "Pelto".
  return pair && pair->IsEnhancedMatrix() ? "EPelto" : "Pelto";
}

std::string COrvikUiTools::FrameTitle(const std::shared_ptr<CVkOrvikHAPelto>& pair) {
  if (!pair) return {};
  auto matrix = pair->GetOrvikMatrix();
  if (!matrix) return {};
  // A matrix shown as "Core" with an enhanced pair in frame 3 gives "Core - EPelto3".
  return ShowNameOf(matrix) + " - " + PeltoWord(pair) + std::to_string(pair->GetFrameNumber());
}

void COrvikUiTools::SetMenu(IVkTreeMenu* menu, std::initializer_list<uint32_t> grey, bool enableRevert) {
  if (menu == nullptr) return;
  // The reverts are enabled before the grey list is applied, so an id in both ends up greyed.
  // Without enableRevert they keep the state they had.
  if (enableRevert) {
    menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
    menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
  }
  for (uint32_t id : grey) menu->EnableMenuItem(id, false);
}

void COrvikUiTools::OnlineOnlyMenu(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  const bool active = device->IsActive();
  SetMenu(menu, {ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}, active);
  if (active) menu->EnableMenuItem(ID_BOARD_DELETE, false);
}

std::string COrvikUiTools::SaveFileName(const CVkDevicePtr& device) {
  return CVkHASystemCtrlUIInterface::SaveRestoreFileName(device);
}

std::string COrvikUiTools::SortedShowName(const CVkDevicePtr& device) {
  return CVkP2HADeviceUIInterface::PairShowName(device);
}
