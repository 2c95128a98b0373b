#include "vorlign/uiinterfaces/OrvikUiTools.h"

#include <strings.h>

#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/uiinterfaces/DeviceUITypes.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

std::string COrvikUiTools::ShowNameOf(const CVkDevicePtr& device) {
  if (!device) return {};
  return CVkDeviceUIInterfaceManager::GetInstance()->GetDeviceShowName(device);
}

std::string COrvikUiTools::PeltoWord(const std::shared_ptr<CVkOrvikHAPelto>& pair) {
  return pair && pair->IsEnhancedMatrix() ? "EPelto" : "Pelto";
}

std::string COrvikUiTools::FrameTitle(const std::shared_ptr<CVkOrvikHAPelto>& pair) {
  if (!pair) return {};
  auto matrix = pair->GetOrvikMatrix();
  if (!matrix) return {};
  return ShowNameOf(matrix) + " - " + PeltoWord(pair) + std::to_string(pair->GetFrameNumber());
}

int COrvikUiTools::CompareNoCase(const std::string& first, const std::string& second) {
  const int result = strcasecmp(first.c_str(), second.c_str());
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void COrvikUiTools::SetMenu(IVkTreeMenu* menu, std::initializer_list<uint32_t> grey, bool enableRevert) {
  if (menu == nullptr) return;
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

size_t COrvikUiTools::CharacterCount(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}
