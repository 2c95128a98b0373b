/*
 * Moves configurations between an offline pair, which has a model but no hardware, and a connected
 * pair the user picks. Upload lets the connected pair fetch its configuration first and then
 * copies that model into the offline one; send copies the other way and starts the download on the
 * connected pair. Both go through the same choice by configuration type, refuse while the
 * connected model is in online update, and refresh the connected pair's open view at the end. The
 * configuration type also gives the offline pair its name and limits the registry to one pair of
 * each type.
 */
#include "vorlign/uiinterfaces/VkHASystemCtrlVTUIInterface.h"

#include <mutex>

#include "corvane/model/SCCommonCfg.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace {

// These numbers are compared both with an offline pair's configuration type and with a model's
// configuration version, so the two numberings have to stay in step.
constexpr int kTarvoType = 4;
constexpr int kMelkoType = 5;

// A pair with no open window has nothing to refresh and is passed over.
void RefreshOpenView(const CVkDevicePtr& pair) {
  IMainFrameOperations& frame = MainFrameOperations();
  if (const platform::HWND child = frame.GetDeviceChildFrame(pair)) frame.RefreshMenuTree(child);
}

}  // namespace

std::string CVkHASystemCtrlVTUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto offline = std::dynamic_pointer_cast<CVkHASystemControllerVT>(device);
  if (!offline) return {};
  // As a controller's view: the mark tells that the configuration differs
  // from its file.
  auto model = offline->GetConfiguration();
  return (model && model->IsModified() ? "*" : "") + GetDeviceShowName(device);
}

std::string CVkHASystemCtrlVTUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto offline = std::dynamic_pointer_cast<CVkHASystemControllerVT>(device);
  // The name comes from the type alone. It can still tell offline pairs apart, because
  // AddDeviceIntoList turns away a second pair of the same type.
  return offline ? CVkHASystemControllerVT::AliasOfVersion(offline->GetConfigType()) : std::string();
}

int CVkHASystemCtrlVTUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                                    std::shared_ptr<VkProtocol::CVkProtocol> /*protocol*/) {
  VK_TRY
    auto offline = std::dynamic_pointer_cast<CVkHASystemControllerVT>(device);
    if (!offline) return 0;
    // Held from the search to the append. If it were released in between, two threads could both
    // find no pair of the type and both add one.
    std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
    for (const auto& listed : CVkDBHarnwell::GetInstance()->GetLiveDeviceList()) {
      auto other = std::dynamic_pointer_cast<CVkHASystemControllerVT>(listed);
      if (other && other != offline && other->GetDeviceType() == DeviceType::HASystemControllerVT &&
          other->GetConfigType() == offline->GetConfigType())
        return 2;
    }
    offline->SetActive(true);
    CVkDBHarnwell::GetInstance()->AppendDevice(offline);
    return 1;
  VK_CATCH_RETURN("CVkHASystemCtrlVTUIInterface::AddDeviceIntoList()", 0)
}

std::shared_ptr<CVkHASystemcontroller> CVkHASystemCtrlVTUIInterface::ChooseController(
    const CVkHASystemControllerVT& offline) {
  const int type = offline.GetConfigType();
  // Types 1 to 5 are accepted; the last constant is also the upper limit, so a new type needs that
  // limit and the mapping below extended.
  if (type < 1 || type > kMelkoType) {
    Box("Unkown configuration type.", MB_OK);
    return nullptr;
  }
  // Types 1 to 3 keep class 4, type 4 gets 9 and type 5 gets 13. The dialog receives this class
  // along with the type itself.
  int32_t entityClass = 4;
  if (type == kTarvoType) entityClass = 9;
  if (type == kMelkoType) entityClass = 13;
  std::shared_ptr<CVkDevice> chosen;
  if (!UiServices().SelectConfigController(entityClass, type, chosen)) return nullptr;
  // A choice that is not a connected pair turns into null here, which callers treat like a
  // cancelled dialog.
  return std::dynamic_pointer_cast<CVkHASystemcontroller>(chosen);
}

bool CVkHASystemCtrlVTUIInterface::UploadConfiguration(const CVkDevicePtr& device) {
  auto offline = std::dynamic_pointer_cast<CVkHASystemControllerVT>(device);
  if (!offline) return false;
  auto chosen = ChooseController(*offline);
  if (!chosen) return false;
  auto source = chosen->GetConfiguration();
  auto target = offline->GetConfiguration();
  if (!source || !target) return false;
  if (source->IsOnlineUpdating()) {
    Box("Uploads are not allowed in Online update mode.", MB_OK);
    return false;
  }
  int answer = IDNO;
  if (!source->IsModified()) {
    const int version = static_cast<int>(source->GetConfigureVersion());
    const char* question = "Load configuration from SC?";
    if (version == kMelkoType) question = "Load configuration from Saltor 1500?";
    if (version == kTarvoType) question = "Load configuration from Lunet?";
    answer = Box(question, MB_YESNO | MB_ICONQUESTION);
  } else {
    answer =
        Box("The configuration will be up loaded from device and will overwrite the current configuration. "
            "\r\nDo you wish to continue ?",
            MB_YESNO | MB_ICONWARNING);
  }
  if (answer != IDYES) return false;
  if (chosen->RequestConfiguration(1) == 0) return false;
  // The upload may have put a new model in place.
  if (auto uploaded = chosen->GetConfiguration()) source = uploaded;
  target->CopyFrom(source.get(), 1);
  // The copy exists in no file yet, so the offline model is marked as modified and its title gets
  // the star.
  target->SetModified(1);
  // The connected pair is refreshed, not the offline one, because the upload has changed its model
  // as well.
  RefreshOpenView(chosen);
  return true;
}

bool CVkHASystemCtrlVTUIInterface::SendConfigurationToController(const CVkDevicePtr& device) {
  auto offline = std::dynamic_pointer_cast<CVkHASystemControllerVT>(device);
  if (!offline) return false;
  auto chosen = ChooseController(*offline);
  if (!chosen) return false;
  auto source = offline->GetConfiguration();
  auto target = chosen->GetConfiguration();
  if (!source || !target) return false;
  if (target->IsOnlineUpdating()) {
    Box("Downloads are not allowed in Online update mode.", MB_OK);
    return false;
  }
  if (target->IsDownloading()) {
    Box("Download in process. Please wait till the download finishes.", MB_OK);
    return false;
  }
  if (Box("Sending (downloading) the configuration will replace the configuration currently on the System "
          "Controller. Continue?",
          MB_YESNO | MB_ICONWARNING) != IDYES)
    return false;
  // Emptied before the copy, so that nothing from the earlier configuration can remain beside the
  // copied one.
  target->ClearData();
  target->CopyFrom(source.get(), 1);
  chosen->DownloadConfiguration();
  // Its open pages show the copy, also when the download failed.
  RefreshOpenView(chosen);
  return true;
}
