/*
 * Keeps the I/O boards of one frame as plain tree children and finds them by exact GUID or by
 * board number. Both lookups walk a freshly read child list, so no index has to be kept in step
 * with the tree.
 */
#include "vorlign/devices/VkOrvikSubBoards.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikSubBoard.h"

CVkOrvikSubBoards::CVkOrvikSubBoards() {
  SetDeviceType(DeviceType::OrvikSubBoards);
  SetAlias("I/O Ports");
}

CVkOrvikSubBoards::~CVkOrvikSubBoards() = default;

std::string CVkOrvikSubBoards::GetGUID() const {
  CVkDevicePtr parent = GetParent();
  return parent ? parent->GetGUID() + "_BOARDS" : std::string();
}

CVkDevicePtr CVkOrvikSubBoards::FindChildByGUID(const std::string& guid) const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetGUID() == guid) return child;
  return nullptr;
}

// Children that are not boards fail the cast and are skipped. Callers must test for null.
std::shared_ptr<CVkOrvikSubBoard> CVkOrvikSubBoards::GetBoard(uint16_t number) const {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children)
      if (auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(child))
        if (board->GetBoardNumber() == number) return board;
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikSubBoards::GetBoard()", nullptr)
}
