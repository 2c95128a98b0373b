/*
 * Gives the audio matrix its place, texts, menu and property page in the device tree, and handles
 * renaming and failed pings. The methods keep no state of their own between calls: they work on
 * the device passed in and reach the registry and the main frame through their singletons.
 * Renaming and ping failure change the device first and then tell the display, so what is shown
 * follows the stored state. Both do nothing while there is no main frame.
 */
#include "vorlign/uiinterfaces/VkOrvikMatrixUIInterface.h"

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

namespace orvikmatrixui {

const OrvikUiTable kTable{"CVkOrvikMatrixUIInterface",
                          21,
                          13,
                          "Routers",
                          0x10200,
                          1537,
                          true,
                          false,
                          true,
                          12,
                          13,
                          "_Orvik_Matrix",
                          "Orvik",
                          vkevent::OrvikMatrixDiscovered,
                          {0, 48, 112, 337, 769, 1024, 1361, 1793},
                          true,
                          "Save_Multiple_Orvik"};

}  // namespace orvikmatrixui

namespace {

constexpr uint32_t kUnconfiguredKey = 2050;

}  // namespace

CVkOrvikMatrixUIInterface::CVkOrvikMatrixUIInterface() : CVkOrvikUIInterface(orvikmatrixui::kTable) {}

std::string CVkOrvikMatrixUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + device->GetAlias() : std::string();
}

std::string CVkOrvikMatrixUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkOrvikMatrixUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  return device ? COrvikUiTools::ShowNameOf(device) + " - Orvik Audio" : std::string();
}

std::string CVkOrvikMatrixUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  VK_TRY
    return COrvikUiTools::SortedShowName(device);
  VK_CATCH_RETURN("CVkOrvikMatrixUIInterface::GetDeviceShowName()", std::string())
}

std::string CVkOrvikMatrixUIInterface::GetDeviceTypeInfo(const CVkDevicePtr&) {
  // The device is ignored: any matrix, even null, gets the name of the matrices group.
  return std::string(DeviceTreeGroupNames[DEVICE_TREE_GROUP_ORVIK_MATRICES]);
}

int CVkOrvikMatrixUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice,
                                                  int treeLevel, int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    return CompareMatrices(existing, newDevice, treeLevel, sortType, sortOrder, DeviceType::OrvikSAMatrix);
  VK_CATCH_RETURN("CVkOrvikMatrixUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

std::string CVkOrvikMatrixUIInterface::GetAdditionalParentItemName(const CVkDevicePtr& device, int flag, int) {
  uint32_t key = 0;
  // Passing a pointer selects the overload below; the key it may write is dropped here, as this
  // caller wants only the name.
  return GetAdditionalParentItemName(device, flag, &key);
}

std::string CVkOrvikMatrixUIInterface::GetAdditionalParentItemName(const CVkDevicePtr& device, int flag,
                                                                   uint32_t* key) {
  VK_TRY
    if (flag == 1 || !device) return {};
    for (const auto& known : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      // Deleted system controllers do not count, so a matrix listed only by a deleted one is shown
      // as unconfigured.
      if (!known || known->IsDeleted() || known->GetDeviceType() != DeviceType::HASystemController) continue;
      // One controller that lists the matrix is enough; the key is then left as the caller set it.
      if (known->IsChildOrvikComponent(device)) return {};
    }
    // Written only together with the group name: the caller gets 2050 with the name, or an empty
    // name and an unchanged key. A null key is allowed.
    if (key != nullptr) *key = kUnconfiguredKey;
    return std::string(DeviceTreeGroupNames[DEVICE_TREE_GROUP_UNCONFIGURED_DEVICES]);
  VK_CATCH_RETURN("CVkOrvikMatrixUIInterface::GetAdditionalParentItemName()", std::string())
}

void CVkOrvikMatrixUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  COrvikUiTools::SetMenu(menu, {}, device->IsActive());
  // Called after SetMenu, so the state rules are applied to the menu that was just set up.
  GreyTreeMenuByState(device, menu);
}

bool CVkOrvikMatrixUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                    VK_DEV_PROPERTY_ITEM*& ipItem) {
  if (!device) return false;
  groups.clear();
  VK_TRY
    auto& group = AddGroup(groups, "Orvik Matrix Properties", device, true);
    AddText(group, "Name", device->GetAlias(), !device->IsActive());
    // This call also supplies the caller's IP item; the matrix has no separate row for it here.
    AddNetworkGroup(groups, device, device->GetIPAddress(), ipItem, false, nullptr);
    return true;
  VK_CATCH_RETURN("CVkOrvikMatrixUIInterface::GetDevPropertyItems()", true)
}

bool CVkOrvikMatrixUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                      DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                      const std::string& newValue) {
  VK_TRY
    if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
    // Other captions are accepted without any change. The comparison ignores case, so "name"
    // renames too.
    if (!platform::EqualsNoCase(caption, "Name")) return true;
    // Checked before SetAlias, so a refused name leaves the alias and the tree label as they were,
    // and false tells the caller.
    if (!CheckNameConflict(newValue, device, groupDevice)) return false;
    device->SetAlias(newValue);
    // The label is built by GetDeviceShowName after the alias is stored, not taken from newValue,
    // so it has the same form as elsewhere in the tree.
    ShowNewName(treeItem, GetDeviceShowName(device));
    return true;
  VK_CATCH_RETURN("CVkOrvikMatrixUIInterface::DevPropChangeUIHandle()", true)
}

void CVkOrvikMatrixUIInterface::DoPingFail(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    // Without a main frame nobody could be told, so the matrix is not taken offline and nothing is
    // logged.
    if (mainFrame == 0) return;
    const std::string ip = device->GetIPAddress();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
    // Keeps repeated failures quiet. The first failed ping of an active matrix writes two lines
    // and posts one disconnect message; a second one, with the matrix now inactive, writes only
    // the ping line.
    if (!device->IsActive()) return;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Device %s is offline.", ip.c_str());
    // The matrix has no connection of its own; its pairs keep theirs.
    device->SetActive(false);
    device->SetDiscovered(false);
    // Posted last, after both flags are cleared, so the receiver finds the matrix already offline.
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, device, 0);
  VK_CATCH_VOID("CVkOrvikMatrixUIInterface::DoPingFail()")
}

void CVkOrvikMatrixUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  VK_TRY
    CVkP2HADeviceUIInterface::PairDiscovery(device);
  VK_CATCH_VOID("CVkOrvikMatrixUIInterface::SendDiscoveryPackge()")
}

bool CVkOrvikMatrixUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int) {
  // The image kind is ignored; the image type alone decides.
  return IsMatchedImageType(device, imageType);
}
