/*
 * Builds a system controller without a network connection and lists it in the registry, or returns
 * the listed one with the same properties. The registry decides first whether an equal device
 * exists; only a controller that is kept gets its model reset and marked as initialized and
 * unmodified.
 */
#include "vorlign/registry/VkOfflineController.h"

#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

// AddDevice's answer when the registry holds an equal device already.
constexpr int kAlreadyListed = 2;

// Entity class, version and variant must all match. The variant is read from the model's class, so
// a listed controller without a model counts as not being the third variant.
std::shared_ptr<CVkHASystemControllerVT> FindListed(int32_t entityClass, int version, bool thirdVariant) {
  for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (!device || device->GetDeviceType() != DeviceType::HASystemControllerVT) continue;
    auto listed = std::dynamic_pointer_cast<CVkHASystemControllerVT>(device);
    if (!listed || listed->GetEntityClass() != entityClass || listed->GetConfigureVersion() != version) continue;
    const bool isThird = dynamic_cast<CSystemCtrlConfig_V3*>(listed->GetConfiguration().get()) != nullptr;
    if (isThird == thirdVariant) return listed;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<CVkHASystemControllerVT> CreateOfflineController(int32_t entityClass, int version, bool thirdVariant) {
  VK_TRY
    auto controller = std::make_shared<CVkHASystemControllerVT>();
    controller->SetEntityClass(entityClass);
    controller->CreateConfiguration(version);
    controller->SetOfflineAlias();
    controller->AddOfflineMember();
    // The second argument is the protocol, null because an offline controller has no connection.
    if (CVkDBHarnwell::GetInstance()->AddDevice(controller, nullptr) == kAlreadyListed) {
      if (auto listed = FindListed(entityClass, version, thirdVariant)) return listed;
    }
    if (auto model = controller->GetConfiguration()) {
      // As created it must hold what loading its file back adds.
      model->ClearAsNew();
      model->SetInitialized(1);
      model->SetModified(0);
    }
    if (version == 4 || version == 5) controller->InitSmallScaleConfiguration();
    return controller;
  VK_CATCH_RETURN("CreateOfflineController()", nullptr)
}
