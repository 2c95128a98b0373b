/*
 * Gives Bremt boxes their tree texts, renaming, alarm judging and download state.
 * RequestAlarmNotify switches the reports on and starts the definitions, and later reports enter
 * through AlarmRefreshUIHandle. Both paths lead to JudgeAlarmParaValue, which passes a met
 * condition to UpdateAlarmParaMap, and that raises it in alarms_. Texts that differ between models
 * come from model_. The alarm steps and the tree comparison catch exceptions themselves and fall
 * back to a fixed result, so one bad device does not stop the caller.
 */
#include "vorlign/uiinterfaces/VkBremtUIInterface.h"

#include "platform/DialogResults.h"
#include "platform/Result.h"
#include "platform/Text.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkBremtBox.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace {

constexpr const char* kNameNotSentText = "Failed to send the new name to the device. The name is not changed.";

}  // namespace

CVkBremtUIInterface::CVkBremtUIInterface(const BremtUiModel& model, const char* module, const char* className,
                                         const UiAlarmFlags& alarms)
    : CVkDeviceUIInterface(alarms), model_(model), module_(module), className_(className) {
  // Null selects the standard reset, so resetDiscovery_ can be called as soon as the object
  // exists.
  SetDiscoveryReset(nullptr);
}

// An empty function restores the default, so resetDiscovery_ is not left empty. The default
// fetches the discovery manager when the reset runs, not when it is set.
void CVkBremtUIInterface::SetDiscoveryReset(DiscoveryReset reset) {
  resetDiscovery_ = reset ? std::move(reset) : DiscoveryReset([](const CVkDevicePtr& device) {
    VkDiscovery::CVkDiscoveryManager::GetInstance()->ResetAllDiscovery(device);
  });
}

// Uses the class name given to the constructor, so a report names the concrete class:
// "RequestAlarmNotify" becomes that name followed by "::RequestAlarmNotify()".
std::string CVkBremtUIInterface::Where(const char* method) const {
  return std::string(className_) + "::" + method + "()";
}

// --- titles and tree --------------------------------------------------------------------------

std::string CVkBremtUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + device->GetAlias() : std::string();
}

std::string CVkBremtUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? device->GetBDXType() : std::string();
}

// A box under a parent is shown in the parent's view, and a box without one is its own view.
CVkDevicePtr CVkBremtUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  if (!device) return nullptr;
  auto parent = device->GetParent();
  return parent ? parent : device;
}

// Unlike GetViewDevice this does not fall back to the box itself: without a parent the answer is
// null.
CVkDevicePtr CVkBremtUIInterface::GetCloseDevice(const CVkDevicePtr& device) {
  return device ? device->GetParent() : nullptr;
}

std::string CVkBremtUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return CBremtUiTools::ShowName(device);
}

void CVkBremtUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  GreyTreeMenuByState(device, menu);
}

int CVkBremtUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                            int sortType, int sortOrder) {
  VK_TRY
    return CompareTreeByAddressOrName(existing, newDevice, treeLevel, sortType, sortOrder,
                                      &CBremtUiTools::TreeTypeTest);
  // An exception during the comparison gives the undecided answer, so a failed comparison does not
  // force an order on the tree.
  VK_CATCH_RETURN_IN(module_, Where("CompareTreeDevItem"), UI_COMPARE_UNDECIDED)
}

// True means the edit may stand, which includes captions other than "Name", although nothing is
// changed for them here. False means it was refused. The steps run from the conflict check to the
// box and then to the alias and the tree, so a refusal at any point leaves the alias as it was.
bool CVkBremtUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                const std::string& newValue) {
  auto box = AsFamilyBox(device);
  if (!box || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  if (!platform::EqualsNoCase(caption, "Name")) return true;
  if (!CheckNameConflict(newValue, box->GetParent(), groupDevice)) return false;
  // The box reports its own name when it comes online: a name it did not
  // take would come back at the next start, so the name changes only once
  // the box answered it.
  auto pane = box->GetBDXPane();
  // A box without a pane has no name parameter to set. E_FAIL sends it down the same path as a box
  // that refuses: log line, message box, alias unchanged.
  const int taken =
      pane ? AlarmConnection(box).set(DeviceServices().GetPaneWenName(*pane), newValue, box->GetAlias()) : E_FAIL;
  if (taken != S_OK) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s: %s did not take the name \"%s\" (%d).",
                                      Where("DevPropChangeUIHandle").c_str(), box->GetIPAddress().c_str(),
                                      newValue.c_str(), taken);
    UiServices().MessageBox(kNameNotSentText, kProgramTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  box->SetAlias(newValue);
  MainFrameOperations().FreshDeviceTitle();
  const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
  // Only sort types 1 to 3 rewrite the item's text; with 0 or 4 it is left alone. The title
  // refresh above happens for every sort type.
  if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, GetDeviceShowName(box));
  return true;
}

// --- alarm texts --------------------------------------------------------------------------------

std::string CVkBremtUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkBremtUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

bool CVkBremtUIInterface::NeedDisconnectAlarm(const CVkDevicePtr& device) {
  auto box = AsFamilyBox(device);
  // A device that is not a box of this family gets no disconnect alarm, and neither does a box
  // whose active member reads 0.
  return box && box->GetMemberActive() != 0;
}

std::string CVkBremtUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  // Event 0 means the model has no discovery alarm: the text is empty and eventCode keeps the
  // caller's value. Callers that want only the text may pass null.
  if (model_.discoveryEvent == 0) return {};
  if (eventCode != nullptr) *eventCode = model_.discoveryEvent;
  return EventMessage(model_.discoveryEvent, {});
}

std::string CVkBremtUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  auto box = AsFamilyBox(device);
  // A model with an empty name has no such message. Otherwise name and software version are
  // joined: "AB" with version "1.2" gives the argument "AB_1.2".
  if (!box || *model_.model == '\0') return {};
  return EventMessage(vkevent::NoConfigurationFile, {std::string(model_.model) + "_" + box->GetSWVersion()});
}

// --- parameter alarms -----------------------------------------------------------------------------

void CVkBremtUIInterface::RequestAlarmNotify(const CVkDevicePtr& device, int judge) {
  VK_TRY
    auto box = AsFamilyBox(device);
    // An inactive box is skipped before anything is switched on, as its reports and definitions
    // need the connection.
    if (!box || !box->IsActive()) return;
    PrepareAlarmNotify(*box);
    SetSlotAlarmNotify(box, true);
    const CBremtUiTools::CageRule rule = AlarmCageRule(*box);
    // Both callbacks refer to local variables of this method, so they must be called only while
    // StartDefinitionReports runs and must not be kept. The first notes cage values under the rule
    // read above; the second judges a value against its definition.
    CBremtUiTools::StartDefinitionReports(
        *box, judge != 0, AlarmConnection(box),
        [&](uint32_t code, const std::string& value) { CBremtUiTools::NoteCageValue(*box, rule, code, value); },
        [&](const VkAlarm::CVkAlarmData& d, const std::string& value) { JudgeAlarmParaValue(box, d, value); });
  VK_CATCH_VOID_IN(module_, Where("RequestAlarmNotify"))
}

void CVkBremtUIInterface::SetSlotAlarmNotify(const CVkDevicePtr& device, bool enable) {
  VK_TRY
    auto box = AsFamilyBox(device);
    // Turns the pane's reports on or off over the box's alarm connection; a device of another
    // family is ignored.
    if (box) CBremtUiTools::SwitchPaneReports(*box, enable, AlarmConnection(box));
  VK_CATCH_VOID_IN(module_, Where("SetSlotAlarmNotify"))
}

// Returns 0 once the report has been judged, whether or not it raised an alarm, and 1 for a
// foreign device, a missing record or an exception.
int CVkBremtUIInterface::AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  VK_TRY
    auto box = AsFamilyBox(device);
    if (!box || record == nullptr) return 1;
    CBremtUiTools::JudgeReport(
        *box, record->name, record->value,
        [&](const VkAlarm::CVkAlarmData& d, const std::string& value) { JudgeAlarmParaValue(box, d, value); });
    return 0;
  VK_CATCH_RETURN_IN(module_, Where("AlarmRefreshUIHandle"), 1)
}

void CVkBremtUIInterface::JudgeAlarmParaValue(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition,
                                              const std::string& value) {
  VK_TRY
    auto box = AsFamilyBox(device);
    auto pane = box ? box->GetBDXPane() : nullptr;
    // The pane is needed to evaluate the condition, so a box without one raises nothing here.
    if (!pane || !CVkParaAlarmTools::IsConditionMet(*pane, definition, value)) return;
    const uint32_t code = CBremtUiTools::CodeOf(UiAlarmAccess::WenName(definition));
    // A met condition can still be dropped. The parameter's code is weighed against the hardware
    // version, the box's cages and the four-cage gate, so a value that does not apply to this box
    // raises no alarm.
    if (CBremtUiTools::IsDropped(code, box->IsHWVersionC() != 0, CBremtUiTools::Cages(*box), FourCageGate(*box)))
      return;
    UpdateAlarmParaMap(box, definition);
  VK_CATCH_VOID_IN(module_, Where("JudgeAlarmParaValue"))
}

void CVkBremtUIInterface::UpdateAlarmParaMap(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition) {
  VK_TRY
    if (!device) return;
    // The key is made from the definition alone and does not tell two boxes apart; the device is
    // handed to Raise beside it.
    CBremtUiTools::Raise(alarms_, *this, device, definition, AlarmKey(definition));
  VK_CATCH_VOID_IN(module_, Where("UpdateAlarmParaMap"))
}

// --- downloads ------------------------------------------------------------------------------------

bool CVkBremtUIInterface::IsDeviceDownloading(int port, const CVkDevicePtr& device) {
  // With no download running the answer is false for any port or device. Without a device the port
  // number decides, as when the USB side asks; with a device the port argument is ignored and the
  // device itself is checked against the running download.
  if (!download_.IsRunning()) return false;
  if (!device) return download_.Serves(port);
  return CBremtUiTools::IsPairPortBusy(download_, device);
}

// Gathers everything the download dialog needs from the box and the image record. The box must not
// be null, as its EDID data is read without a test.
DownloadDialogInputs CVkBremtUIInterface::BoxDownloadInputs(const std::shared_ptr<CVkBremtBox>& box,
                                                            const std::filesystem::path& imageFile,
                                                            const FLASH_IMAGE_INFO& record) {
  DownloadDialogInputs inputs;
  const auto imageType = static_cast<int32_t>(record.imageType);
  inputs.imageType = imageType;
  // The dialog gets both the raw image type and this 1 or 0 derived from it, so the two must come
  // from the same record.
  inputs.applicationImage = CBremtUiTools::IsApplicationImage(imageType) ? 1 : 0;
  inputs.path = imageFile.string();
  inputs.device = box;
  inputs.dataLength = record.imageLength;
  inputs.edidData = box->GetEdidData();
  // The capacity is the class's fixed EDID size and is not measured from the data passed above.
  inputs.edidCapacity = CVkBremtBox::kEdidSize;
  return inputs;
}
