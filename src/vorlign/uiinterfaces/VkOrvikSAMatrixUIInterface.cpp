/*
 * Presents a standalone router and takes discovered ones into the registry. Most of what it shows
 * and changes belongs to the router's controller pair, so methods fetch the pair first and handle
 * its absence. Discovery enters at AddDeviceIntoList, which looks for an address conflict and for
 * an already known router under the registry lock. It then either appends the new matrix or merges
 * its controllers into the known one, and finally reports the conflict or queues a pair check.
 */
#include "vorlign/uiinterfaces/VkOrvikSAMatrixUIInterface.h"

#include <mutex>

#include "platform/Text.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSAZarn.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace orviksamatrixui {

const OrvikUiTable kTable{"CVkOrvikSAMatrixUIInterface",
                          21,
                          13,
                          "Routers",
                          0x10200,
                          1793,
                          true,
                          false,
                          true,
                          20,
                          -1,
                          "_Orvik_Standalone",
                          "Orvik",
                          vkevent::OrvikMatrixDiscovered,
                          {0, 48, 112, 337, 769, 1024, 1361, 1537},
                          true,
                          "Save_Multiple_OrvikSA"};

}  // namespace orviksamatrixui

CVkOrvikSAMatrixUIInterface::CVkOrvikSAMatrixUIInterface() : CVkOrvikUIInterface(orviksamatrixui::kTable) {}

std::string CVkOrvikSAMatrixUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + device->GetAlias() : std::string();
}

std::string CVkOrvikSAMatrixUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkOrvikSAMatrixUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  return device ? COrvikUiTools::ShowNameOf(device) + " - Orvik Standalone" : std::string();
}

std::string CVkOrvikSAMatrixUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  VK_TRY
    return COrvikUiTools::SortedShowName(device);
  VK_CATCH_RETURN("CVkOrvikSAMatrixUIInterface::GetDeviceShowName()", std::string())
}

std::string CVkOrvikSAMatrixUIInterface::GetDeviceTypeInfo(const CVkDevicePtr&) {
  return std::string(DeviceTreeGroupNames[DEVICE_TREE_GROUP_ORVIK_MATRICES]);
}

int CVkOrvikSAMatrixUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice,
                                                    int treeLevel, int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    // The framed router's type goes along as the other matrix type for the shared comparison.
    return CompareMatrices(existing, newDevice, treeLevel, sortType, sortOrder, DeviceType::OrvikMatrix);
  VK_CATCH_RETURN("CVkOrvikSAMatrixUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

void CVkOrvikSAMatrixUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  COrvikUiTools::OnlineOnlyMenu(device, menu);
}

bool CVkOrvikSAMatrixUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                      VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto matrix = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(device);
  if (!matrix) return false;
  groups.clear();
  VK_TRY
    auto& group = AddGroup(groups, "Orvik Matrix Properties", matrix, true);
    auto pair = matrix->GetSAHAZarn();
    // A router without a pair still gets every row, with empty texts, so the layout of the pane
    // does not change.
    const bool hasPair = pair != nullptr;
    // The one row whose last argument varies: it follows the matrix's active state, while the
    // other rows pass true.
    AddText(group, "Name", hasPair ? pair->GetAlias() : std::string(), !matrix->IsActive());
    ipItem = AddText(group, "Base IP", hasPair ? pair->GetBaseIP() : std::string(), true);
    // The 0 is a filler and is not looked up, because the description calls below are guarded by
    // hasPair too.
    const int entityType = hasPair ? pair->GetP2EntityType() : 0;
    AddText(group, "Type", hasPair ? CVkDBHarnwell::GetEntityClassDescription(entityType) : std::string(), true);
    AddText(
        group, "Sub Type",
        hasPair ? CVkDBHarnwell::GetEntitySubTypeDescription(entityType, pair->GetP2EntitySubtype()) : std::string(),
        true);
    auto primary = hasPair ? pair->GetPrimaryController() : nullptr;
    auto redundant = hasPair ? pair->GetRedundantController() : nullptr;
    AddText(group, "Primary Serial Number", primary ? primary->GetSerialNumber() : std::string(), true);
    AddText(group, "Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string(), true);
    return true;
  VK_CATCH_RETURN("CVkOrvikSAMatrixUIInterface::GetDevPropertyItems()", true)
}

// Only the "Name" row leads to a change. False comes back for a missing matrix or main frame, a
// name conflict or a name that is too long; true comes back after a rename, for other captions and
// when no controller is active. The conflict check runs first, so a name already in use is refused
// even while the router has no active controller.
bool CVkOrvikSAMatrixUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                        DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                        const std::string& newValue) {
  VK_TRY
    auto matrix = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(device);
    if (!matrix || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
    if (!platform::EqualsNoCase(caption, "Name")) return true;
    if (!CheckNameConflict(newValue, matrix, groupDevice)) return false;
    auto pair = matrix->GetSAHAZarn();
    // Without an active controller the alias stays as it was, although the result is true.
    if (!pair || !pair->GetActiveZarn()) return true;
    if (platform::CharacterCount(newValue) >= kMaxNameLength) {
      UiServices().MessageBox("The maximum length of name is 64.", kProgramTitle, MB_OK);
      return false;
    }
    // The alias is set twice, first plainly and then with kSendAlias.
    pair->SetAlias(newValue);
    pair->SetAlias(newValue, kSendAlias);
    // Comes last because the show name is read anew from the matrix instead of being taken from
    // newValue.
    ShowNewName(treeItem, GetDeviceShowName(matrix));
    return true;
  VK_CATCH_RETURN("CVkOrvikSAMatrixUIInterface::DevPropChangeUIHandle()", true)
}

// --- discovery ------------------------------------------------------------------------------------

CVkDevicePtr CVkOrvikSAMatrixUIInterface::CheckSAZarnIPConflict(const std::shared_ptr<CVkOrvikSAMatrix>& matrix) {
  // Two look-ups in a fixed order: first the registered pairs of this router type, then devices of
  // other types. A conflict with a pair therefore hides one with another type. Null means that
  // neither found any.
  if (!matrix) return nullptr;
  auto pair = matrix->GetSAHAZarn();
  if (auto known = CVkP2HADeviceUIInterface::FindConflictingRegisteredPair(
          DeviceType::OrvikSAMatrix, matrix, pair, [](const CVkDevicePtr& device) -> std::shared_ptr<CVkP2HADevice> {
            // Tells the shared search how to get from a registered device to its pair; a device of
            // another class yields null.
            auto registered = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(device);
            return registered ? registered->GetSAHAZarn() : nullptr;
          }))
    return known;
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(matrix, DeviceType::OrvikSAMatrix);
}

// Identifies the announced router by one of its controllers, the active one if there is one,
// otherwise the standby. A registered router matches when its pair has that base IP or that MAC
// address and both signal counts agree. The first match in list order wins.
std::shared_ptr<CVkOrvikSAMatrix> CVkOrvikSAMatrixUIInterface::FindSAMatrix(
    const std::shared_ptr<CVkOrvikSAMatrix>& matrix) {
  auto pair = matrix ? matrix->GetSAHAZarn() : nullptr;
  if (!pair) return nullptr;
  auto controller = pair->GetActiveZarn();
  if (!controller) controller = pair->GetStandbyZarn();
  if (!controller) return nullptr;
  const std::string baseIP = controller->GetBaseIP();
  const std::string mac = controller->GetMACAddress();
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    // The announced matrix itself and deleted entries must not match, or a router would be merged
    // into itself or into an entry on its way out.
    if (!device || device == matrix || device->IsDeleted() || device->GetDeviceType() != DeviceType::OrvikSAMatrix)
      continue;
    auto known = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(device);
    auto knownPair = known ? known->GetSAHAZarn() : nullptr;
    if (!knownPair) continue;
    // An empty text identifies nothing.
    const bool sameUnit = (!baseIP.empty() && platform::EqualsNoCase(knownPair->GetBaseIP(), baseIP)) ||
                          (!mac.empty() && platform::EqualsNoCase(knownPair->GetMACAddress(), mac));
    // The counts must match as well. The same MAC address with 64 inputs against a known 128 is no
    // match, so AddDeviceIntoList registers a second router.
    if (sameUnit && known->GetInputCount() == controller->GetInputCount() &&
        known->GetOutputCount() == controller->GetOutputCount())
      return known;
  }
  return nullptr;
}

// Factory for the shared merge, which handles controllers through their base pointer and needs the
// concrete class from here.
CVkP2HADeviceUIInterface::ControllerPtr CVkOrvikSAMatrixUIInterface::CreateSAZarn() {
  return std::make_shared<CVkOrvikSAZarn>();
}

void CVkOrvikSAMatrixUIInterface::MergeSAZarn(const CVkP2HADeviceUIInterface::ControllerPtr& found,
                                              const CVkP2HADeviceUIInterface::ControllerPtr& known,
                                              const std::shared_ptr<CVkP2HADevice>& pair) {
  CVkP2HADeviceUIInterface::MergeController(found, known, pair, &CreateSAZarn);
}

// Holds the path of a discovered router: look up, register or merge, then report or check. An
// address conflict does not stop the registration or the merge; it only replaces the pair check
// with a notification.
int CVkOrvikSAMatrixUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                                   std::shared_ptr<VkProtocol::CVkProtocol> /*protocol*/) {
  VK_TRY
    auto matrix = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!matrix || mainFrame == 0) return 0;
    auto pair = matrix->GetSAHAZarn();
    if (!pair) return 0;
    CVkDevicePtr conflict;
    std::shared_ptr<CVkOrvikSAMatrix> known;
    {
      // One lock spans both look-ups, so they see the same state of the list. It is released
      // before the merge, the append and the notification.
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = CheckSAZarnIPConflict(matrix);
      known = FindSAMatrix(matrix);
    }
    int result = 1;
    std::shared_ptr<CVkOrvikSAHAZarn> knownPair = known ? known->GetSAHAZarn() : nullptr;
    if (knownPair) {
      // The known router stays the registered object and takes over the type and the controllers,
      // primary to primary and redundant to redundant. The announced matrix is not added to the
      // list.
      known->SetMatrixType(matrix->GetMatrixType());
      MergeSAZarn(pair->GetPrimaryController(), knownPair->GetPrimaryController(), knownPair);
      MergeSAZarn(pair->GetRedundantController(), knownPair->GetRedundantController(), knownPair);
      knownPair->SetDiscovered(true);
      known->SetDiscovered(true);
      result = 2;
    } else {
      // Both marks are set before the append, so that whoever finds the router in the list already
      // sees it as discovered.
      pair->SetDiscovered(true);
      matrix->SetDiscovered(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(matrix);
    }
    if (conflict) {
      // Names the object that is in the list: the new matrix after a registration, the known one
      // after a merge.
      NotifyIPConflict(mainFrame, result == 1 ? CVkDevicePtr(matrix) : CVkDevicePtr(known), conflict);
      // Neither kept nor handed to the pair worker: its connections go with it.
      if (result == 2) pair->Disconnect();
    } else if (result == 1) {
      // A newly registered pair has no second pair to be checked against, hence null.
      pair->QueuePairCheck(nullptr);
    } else {
      // The known pair runs the check and receives the announced pair, which would otherwise be
      // dropped with its matrix.
      knownPair->QueuePairCheck(pair);
    }
    return result;
  VK_CATCH_RETURN("CVkOrvikSAMatrixUIInterface::AddDeviceIntoList()", 0)
}

void CVkOrvikSAMatrixUIInterface::DoPingFail(const CVkDevicePtr& device) {
  VK_TRY
    CVkP2HADeviceUIInterface::PairPingFail(device);
  VK_CATCH_VOID("CVkOrvikSAMatrixUIInterface::DoPingFail()")
}

void CVkOrvikSAMatrixUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  VK_TRY
    CVkP2HADeviceUIInterface::PairDiscovery(device);
  VK_CATCH_VOID("CVkOrvikSAMatrixUIInterface::SendDiscoveryPackge()")
}

// Decides by the image type alone; the third argument, the image kind, plays no part for a router.
bool CVkOrvikSAMatrixUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int) {
  return IsMatchedImageType(device, imageType);
}
