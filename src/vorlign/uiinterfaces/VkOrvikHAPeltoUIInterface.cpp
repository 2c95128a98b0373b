/*
 * Supplies the texts and rules with which a Pelto pair appears in the device tree, its windows and
 * the property list. The shared behaviour sits in the TVkOrvikUICommon base, which is set up with
 * the constant table below; the methods here override what is particular to this device. Most of
 * them cast the device first and leave the wording to COrvikUiTools. Where a method has an
 * exception guard, a failure ends in a fallback value instead of reaching the caller.
 */
#include "vorlign/uiinterfaces/VkOrvikHAPeltoUIInterface.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikHAPelto.h"

namespace orvikhapeltoui {

// The values are matched to the fields by position only, so a field added or moved in OrvikUiTable
// needs the same change here.
const OrvikUiTable kTable{"CVkOrvikHAPeltoUIInterface",
                          13,
                          13,
                          "Routers",
                          0x10200,
                          1539,
                          true,
                          false,
                          true,
                          14,
                          15,
                          "_HA_Pelto",
                          "Pelto",
                          0,
                          {0, 48, 112, 337, 770, 1026, 1361},
                          true,
                          "Save_Multiple_HAPelto"};

}  // namespace orvikhapeltoui

CVkOrvikHAPeltoUIInterface::CVkOrvikHAPeltoUIInterface() : TVkOrvikUICommon(orvikhapeltoui::kTable) {}

std::string CVkOrvikHAPeltoUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  // A null device gives an empty title. A device of another type still gets the prefix, followed
  // by the empty name that GetDeviceShowName returns for it.
  return device ? "MenuTree - " + GetDeviceShowName(device) : std::string();
}

std::string CVkOrvikHAPeltoUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? COrvikUiTools::PeltoWord(std::dynamic_pointer_cast<CVkOrvikHAPelto>(device)) : std::string();
}

std::string CVkOrvikHAPeltoUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  return COrvikUiTools::FrameTitle(std::dynamic_pointer_cast<CVkOrvikHAPelto>(device));
}

std::string CVkOrvikHAPeltoUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  VK_TRY
    auto pair = std::dynamic_pointer_cast<CVkOrvikHAPelto>(device);
    if (!pair) return {};
    // For frame 3 with the range text "1-64" the name is the Pelto word followed directly by "3 -
    // Output Range 1-64".
    return COrvikUiTools::PeltoWord(pair) + std::to_string(pair->GetFrameNumber()) + " - Output Range " +
           pair->GetOutputRangeText();
  VK_CATCH_RETURN("CVkOrvikHAPeltoUIInterface::GetDeviceShowName()", std::string())
}

std::string CVkOrvikHAPeltoUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  VK_TRY
    return device ? COrvikUiTools::ShowNameOf(device->GetParent()) : std::string();
  VK_CATCH_RETURN("CVkOrvikHAPeltoUIInterface::GetDeviceTypeInfo()", std::string())
}

int CVkOrvikHAPeltoUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                   int, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    // Only devices of the same type are ordered, by IP address. Mixed types stay undecided, and
    // either result passes through Directed, which applies the sort order.
    int result = UI_COMPARE_UNDECIDED;
    if (existing->GetDeviceType() == newDevice->GetDeviceType())
      result = CompareIPString(existing->GetIPAddress().c_str(), newDevice->GetIPAddress().c_str());
    return COrvikUiTools::Directed(result, sortOrder);
  VK_CATCH_RETURN("CVkOrvikHAPeltoUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

void CVkOrvikHAPeltoUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  VK_TRY
    COrvikUiTools::OnlineOnlyMenu(device, menu);
  VK_CATCH_VOID("CVkOrvikHAPeltoUIInterface::ResetTreeMenuItem()")
}

bool CVkOrvikHAPeltoUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                     VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto pair = std::dynamic_pointer_cast<CVkOrvikHAPelto>(device);
  if (!pair) return false;
  // Cleared only once the type is known to fit, so a device of another type leaves the caller's
  // groups as they were.
  groups.clear();
  VK_TRY
    auto& group = AddGroup(groups, "Pelto Properties", pair, true);
    AddText(group, "Name", pair->GetAlias() + std::to_string(pair->GetFrameNumber()), true);
    // This row is also handed back through ipItem, so the caller can reach the address without
    // searching the groups.
    ipItem = AddText(group, "Base IP", pair->GetBaseIPText(), true);
    AddText(group, "Output Offset", pair->GetOutputRangeText(), true);
    return true;
  // A failure part-way still answers true, and the rows added up to then stay in the list.
  VK_CATCH_RETURN("CVkOrvikHAPeltoUIInterface::GetDevPropertyItems()", true)
}

// Both tests must hold: the image type has to suit the device and the kind has to be exactly 13.
bool CVkOrvikHAPeltoUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  VK_TRY
    return IsMatchedImageType(device, imageType) && imageKind == 13;
  VK_CATCH_RETURN("CVkOrvikHAPeltoUIInterface::IsMatchedFileType()", false)
}
