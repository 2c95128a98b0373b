/*
 * Shows one controller of a frame in the device tree and the property pane. Its texts combine a
 * role (primary or redundant) with a kind (EPelto or Pelto), and the show name adds the IP
 * address. That show name is also the sort key between controllers of the same type. Devices are
 * cast to CVkOrvikPelto where controller data is needed, and a failed cast ends in an empty text
 * or false. Ping failures and discovery go on to the pair interface's static helpers.
 */
#include "vorlign/uiinterfaces/VkOrvikPeltoUIInterface.h"

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikPelto.h"

namespace orvikpeltoui {

// The initialiser is positional, so swapping two neighbours of the same type still compiles. The
// constructor hands this table to the base class.
const OrvikUiTable kTable{"CVkOrvikPeltoUIInterface",
                          21,
                          21,
                          "Routers",
                          0x10200,
                          1539,
                          true,
                          false,
                          true,
                          14,
                          15,
                          "_Pelto",
                          "Pelto",
                          0,
                          {0, 48, 112, 337, 770, 1026, 1361},
                          true,
                          "Save_Multiple_Pelto"};

}  // namespace orvikpeltoui

namespace {

// Gives for example "Redundant EPelto" or "Primary Pelto". The show name and the "Name" property
// both use it, so the two stay in step.
std::string PositionName(const CVkOrvikPelto& pelto) {
  return std::string(pelto.IsRedundantPelto() ? "Redundant " : "Primary ") + (pelto.IsEPelto() ? "EPelto" : "Pelto");
}

}  // namespace

CVkOrvikPeltoUIInterface::CVkOrvikPeltoUIInterface() : CVkOrvikUIInterface(orvikpeltoui::kTable) {}

// Decides by device type without a cast, so a non-null device of another type also reads "Pelto".
std::string CVkOrvikPeltoUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  if (!device) return {};
  return device->GetDeviceType() == DeviceType::OrvikEPelto ? "EPelto" : "Pelto";
}

CVkDevicePtr CVkOrvikPeltoUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  return device ? device->GetParent() : nullptr;
}

std::string CVkOrvikPeltoUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  VK_TRY
    auto pelto = std::dynamic_pointer_cast<CVkOrvikPelto>(device);
    if (!pelto) return {};
    return PositionName(*pelto) + " - " + pelto->GetIPAddress();
  VK_CATCH_RETURN("CVkOrvikPeltoUIInterface::GetDeviceShowName()", std::string())
}

// The role word leads the show name, so between two controllers of one type the role decides
// before the address does. A Pelto beside an EPelto has a different type and stays undecided.
int CVkOrvikPeltoUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int, int,
                                                 int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    int result = UI_COMPARE_UNDECIDED;
    if (type == DeviceType::OrvikSubBoards)
      result = 1;
    else if (type == existing->GetDeviceType())
      result = platform::CompareNoCase(GetDeviceShowName(existing), COrvikUiTools::ShowNameOf(newDevice));
    return COrvikUiTools::Directed(result, sortOrder);
  VK_CATCH_RETURN("CVkOrvikPeltoUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

void CVkOrvikPeltoUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  VK_TRY
    COrvikUiTools::OnlineOnlyMenu(device, menu);
  VK_CATCH_VOID("CVkOrvikPeltoUIInterface::ResetTreeMenuItem()")
}

bool CVkOrvikPeltoUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                   VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto pelto = std::dynamic_pointer_cast<CVkOrvikPelto>(device);
  if (!pelto) return false;
  // Cleared only after the cast has succeeded; a device of another class leaves the caller's
  // groups as they were.
  groups.clear();
  VK_TRY
    auto& group = AddGroup(groups, pelto->IsEPelto() ? "EPelto Properties" : "Pelto Properties", pelto, true);
    AddText(group, "Name", PositionName(*pelto), true);
    // Hands the address row back to the caller through ipItem.
    ipItem = AddText(group, "IP", pelto->GetIPAddress(), true);
    auto pair = pelto->GetHAPelto();
    AddText(group, "Output Offset", pair ? pair->GetOutputRangeText() : std::string(), true);
    return true;
  // An exception midway still returns true, since the groups were already cleared and may be
  // partly filled.
  VK_CATCH_RETURN("CVkOrvikPeltoUIInterface::GetDevPropertyItems()", true)
}

void CVkOrvikPeltoUIInterface::DoPingFail(const CVkDevicePtr& device) {
  VK_TRY
    CVkP2HADeviceUIInterface::PairPingFail(device);
  VK_CATCH_VOID("CVkOrvikPeltoUIInterface::DoPingFail()")
}

void CVkOrvikPeltoUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  VK_TRY
    CVkP2HADeviceUIInterface::PairDiscovery(device);
  VK_CATCH_VOID("CVkOrvikPeltoUIInterface::SendDiscoveryPackge()")
}
