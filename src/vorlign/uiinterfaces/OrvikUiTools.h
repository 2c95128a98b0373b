#pragma once
// Texts and rules the UI classes of the audio routing system share: the
// frame part of titles ("<matrix> - Pelto<n>", or EPelto), the directed tree
// comparisons, the context-menu settings and the settings-file name.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "vorlign/devices/VkDevice.h"

class CVkOrvikHAPelto;
class IVkTreeMenu;

class COrvikUiTools {
 public:
  // The display name through the device's own UI object; empty without device.
  static std::string ShowNameOf(const CVkDevicePtr& device);
  // "EPelto" for an enhanced pair, else "Pelto".
  static std::string PeltoWord(const std::shared_ptr<CVkOrvikHAPelto>& pair);
  // "<matrix display name> - Pelto<frame>" (EPelto for an enhanced pair);
  // empty without pair or matrix.
  static std::string FrameTitle(const std::shared_ptr<CVkOrvikHAPelto>& pair);
  // Descending (sort order 1) negates.
  static int Directed(int result, int sortOrder) { return sortOrder == 1 ? -result : result; }
  // Greys the commands, then enables the others when enable is set.
  static void SetMenu(IVkTreeMenu* menu, std::initializer_list<uint32_t> grey, bool enableRevert);
  // Online: "Delete" greyed, the reverts enabled; always greyed: "Restore",
  // "Save", "Save for Auto Restore". Nothing for a null device or menu.
  static void OnlineOnlyMenu(const CVkDevicePtr& device, IVkTreeMenu* menu);
  // "Save_<address, '.' as '_'>_<type name>"; empty without device.
  static std::string SaveFileName(const CVkDevicePtr& device);
  // The tree's sort setting names the show name (address, alias or both).
  static std::string SortedShowName(const CVkDevicePtr& device);
};
