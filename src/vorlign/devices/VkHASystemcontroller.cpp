/*
 * Keeps the configuration model of a system-controller pair and passes transfers, board data and
 * panel requests to the active controller. A model is built on the calling thread, filled with
 * limits from a capability file, then put in place on the user-interface thread; work that needs
 * it waits in a queue, ordered by the number each model gets. The pair, its pages and the
 * transfers share the model by shared pointer, so a replaced one lives until its last holder lets
 * go. The state lock guards the model pointer, and a separate lock guards the queue and the
 * counters.
 */
#include "vorlign/devices/VkHASystemcontroller.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "platform/Net.h"
#include "platform/Result.h"
#include "platform/Text.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/core/UiExecutor.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkCapabilityFile.h"
#include "vorlign/devices/VkP2Controller.h"

namespace {

using VkBDXData::SC_CFG_OPTION;
using VkBDXData::SSSC_CFG_OPTION;
using Setter = void (CSCCommonCfg::*)(int);

// The model setting each value of the full capability record feeds, by index.
constexpr Setter kFullSetters[SC_CFG_OPTION::Count] = {
    &CSCCommonCfg::SetMaxLevelCount,
    &CSCCommonCfg::SetMaxCompCount,
    &CSCCommonCfg::SetMaxCatCount,
    &CSCCommonCfg::SetMaxSrcCount,
    &CSCCommonCfg::SetMaxDestCount,
    &CSCCommonCfg::SetMaxReentryCount,
    &CSCCommonCfg::SetMaxTielineCount,
    &CSCCommonCfg::SetMaxTielineSrcCount,
    &CSCCommonCfg::SetMaxSyncRefCount,
    &CSCCommonCfg::SetMaxBlockCount,
    &CSCCommonCfg::SetMaxSalvoGrpCount,
    &CSCCommonCfg::SetMaxSalvoEntryCount,
    &CSCCommonCfg::SetMaxLevelListCount,
    &CSCCommonCfg::SetMaxDatakeyListCount,
    &CSCCommonCfg::SetMaxSalvoKeyListCount,
    &CSCCommonCfg::SetMaxFeatKeyListCount,
    &CSCCommonCfg::SetMaxSalvoIncludeListCount,
    &CSCCommonCfg::SetMaxSrcIncludeListCount,
    &CSCCommonCfg::SetMaxDestIncludeListCount,
    &CSCCommonCfg::SetMaxSoftSourceCount,
    &CSCCommonCfg::SetMaxSoftDestCount,
    &CSCCommonCfg::SetMaxSoftFeatCount,
    &CSCCommonCfg::SetMaxPanelCount,
    &CSCCommonCfg::SetMaxPanelKeysCount,
    &CSCCommonCfg::SetMaxPanelAddressCount,
    &CSCCommonCfg::EnableSysParam,
    &CSCCommonCfg::EnableKrlSysParam,
    &CSCCommonCfg::EnableSyncSysParam,
    &CSCCommonCfg::EnableNetSysParam,
    &CSCCommonCfg::EnableSnmpParam,
    &CSCCommonCfg::EnableLevels,
    &CSCCommonCfg::EnableComponents,
    &CSCCommonCfg::EnableCategories,
    &CSCCommonCfg::EnableSources,
    &CSCCommonCfg::EnableDestinations,
    &CSCCommonCfg::EnableReentries,
    &CSCCommonCfg::EnableTielines,
    &CSCCommonCfg::EnableTielineSrcs,
    &CSCCommonCfg::EnableSyncrefDefs,
    &CSCCommonCfg::EnableBlocks,
    &CSCCommonCfg::EnableSalvoGroups,
    &CSCCommonCfg::EnableSalvoEntries,
    &CSCCommonCfg::EnableLevLists,
    &CSCCommonCfg::EnableDataKeyLists,
    &CSCCommonCfg::EnableSalvoKeyLists,
    &CSCCommonCfg::EnableFeatKeyLists,
    &CSCCommonCfg::EnableSalvoIncLists,
    &CSCCommonCfg::EnableSrcIncLists,
    &CSCCommonCfg::EnableDestIncLists,
    &CSCCommonCfg::EnableSoftSrcs,
    &CSCCommonCfg::EnableSoftDests,
    &CSCCommonCfg::EnableSoftFeats,
    &CSCCommonCfg::EnablePanels,
    &CSCCommonCfg::SetStartCompType,
    &CSCCommonCfg::SetEndCompType,
};

// The same for the compact record.
constexpr Setter kCompactSetters[SSSC_CFG_OPTION::Count] = {
    &CSCCommonCfg::SetMaxLevelCount,
    &CSCCommonCfg::SetMaxCompCount,
    &CSCCommonCfg::SetMaxCatCount,
    &CSCCommonCfg::SetMaxSrcCount,
    &CSCCommonCfg::SetMaxDestCount,
    &CSCCommonCfg::SetMaxSyncRefCount,
    &CSCCommonCfg::SetMaxBlockCount,
    &CSCCommonCfg::SetMaxSalvoGrpCount,
    &CSCCommonCfg::SetMaxSalvoEntryCount,
    &CSCCommonCfg::SetMaxDatakeyListCount,
    &CSCCommonCfg::SetMaxSalvoKeyListCount,
    &CSCCommonCfg::SetMaxSalvoIncludeListCount,
    &CSCCommonCfg::SetMaxSrcIncludeListCount,
    &CSCCommonCfg::SetMaxDestIncludeListCount,
    &CSCCommonCfg::SetMaxPanelCount,
    &CSCCommonCfg::SetMaxPanelKeysCount,
    &CSCCommonCfg::SetMaxPanelAddressCount,
    &CSCCommonCfg::SetMaxLevelListCount,
    &CSCCommonCfg::EnableSysParam,
    &CSCCommonCfg::EnableKrlSysParam,
    &CSCCommonCfg::EnableSyncSysParam,
    &CSCCommonCfg::EnableLevels,
    &CSCCommonCfg::EnableComponents,
    &CSCCommonCfg::EnableCategories,
    &CSCCommonCfg::EnableSources,
    &CSCCommonCfg::EnableDestinations,
    &CSCCommonCfg::EnableSyncrefDefs,
    &CSCCommonCfg::EnableBlocks,
    &CSCCommonCfg::EnableSalvoGroups,
    &CSCCommonCfg::EnableSalvoEntries,
    &CSCCommonCfg::EnableDataKeyLists,
    &CSCCommonCfg::EnableSalvoKeyLists,
    &CSCCommonCfg::EnablePanels,
    &CSCCommonCfg::EnableSalvoIncLists,
    &CSCCommonCfg::EnableSrcIncLists,
    &CSCCommonCfg::EnableDestIncLists,
    &CSCCommonCfg::EnableLevLists,
    &CSCCommonCfg::SetStartCompType,
    &CSCCommonCfg::SetEndCompType,
};

// The limits a capability record may set, with the element names that set them.
using Getter = int (CSCCommonCfg::*)() const;
// Pairs the setter with the getter of the same limit, so that CapToVariantLimits can read, compare
// and write it in one loop; the name appears in the log line.
struct LimitField {
  Setter set;
  Getter get;
  const char* name;
};
// A limit left out here is never capped, so a new count setter in the tables above needs a row in
// this one too. The Enable switches and component types have no rows, as they are not sizes.
constexpr LimitField kLimitFields[] = {
    {&CSCCommonCfg::SetMaxLevelCount, &CSCCommonCfg::GetMaxLevelCount, "Level"},
    {&CSCCommonCfg::SetMaxCompCount, &CSCCommonCfg::GetMaxCompCount, "Component"},
    {&CSCCommonCfg::SetMaxCatCount, &CSCCommonCfg::GetMaxCatCount, "Category"},
    {&CSCCommonCfg::SetMaxSrcCount, &CSCCommonCfg::GetMaxSrcCount, "Source"},
    {&CSCCommonCfg::SetMaxDestCount, &CSCCommonCfg::GetMaxDestCount, "Destination"},
    {&CSCCommonCfg::SetMaxReentryCount, &CSCCommonCfg::GetMaxReentryCount, "Reentry"},
    {&CSCCommonCfg::SetMaxTielineCount, &CSCCommonCfg::GetMaxTielineCount, "Tieline"},
    {&CSCCommonCfg::SetMaxTielineSrcCount, &CSCCommonCfg::GetMaxTielineSrcCount, "TielineSource"},
    {&CSCCommonCfg::SetMaxSyncRefCount, &CSCCommonCfg::GetMaxSyncRefCount, "SyncReference"},
    {&CSCCommonCfg::SetMaxBlockCount, &CSCCommonCfg::GetMaxBlockCount, "Block"},
    {&CSCCommonCfg::SetMaxSalvoGrpCount, &CSCCommonCfg::GetMaxSalvoGrpCount, "SalvoGroup"},
    {&CSCCommonCfg::SetMaxSalvoEntryCount, &CSCCommonCfg::GetMaxSalvoEntryCount, "SalvoEntry"},
    {&CSCCommonCfg::SetMaxLevelListCount, &CSCCommonCfg::GetMaxLevelListCount, "LevelList"},
    {&CSCCommonCfg::SetMaxDatakeyListCount, &CSCCommonCfg::GetMaxDatakeyListCount, "DataKeyList"},
    {&CSCCommonCfg::SetMaxSalvoKeyListCount, &CSCCommonCfg::GetMaxSalvoKeyListCount, "SalvoKeyList"},
    {&CSCCommonCfg::SetMaxFeatKeyListCount, &CSCCommonCfg::GetMaxFeatKeyListCount, "FeatureKeyList"},
    {&CSCCommonCfg::SetMaxSalvoIncludeListCount, &CSCCommonCfg::GetMaxSalvoIncludeListCount, "SalvoIncludeList"},
    {&CSCCommonCfg::SetMaxSrcIncludeListCount, &CSCCommonCfg::GetMaxSrcIncludeListCount, "SourceIncludeList"},
    {&CSCCommonCfg::SetMaxDestIncludeListCount, &CSCCommonCfg::GetMaxDestIncludeListCount, "DestinationIncludeList"},
    {&CSCCommonCfg::SetMaxSoftSourceCount, &CSCCommonCfg::GetMaxSoftSourceCount, "SoftSource"},
    {&CSCCommonCfg::SetMaxSoftDestCount, &CSCCommonCfg::GetMaxSoftDestCount, "SoftDestination"},
    {&CSCCommonCfg::SetMaxSoftFeatCount, &CSCCommonCfg::GetMaxSoftFeatCount, "SoftFeature"},
    {&CSCCommonCfg::SetMaxPanelCount, &CSCCommonCfg::GetMaxPanelCount, "Panel"},
    {&CSCCommonCfg::SetMaxPanelKeysCount, &CSCCommonCfg::GetMaxPanelKeysCount, "Panel MaxKeyCount"},
    {&CSCCommonCfg::SetMaxPanelAddressCount, &CSCCommonCfg::GetMaxPanelAddressCount, "Panel MaxAddress"},
};

// A capability file cannot make a model larger than its variant's files:
// every limit above the one the variant starts with is capped to it.
void CapToVariantLimits(CSCCommonCfg& model) {
  // A fresh model of the same variant serves as the yardstick: it still holds the limits the
  // variant starts with, and it is dropped on return.
  const std::unique_ptr<CSCCommonCfg> own = CSCCommonCfg::CreateConfiguration(model.GetConfigureVersion(), nullptr);
  if (!own) return;
  for (const LimitField& field : kLimitFields) {
    const int value = std::invoke(field.get, model);
    const int limit = std::invoke(field.get, *own);
    // Only values above the variant's own are changed. With a limit of 512, a file value of 300
    // stays and 600 becomes 512.
    if (value <= limit) continue;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "Capability file: %s limit %d is above the configuration's own %d; %d is used",
                                      field.name, value, limit, limit);
    std::invoke(field.set, model, limit);
  }
}

// Capability file and model key of each configuration version.
struct CapabilitySource {
  const char* file;
  const char* key;
};
// Ordered by configuration version, with version 1 in row 0 and version 5 in row 4;
// CreateConfiguration indexes it by version minus one, so rows must not be reordered.
constexpr CapabilitySource kCapabilities[] = {
    {"systemcontroller_1.0.0.xml", "Saltor2000_V1"},
    {"systemcontroller_1.0.1.xml", "Saltor2000_V2"},
    {"systemcontroller_1.1.0.xml", "Saltor3000"},
    {"SCinSSSC_1.0.0.xml", "Tarvo-Lunet"},
    {"SCMelko_1.0.0.xml", "Melko"},
};

constexpr const char* kBoxCaption = "Vorlign";
constexpr const char* kNoOptionText = "Failed to get the configuration option of this device from BDX file.";

// The entity classes for which a capability record is looked up; for other classes the callers
// treat the record as missing.
bool IsPairClass(int entityClass) { return entityClass == 4 || entityClass == 9 || entityClass == 13; }

// The record's value, capped by the controller's own limit when that is set
// and smaller.
int Capped(int recordValue, int controllerLimit) {
  // A limit of 0 means that no controller has reported one. A record value of 512 stays 512 with
  // limit 0 or 1024, and becomes 256 with limit 256.
  return controllerLimit > 0 && controllerLimit < recordValue ? controllerLimit : recordValue;
}

}  // namespace

// What the set-up of a new model leaves to show once it is in place.
struct CVkHASystemcontroller::ModelSetup {
  // Filled while the model is built and read once it is installed, because message boxes belong on
  // the user-interface thread. The path matters only when the file failed.
  bool fileFailed = false;
  std::string filePath;
  bool optionMissing = false;
};

CVkHASystemcontroller::CVkHASystemcontroller() {
  SetDeviceType(DeviceType::HASystemController);
  CVkP2HADevice::SetAlias(kDefaultAlias);
}

CVkHASystemcontroller::~CVkHASystemcontroller() {
  {
    // This gives up the pair's own share only: someone who got the model from GetConfiguration may
    // still hold it.
    std::lock_guard<std::recursive_mutex> g(StateLock());
    model_.reset();
  }
  ClearRecordMaps();
  while (!savedUndo_.empty()) savedUndo_.pop_back();
  while (!savedRedo_.empty()) savedRedo_.pop_back();
}

// --- identity ---------------------------------------------------------------------------

bool CVkHASystemcontroller::IsLunetOrSaltor1500() const {
  // Read once into a local, so both comparisons see the same value even if another thread changes
  // the class.
  const int32_t c = entityClass_.load();
  return c == 9 || c == 13;
}

bool CVkHASystemcontroller::IsActiveModel62Flagged() const {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    // Sub information and status are looked at only for an active controller of class 4; any other
    // case answers false.
    if (!active || active->GetP2EntityType() != 4) return false;
    P2SubInfoRecord record{};
    active->GetSubInfo(&record);
    // Both conditions must hold: entity type 62 in the big-endian sub-information record, and bit
    // 0x10 in the status word.
    return platform::PayloadReader(record).BE32(CVkP2Controller::kSubInfoEntityType) == 62 &&
           (active->GetStatusWord() & 0x10) != 0;
  VK_CATCH_RETURN("CVkHASystemcontroller::IsActiveModel62Flagged()", false)
}

void CVkHASystemcontroller::ClearRecordMaps() {
  levelMap_.RemoveAll();
  sourceMap_.RemoveAll();
  destinationMap_.RemoveAll();
  destStatusMap_.RemoveAll();
  panelStatusMap_.RemoveAll();
  salvoGroupMap_.RemoveAll();
  salvoEntryMap_.RemoveAll();
}

// --- members ---------------------------------------------------------------------------

CVkHASystemcontroller::SystemControllerPtr CVkHASystemcontroller::GetPrimarySystemController() const {
  // Null when the place is empty or holds another kind of controller, so one test covers both.
  return std::dynamic_pointer_cast<CVkSystemController>(GetPrimaryController());
}
CVkHASystemcontroller::SystemControllerPtr CVkHASystemcontroller::GetRedundantSystemController() const {
  return std::dynamic_pointer_cast<CVkSystemController>(GetRedundantController());
}
CVkHASystemcontroller::SystemControllerPtr CVkHASystemcontroller::GetActiveSystemController() const {
  return std::dynamic_pointer_cast<CVkSystemController>(GetActiveController());
}
CVkHASystemcontroller::SystemControllerPtr CVkHASystemcontroller::GetStandbySystemController() const {
  return std::dynamic_pointer_cast<CVkSystemController>(GetStandbyController());
}

int CVkHASystemcontroller::GetMaxLevelNumber() const {
  auto active = GetActiveSystemController();
  // The 0 given without an active controller is what Capped reads as no limit, so a model built
  // offline keeps the record's sizes. The three getters below work the same way.
  return active ? active->GetMaxLevelNumber() : 0;
}
int CVkHASystemcontroller::GetMaxSourceNumber() const {
  auto active = GetActiveSystemController();
  return active ? active->GetMaxSourceNumber() : 0;
}
int CVkHASystemcontroller::GetMaxDestinationNumber() const {
  auto active = GetActiveSystemController();
  return active ? active->GetMaxDestinationNumber() : 0;
}
int CVkHASystemcontroller::GetMaxPanelNumber() const {
  auto active = GetActiveSystemController();
  return active ? active->GetMaxPanelNumber() : 0;
}

// --- configuration model ---------------------------------------------------------------

CVkHASystemcontroller::ModelPtr CVkHASystemcontroller::GetConfiguration() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  // Returns a share of the model. A caller should keep it for the whole of its work: a replacement
  // then cannot destroy the model under it, though the pair may already hold a newer one.
  return model_;
}

void CVkHASystemcontroller::SetCapabilityFolder(const std::filesystem::path& folder) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  capabilityFolder_ = folder;
}

std::filesystem::path CVkHASystemcontroller::GetCapabilityFolder() const {
  {
    std::lock_guard<std::recursive_mutex> g(StateLock());
    // A folder set for this pair wins. The workspace's folder is asked for after the lock is
    // released, so no foreign code runs under it.
    if (!capabilityFolder_.empty()) return capabilityFolder_;
  }
  return CVkWorkSpace::GetInstance()->GetBDXFilesPath();
}

// Builds the new model on the calling thread (a protocol worker when a
// controller presents its sub information): nobody else sees it yet. It is
// put in place on the user-interface thread, where the boxes are shown too.
void CVkHASystemcontroller::CreateConfiguration(int version) {
  VK_TRY
    auto setup = std::make_shared<ModelSetup>();
    // May come back null, and that null is still numbered and installed below: the pair then has
    // no model, but work waiting for it is let go.
    ModelPtr model(CSCCommonCfg::CreateConfiguration(static_cast<SC_CONFIGURE_VERSION>(version), nullptr));
    if (model) {
      CVkWorkSpace* workspace = CVkWorkSpace::GetInstance();
      // The pair is given to the model as its owner before any limit is set.
      model->Initial(workspace->GetMainFrame(), this, workspace->GetInterfaceUseOldStyle());
      // Every version for which the factory makes a model needs a row in the table, because the
      // index is not checked again here.
      const CapabilitySource& source = kCapabilities[version - 1];
      const std::filesystem::path path = VkBDXData::FindFileIgnoringCase(GetCapabilityFolder(), source.file);
      VkBDXData::SysCtrlCfgMap capabilities;
      // A file that cannot be read does not stop the set-up: the model goes in with the limits it
      // was created with, and the warning waits for InstallConfiguration.
      if (!VkBDXData::LoadSysCtrlCfgBDF(path, capabilities)) {
        setup->fileFailed = true;
        setup->filePath = path.string();
      } else {
        // An entity class without capability records is handled like a record missing from the
        // file.
        auto it = IsPairClass(entityClass_.load()) ? capabilities.find(source.key) : capabilities.end();
        if (it == capabilities.end() || !it->second) {
          setup->optionMissing = true;
        } else {
          const auto& v = it->second->values;
          // The setter table and the record share one order, so value i goes to setter i. Both
          // must change together.
          for (size_t i = 0; i < SC_CFG_OPTION::Count; ++i) std::invoke(kFullSetters[i], *model, v[i]);
          // These four must follow the loop, which has just set the same limits from the record
          // alone. They are lowered to what the active controller reports, if it reports anything.
          model->SetMaxLevelCount(Capped(v[SC_CFG_OPTION::Level], GetMaxLevelNumber()));
          model->SetMaxSrcCount(Capped(v[SC_CFG_OPTION::Source], GetMaxSourceNumber()));
          model->SetMaxDestCount(Capped(v[SC_CFG_OPTION::Destination], GetMaxDestinationNumber()));
          model->SetMaxPanelCount(Capped(v[SC_CFG_OPTION::Panel], GetMaxPanelNumber()));
          // Comes last so that it sees the final values; a setter called after it could lift a
          // limit above the variant's own again.
          CapToVariantLimits(*model);
        }
      }
    }
    uint64_t number = 0;
    {
      std::lock_guard<std::mutex> g(installLock_);
      // Numbers grow by one with each build. From here on RunWhenModelInPlace queues work until a
      // model with this number or a later one is in place.
      number = ++modelsBuilt_;
    }
    // Whatever keeps the model from its place must not keep the work waiting
    // for it forever.
    struct Unplaced {
      CVkHASystemcontroller& pair;
      uint64_t number;
      bool handedOver = false;
      ~Unplaced() {
        // Reached when posting throws, for example: the number is then reported as if installed,
        // and the waiting work runs on the model that is in place.
        if (!handedOver) pair.RunWorkWaitingForModel(number);
      }
    } unplaced{*this, number};
    std::weak_ptr<CVkDevice> weak = weak_from_this();
    // No shared pointer owns the pair, so a posted task could not tell whether it still exists.
    // The model is then installed directly on the calling thread.
    if (weak.expired()) {
      // Set before the call because InstallConfiguration releases the waiting work itself.
      unplaced.handedOver = true;
      InstallConfiguration(version, std::move(model), setup, number);
      return;
    }
    // The task holds the pair weakly, so a queued installation does not keep a removed pair alive;
    // if the pair is gone when the task runs, the model is simply dropped. The lambda is mutable
    // so that the model can be moved on.
    UiExecutor().Post([weak, version, model = std::move(model), setup, number]() mutable {
      if (auto self = std::static_pointer_cast<CVkHASystemcontroller>(weak.lock()))
        self->InstallConfiguration(version, std::move(model), setup, number);
    });
    // Set only after the post has succeeded; until then the guard above is still responsible for
    // the waiting work.
    unplaced.handedOver = true;
  VK_CATCH_VOID("CVkHASystemcontroller::CreateConfiguration()")
}

void CVkHASystemcontroller::RunWhenModelInPlace(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard<std::mutex> g(installLock_);
    // Work is queued while a newer model is on its way, but also while earlier work is running or
    // waiting, so pieces run in the order they were given.
    if (modelsBuilt_ > modelsInstalled_ || runningWaitingWork_ || !waitingForModel_.empty()) {
      // Tagged with the newest number built so far, so the work meets that model or a later one,
      // not the one about to be replaced.
      waitingForModel_.emplace_back(modelsBuilt_, std::move(work));
      return;
    }
  }
  // Nothing to wait for: the work runs at once on the calling thread, with the lock released so
  // that it may call back into the queue.
  work();
}

bool CVkHASystemcontroller::IsModelOnItsWay() const {
  std::lock_guard<std::mutex> g(installLock_);
  // The same test as in RunWhenModelInPlace, so a true answer means that work given now would be
  // queued. It describes this moment only and may change once the lock is released.
  return modelsBuilt_ > modelsInstalled_ || runningWaitingWork_ || !waitingForModel_.empty();
}

void CVkHASystemcontroller::RunWorkWaitingForModel(uint64_t number) {
  {
    std::lock_guard<std::mutex> g(installLock_);
    // The highest number is kept: if model 3 is reported after model 4, the value stays 4 and no
    // released work is held back again.
    modelsInstalled_ = std::max(modelsInstalled_, number);
    // Work that the waiting work starts (a model put in place at once, more
    // work given) is taken by the loop that runs already.
    if (runningWaitingWork_) return;
    runningWaitingWork_ = true;
  }
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard<std::mutex> g(installLock_);
      // Looking at the front is enough, because tags never decrease along the queue. With model 2
      // installed and tags 2 and 3 waiting, the first piece runs and the loop stops at the second.
      if (waitingForModel_.empty() || waitingForModel_.front().first > modelsInstalled_) {
        // Cleared under the same lock as the test. Otherwise work added between the two would be
        // queued for a loop that had already decided to end.
        runningWaitingWork_ = false;
        return;
      }
      // Moved out and removed before it runs, so the lock is free during the work, which may
      // itself queue more; this mutex is not recursive.
      work = std::move(waitingForModel_.front().second);
      waitingForModel_.pop_front();
    }
    VK_TRY
      work();
    VK_CATCH_VOID("CVkHASystemcontroller::RunWorkWaitingForModel()")
  }
}

void CVkHASystemcontroller::InstallConfiguration(int version, ModelPtr model, const std::shared_ptr<ModelSetup>& setup,
                                                 uint64_t number) {
  VK_TRY
    ModelPtr old;
    {
      // Version and model change under one lock. The old model is moved out rather than
      // overwritten, as its changes still have to be saved and its destructor should not run under
      // the lock.
      std::lock_guard<std::recursive_mutex> g(StateLock());
      configureVersion_ = version;
      old = std::move(model_);
      model_ = std::move(model);
    }
    // The requests and replies that waited for the model go on now, before
    // any box of this set-up can hold the UI thread.
    RunWorkWaitingForModel(number);
    if (old) {
      // Null when no shared pointer owns the pair, as in the direct installation from
      // CreateConfiguration.
      const CVkDevicePtr self = weak_from_this().lock();
      // The open pages still show the old model: built again on the new one
      // before anything can reach them, so no edit goes to a dropped model.
      // Not as the user's opening of a page: no offer to load the new model.
      {
        LoadPromptHold hold(*this);
        DeviceUiCalls().ShowReplacedModel(self);
      }
      // Both answers are taken before the changes are saved and the update list is told, so the
      // steps below work from the old model's state as it was replaced.
      const bool onlineUpdating = old->IsOnlineUpdating() != 0;
      const bool modified = old->IsModified() != 0;
      KeptNotice notice;
      // Unsent edits are written to a file first; the box that tells the user of it comes last,
      // since it holds this thread until it is closed.
      if (modified) notice = KeepChangesOf(*old);
      // The changes queued against the old model can never be sent, and its
      // online update ended with it: the list goes before the box says so.
      if (onlineUpdating) DeviceUiCalls().OnlineUpdateModelReplaced(self, modified);
      if (!notice.text.empty()) UiServices().MessageBox(notice.text, kBoxCaption, notice.type);
    }
    // The old model goes when its last holder lets go; here, outside the lock.
    old.reset();
    if (setup->fileFailed) {
      // Once per version for the whole run.
      if (ConfiguredControllerMap().AddIfAbsent(version, 1)) {
        char text[1024];
        // A path too long for the buffer is cut off at its end, not written past it.
        std::snprintf(text, sizeof text, "Failed to load BDX file %s of system controller", setup->filePath.c_str());
        UiServices().MessageBox(text, kBoxCaption, MB_OK | MB_ICONWARNING);
      }
    } else if (setup->optionMissing) {
      // Shown on every set-up that lacks the record, unlike the file warning, which is limited to
      // once per version.
      UiServices().MessageBox(kNoOptionText, kBoxCaption, MB_OK);
    }
  VK_CATCH_VOID("CVkHASystemcontroller::InstallConfiguration()")
}

CVkHASystemcontroller::KeptNotice CVkHASystemcontroller::KeepChangesOf(CSCCommonCfg& old) {
  VK_TRY
    std::string name = GetIPAddress();
    // The address names the controller to the user; the alias stands in when there is no address.
    if (name.empty()) name = GetAlias();
    // Changes it may have committed are not named as unsent.
    const bool unknown = unknownOutcome_.lock().get() == &old;
    const std::string kind = unknown ? "Unconfirmed changes" : "Unsent changes";
    std::string error;
    // An empty path means that nothing was saved, with the reason in the error text. Both outcomes
    // are logged and returned as a notice, and this function shows no box itself.
    const std::filesystem::path kept =
        vkconfig::KeepChanges(old, CVkWorkSpace::GetInstance()->GetCurRouterConfigPath(), kind, name, error);
    // The new model is empty: nothing of the controller's has been read yet.
    const std::string lead = "The system controller " + name +
                             " came back, and the configuration shown here has been set aside: the controller's "
                             "configuration must be read again with Get from controller (opening one of its "
                             "pages offers it too). ";
    const char* queue = old.IsOnlineUpdating() ? " The list of changes has been cleared." : "";
    const std::string what = unknown ? "The changes shown here (it had not answered Send Update, so whether it took "
                                       "them is not known)"
                                     : "Its changes that were not sent";
    if (kept.empty()) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed to keep the %s changes of [%s]: %s",
                                        unknown ? "unconfirmed" : "unsent", name.c_str(), error.c_str());
      return {lead + what + " could not be kept (" + error + ")." + queue, MB_OK | MB_ICONERROR};
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s of [%s] kept in %s", kind.c_str(), name.c_str(),
                                      kept.string().c_str());
    return {lead + what + " have been kept in the file \"" + kept.string() + "\"; Load From File loads them." + queue,
            MB_OK | MB_ICONWARNING};
  // After an exception the notice is empty, and InstallConfiguration then shows no box for it.
  VK_CATCH_RETURN("CVkHASystemcontroller::KeepChangesOf()", KeptNotice{})
}

void CVkHASystemcontroller::MarkControllerState() {
  VK_TRY
    ModelPtr model = GetConfiguration();
    // The mark remembers both the section images and the model they belong to. The model is held
    // weakly, so the mark neither keeps a replaced model alive nor passes for a mark of the new
    // one.
    markedModel_ = model;
    markedState_ = model ? vkconfig::TakeSectionImages(*model) : vkconfig::SectionImages{};
  VK_CATCH_VOID("CVkHASystemcontroller::MarkControllerState()")
}

void CVkHASystemcontroller::MarkControllerState(CSCCommonCfg& state) {
  VK_TRY
    markedModel_ = GetConfiguration();
    markedState_ = vkconfig::TakeSectionImages(state);
  VK_CATCH_VOID("CVkHASystemcontroller::MarkControllerState()")
}

std::shared_ptr<CVkHASystemcontroller> CVkHASystemcontroller::CopyWithModel() const {
  VK_TRY
    const ModelPtr model = GetConfiguration();
    if (!model) return nullptr;
    // A separate pair with a model of its own, so edits to either one do not reach the other.
    // Members and queued work are not copied.
    auto copy = std::make_shared<CVkHASystemcontroller>();
    copy->SetEntityClass(GetEntityClass());
    copy->configureVersion_ = GetConfigureVersion();
    // The variant this pair made its model of.
    ModelPtr held(CSCCommonCfg::CreateConfiguration(static_cast<SC_CONFIGURE_VERSION>(GetConfigureVersion()), nullptr));
    if (!held) return nullptr;
    // The model's version can differ from the pair's, because InitSmallScaleConfiguration changes
    // it on the model alone. The variant is therefore chosen by the pair's version and the model's
    // own is set afterwards.
    held->SetConfigureVersion(model->GetConfigureVersion());
    // No window hears of it: it is nobody's to show.
    held->Initial(0, copy.get(), CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle());
    // Follows Initial, so the data lands in a model that already knows its owner. A missing
    // variant has ended the copy above, so no pair without a model is returned.
    held->CopyFrom(model.get(), 1);
    // No lock is needed: nobody else knows the copy yet.
    copy->model_ = std::move(held);
    return copy;
  VK_CATCH_RETURN("CVkHASystemcontroller::CopyWithModel()", nullptr)
}

void CVkHASystemcontroller::SetSendOutcomeUnknown(bool unknown) {
  // Held weakly and tied to the model of this moment, so the mark lapses by itself when the model
  // is replaced.
  unknownOutcome_ = unknown ? GetConfiguration() : nullptr;
}

bool CVkHASystemcontroller::IsSendOutcomeUnknown() const {
  const ModelPtr model = GetConfiguration();
  // The model must exist before the comparison; otherwise a pair without one would match an empty
  // mark and answer true.
  return model && unknownOutcome_.lock() == model;
}

bool CVkHASystemcontroller::SectionsChangedSinceMark(std::vector<std::string>& differing) const {
  VK_TRY
    differing.clear();
    ModelPtr model = GetConfiguration();
    // False means that no comparison was possible: there is no model, or the mark belongs to
    // another one. True with an empty list means that nothing has changed since the mark.
    if (!model || markedModel_.lock() != model) return false;
    differing = vkconfig::DifferingSections(markedState_, vkconfig::TakeSectionImages(*model));
    return true;
  VK_CATCH_RETURN("CVkHASystemcontroller::SectionsChangedSinceMark()", false)
}

void CVkHASystemcontroller::InitSmallScaleConfiguration() {
  VK_TRY
    ModelPtr model = GetConfiguration();
    if (!model) return;
    const int32_t entityClass = entityClass_.load();
    // Class 9 and class 13 have files of their own and any other class takes the third. Its
    // spelling differs in case from the table above, which the search that ignores case evens out.
    const char* file = entityClass == 9    ? "SCinSSSC_1.0.0.xml"
                       : entityClass == 13 ? "SCMelko_1.0.0.xml"
                                           : "Systemcontroller_1.0.0.xml";
    const char* key = entityClass == 9 ? "Tarvo-Lunet" : entityClass == 13 ? "Melko" : "Saltor2000_V1";
    VkBDXData::SSSCCtrlCfgMap capabilities;
    if (!VkBDXData::LoadSSSCCtrlCfgBDF(VkBDXData::FindFileIgnoringCase(GetCapabilityFolder(), file), capabilities)) {
      UiServices().MessageBox("Failed to load BDX file of Lunet", kBoxCaption, MB_OK | MB_ICONWARNING);
      // The upload marker is taken back on each early exit after a failed lookup; left set, it
      // would keep PromptLoadConfiguration from asking again.
      SetUploadingConfigure(0);
      return;
    }
    auto it = IsPairClass(entityClass) ? capabilities.find(key) : capabilities.end();
    if (it == capabilities.end() || !it->second) {
      UiServices().MessageBox(kNoOptionText, kBoxCaption, MB_OK);
      SetUploadingConfigure(0);
      return;
    }
    const auto& v = it->second->values;
    // The compact record has its own order and fewer values than the full one, so it needs its own
    // setter table; the full table would send values to the wrong settings.
    for (size_t i = 0; i < SSSC_CFG_OPTION::Count; ++i) std::invoke(kCompactSetters[i], *model, v[i]);
    // As in CreateConfiguration, the controller's limits follow the loop and the variant's limits
    // come last.
    model->SetMaxLevelCount(Capped(v[SSSC_CFG_OPTION::Level], GetMaxLevelNumber()));
    model->SetMaxSrcCount(Capped(v[SSSC_CFG_OPTION::Source], GetMaxSourceNumber()));
    model->SetMaxDestCount(Capped(v[SSSC_CFG_OPTION::Destination], GetMaxDestinationNumber()));
    model->SetMaxPanelCount(Capped(v[SSSC_CFG_OPTION::Panel], GetMaxPanelNumber()));
    CapToVariantLimits(*model);
    // Changes the version on the model only; the pair's own version stays. CapToVariantLimits asks
    // the model for its version, so this has to come after it.
    model->SetConfigureVersion(entityClass == 13 ? SC_CONFIGURE_MELKO : SC_CONFIGURE_TARVO);
  VK_CATCH_VOID("CVkHASystemcontroller::InitSmallScaleConfiguration()")
}

int CVkHASystemcontroller::InitializeConfiguration() {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    ModelPtr model = GetConfiguration();
    if (!active || !model) return 0;
    // A model that has already been read is left alone, and the call counts as successful without
    // asking the controller.
    if (model->IsInitialized()) return 1;
    VkBDXData::SysCtrlCfgMap capabilities;
    if (!VkBDXData::LoadSysCtrlCfgBDF(
            VkBDXData::FindFileIgnoringCase(GetCapabilityFolder(), "systemcontroller_1.0.0.xml"), capabilities))
      return 0;
    auto it = capabilities.find("Saltor2000_V1");
    if (it == capabilities.end() || !it->second) return 0;
    using S = SC_CFG_OPTION;
    const auto& v = it->second->values;
    // Only part of the record is applied here; limits not listed, such as those for reentries and
    // tielines, keep what the model already has. Level, source, destination and panel counts
    // follow below with the controller's limits.
    static constexpr size_t kApplied[] = {
        S::Component,        S::Category,         S::SyncReference,    S::Block,
        S::SalvoGroup,       S::SalvoEntry,       S::DataKeyList,      S::SalvoKeyList,
        S::PanelKeys,        S::PanelAddress,     S::SysParam,         S::SyncSysParam,
        S::EnableFirst + 0,  S::EnableFirst + 1,  S::EnableFirst + 2,  S::EnableFirst + 3,
        S::EnableFirst + 4,  S::EnableFirst + 8,  S::EnableFirst + 9,  S::EnableFirst + 10,
        S::EnableFirst + 11, S::EnableFirst + 13, S::EnableFirst + 14, S::EnableFirst + 22,
        S::CompTypeBegin,    S::CompTypeEnd};
    for (size_t i : kApplied) std::invoke(kFullSetters[i], *model, v[i]);
    model->SetMaxLevelCount(Capped(v[S::Level], GetMaxLevelNumber()));
    model->SetMaxSrcCount(Capped(v[S::Source], GetMaxSourceNumber()));
    model->SetMaxDestCount(Capped(v[S::Destination], GetMaxDestinationNumber()));
    model->SetMaxPanelCount(Capped(v[S::Panel], GetMaxPanelNumber()));
    CapToVariantLimits(*model);

    // Cleared before the request goes out: a signal left from an earlier upload would end the wait
    // at once, and clearing it afterwards could wipe out a quick answer.
    active->UploadDoneEvent().Reset();
    active->RequestConfigNoDlg();
    // Blocks the calling thread until the upload reports its end or the time runs out. A timeout
    // answers 0 but does not itself cancel the upload.
    if (!active->UploadDoneEvent().Wait(static_cast<int>(initializeTimeoutMs_.load()))) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out when initialize configuration information from [%s]",
                                        active->GetIPAddress().c_str());
      return 0;
    }
    active->UploadDoneEvent().Reset();
    // The event says only that the upload has ended; whether it succeeded is told by the active
    // controller's transfer result.
    return active->GetTransferResult();
  VK_CATCH_RETURN("CVkHASystemcontroller::InitializeConfiguration()", 0)
}

// --- configuration transfer --------------------------------------------------------------

// The model is emptied only when the controller's configuration arrives and
// is read in its place: an upload that fails or is cancelled leaves it as it was.
int CVkHASystemcontroller::RequestConfiguration(int mode) {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    if (!active) return 0;
    // The mode goes on unchanged; 0 is the answer without an active controller or after an
    // exception.
    return active->RequestConfiguration(mode);
  VK_CATCH_RETURN("CVkHASystemcontroller::RequestConfiguration()", 0)
}

int CVkHASystemcontroller::RequestConfigNoDlg() {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    if (!active) return 0;
    return active->RequestConfigNoDlg();
  VK_CATCH_RETURN("CVkHASystemcontroller::RequestConfigNoDlg()", 0)
}

int CVkHASystemcontroller::DownloadConfiguration() {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    ModelPtr model = GetConfiguration();
    // The flag on the model turns away a second download while the first is still running.
    if (!active || !model || model->IsDownloading()) return 0;
    model->SetDownloading(1);
    const int result = active->DownloadConfiguration();
    // Cleared before the result is looked at, so a download that was refused or failed does not
    // block the next one.
    model->SetDownloading(0);
    if (result != 1) return 0;
    // The controller holds the whole model now, every queued change with it:
    // none is left to send or to undo, whichever road the download took.
    if (GetConfiguration() == model) {
      // Done only if the model is still the one that was sent. Had it been replaced during the
      // download, the mark would wrongly record the new model as the controller's state.
      MarkControllerState();
      SetSendOutcomeUnknown(false);
      DeviceUiCalls().ConfigurationDownloaded(weak_from_this().lock());
    }
    return 1;
  VK_CATCH_RETURN("CVkHASystemcontroller::DownloadConfiguration()", 0)
}

int CVkHASystemcontroller::DownloadConfigurationNoDlg() {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    return active ? active->DownloadConfigurationNoDlg() : 0;
  VK_CATCH_RETURN("CVkHASystemcontroller::DownloadConfigurationNoDlg()", 0)
}

int CVkHASystemcontroller::LoadConfiguration() {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    return active ? active->LoadConfiguration() : 0;
  VK_CATCH_RETURN("CVkHASystemcontroller::LoadConfiguration()", 0)
}

intptr_t CVkHASystemcontroller::IsUploadingConfigure() const {
  SystemControllerPtr active = GetActiveSystemController();
  // The marker lives in the active controller, so after a change-over the other member's marker is
  // read. Without an active controller it reads 0, and setting it has no effect.
  return active ? active->IsUploadingConfigure() : 0;
}

void CVkHASystemcontroller::SetUploadingConfigure(intptr_t marker) {
  if (SystemControllerPtr active = GetActiveSystemController()) active->SetUploadingConfigure(marker);
}

void CVkHASystemcontroller::PromptLoadConfiguration() {
  VK_TRY
    ModelPtr model = GetConfiguration();
    if (!model) return;
    // Brought up to date on every call, even when no question follows.
    model->SetUseOldInterface(CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle());
    // No question while a hold is in force, as during the rebuilding of pages in
    // InstallConfiguration, while an upload is running, or when the model has already been read.
    if (loadPromptHeld_ > 0 || IsUploadingConfigure() != 0 || model->IsInitialized()) return;
    {
      std::lock_guard<std::recursive_mutex> g(StateLock());
      // A refusal counts for this model only. It is remembered weakly, so a new model leads to a
      // new question.
      if (declined_.lock() == model) return;
    }
    // Set before the box opens: a page opened while the box is waiting comes through here too and
    // would otherwise ask the same question again.
    SetUploadingConfigure(1);
    const int32_t entityClass = entityClass_.load();
    const char* question = entityClass == 13  ? "Load configuration from Saltor 1500?"
                           : entityClass == 9 ? "Load configuration from Lunet?"
                                              : "Load configuration from System Controller?";
    if (UiServices().MessageBox(question, "Confirm Load Configuration", MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // Set once more, as the marker may have been cleared or another controller become active
      // while the box was open.
      SetUploadingConfigure(1);
      RequestConfiguration(1);
      return;
    }
    SetUploadingConfigure(0);
    // The lock is taken only now, after the box has closed, so no other thread waits for the
    // user's answer.
    std::lock_guard<std::recursive_mutex> g(StateLock());
    declined_ = model;
  VK_CATCH_VOID("CVkHASystemcontroller::PromptLoadConfiguration()")
}

bool CVkHASystemcontroller::BeginUpdateBatch() {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    if (!active) return false;
    active->BeginUpdateBatch();
    // True says only that there was an active controller to begin the batch on.
    return true;
  VK_CATCH_RETURN("CVkHASystemcontroller::BeginUpdateBatch()", false)
}

void CVkHASystemcontroller::CancelUpdateBatch() {
  VK_TRY
    if (SystemControllerPtr active = GetActiveSystemController()) active->CancelUpdateBatch();
  VK_CATCH_VOID("CVkHASystemcontroller::CancelUpdateBatch()")
}

int CVkHASystemcontroller::SendCommitAwaitingDelivery(CVkSystemController::DeliveryDone done) {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    // Without an active controller the callback is dropped uncalled, so the caller must take
    // E_FAIL itself as the end of the matter.
    if (!active) return E_FAIL;
    return active->SendCommitAwaitingDelivery(std::move(done));
  VK_CATCH_RETURN("CVkHASystemcontroller::SendCommitAwaitingDelivery()", E_FAIL)
}

void CVkHASystemcontroller::CopyConfigurationFrom(const CSCCommonCfg* other) {
  VK_TRY
    ModelPtr model = GetConfiguration();
    if (!other || !model) return;
    // Emptied first, so that nothing of the old content remains beside the copy. The source must
    // not be this pair's own model, which would be empty before it was read.
    model->ClearData();
    model->CopyFrom(other, 1);
  VK_CATCH_VOID("CVkHASystemcontroller::CopyConfigurationFrom()")
}

// --- sub-entity status and chassis boards -------------------------------------------------------

void CVkHASystemcontroller::RequestAllSubStatusData(uint16_t id, uint32_t value) {
  // Both online members are asked, while GetSubStatusData reads the active one's answer only.
  VK_TRY
    for (const SystemControllerPtr& member : {GetPrimarySystemController(), GetRedundantSystemController()})
      if (member && member->IsActive()) member->RequestSubStatusData(id, value);
  VK_CATCH_VOID("CVkHASystemcontroller::RequestAllSubStatusData()")
}

bool CVkHASystemcontroller::GetSubStatusData(uint16_t id, p2_present_subentity_status_data* out) const {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    // The controller answers 0 for success, which is turned into true here.
    return active && active->GetSubStatusData(id, out) == 0;
  VK_CATCH_RETURN("CVkHASystemcontroller::GetSubStatusData()", false)
}

bool CVkHASystemcontroller::GetBoardData(uint16_t key, p2_present_board_data* out) {
  // The map answers 0 when it has the key. A null target is refused before the map is touched.
  return out != nullptr && boardDataMap_.GetData(key, out) == 0;
}

bool CVkHASystemcontroller::GetBoardParameterData(uint16_t key, p2_present_board_parameter_data* out) {
  return out != nullptr && boardParameterMap_.GetData(key, out) == 0;
}

uint16_t CVkHASystemcontroller::BoardKey(const uint8_t* record) {
  // Board number and type lead every board record.
  const platform::PayloadReader r(record, 6);
  // Boards of subtype 56 and 57 get a key range of their own, so they do not collide with a plain
  // board of the same number. Board 3 of subtype 56 gets 3 + 56 * 256 = 14339; for other subtypes
  // the key is simply 3.
  const uint16_t board = r.BE16(P2BoardRecord::kBoardNumber);
  const uint16_t subtype = static_cast<uint16_t>(r.BE32(P2BoardRecord::kBoardType) & 0xFFFF);
  return (subtype == 56 || subtype == 57) ? static_cast<uint16_t>(board + subtype * 256) : board;
}

void CVkHASystemcontroller::SendBoardData(const p2_present_board_data& record) {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    if (!active) return;
    // Sent first and then stored, so the map shows the new values without waiting for the
    // controller to report them. Without an active controller neither happens.
    active->SendP2TCPMessage(P2Message::Create(P2Msg::PresentBoardData, record.bytes, sizeof record.bytes));
    boardDataMap_.SetData(platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber), &record);
  VK_CATCH_VOID("CVkHASystemcontroller::SendBoardData()")
}

void CVkHASystemcontroller::SendBoardParameterData(const p2_present_board_parameter_data& record) {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    if (!active) return;
    active->SendP2TCPMessage(P2Message::Create(P2Msg::PresentBoardParamData, record.bytes, sizeof record.bytes));
    const platform::PayloadReader r(record.bytes);
    const uint32_t type = r.BE32(P2BoardRecord::kBoardType);
    uint16_t key = r.BE16(P2BoardRecord::kBoardNumber);
    // The same shift as in BoardKey: board 2 of type 57 is stored under 2 + 57 * 256 = 14594, and
    // GetBoardParameterData must be asked with that key.
    if (type == 56 || type == 57) key = static_cast<uint16_t>(key + type * 256);
    boardParameterMap_.SetData(key, &record);
  VK_CATCH_VOID("CVkHASystemcontroller::SendBoardParameterData()")
}

int CVkHASystemcontroller::GetBoardCount() const {
  VK_TRY
    SystemControllerPtr active = GetActiveSystemController();
    // Class 9 answers 0 without a look at the record, and so does a pair with no active
    // controller.
    if (!active || entityClass_.load() == 9) return 0;
    P2EntityRecord record{};
    active->GetEntityRecord(record);
    // Read as a 16-bit big-endian value at byte 86 of the entity record, from a local copy.
    return platform::PayloadReader(record).BE16(86);
  VK_CATCH_RETURN("CVkHASystemcontroller::GetBoardCount()", 0)
}

// --- overrides ---------------------------------------------------------------------------------

int CVkHASystemcontroller::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                           const std::string&, int) {
  // The texts are turned into host-order numbers once, and both members get the same three. The
  // last two parameters are not used, and the answer is 0 whether or not a member was there to
  // take them.
  VK_TRY
    const uint32_t address = platform::net::HostOrderAddress(ip);
    const uint32_t mask = platform::net::HostOrderAddress(subnet);
    const uint32_t gate = platform::net::HostOrderAddress(gateway);
    if (SystemControllerPtr active = GetActiveSystemController()) active->SetNetParams(address, mask, gate);
    if (SystemControllerPtr standby = GetStandbySystemController()) standby->SetNetParams(address, mask, gate);
    return 0;
  VK_CATCH_RETURN("CVkHASystemcontroller::ChangeIPAddress()", 0)
}

bool CVkHASystemcontroller::IsChildOrvikComponent(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || device->GetDeviceType() != DeviceType::OrvikMatrix) return false;
    ModelPtr model = GetConfiguration();
    if (!model) return false;
    // The device tree asks on the window thread while a transfer may load the model.
    auto lock = model->WorkerLock();
    // Asked under the lock, because a load could otherwise begin between this test and the walk
    // through the components.
    if (!model->IsInitialized()) return false;
    const std::string ip = device->GetIPAddress();
    p2_com_component_data component{};
    // The lock stays held for the whole walk, so the list cannot be emptied or refilled between
    // first and next.
    for (int more = model->Get_First_Comp_Data(&component); more; more = model->Get_Next_Comp_Data(&component)) {
      if (component.compType != 5) continue;
      // The address block is binary, as the component editor writes it: a kind
      // byte, then the IPv4 address in network byte order.
      const auto* block = reinterpret_cast<const uint8_t*>(component.net.address);
      // The offset of 1 skips the kind byte. The four bytes after it are read as a big-endian
      // number and written out as text, to compare with the device's address text.
      const std::string address = platform::net::HostOrderAddressText(platform::GetBE32(block + 1));
      if (platform::EqualsNoCase(address, ip)) return true;
    }
    return false;
  VK_CATCH_RETURN("CVkHASystemcontroller::IsChildOrvikComponent()", false)
}

void CVkHASystemcontroller::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  VK_TRY
    if (ModelPtr model = GetConfiguration()) model->ClearData();
    // The model has been emptied by now, whether or not there is an active controller to take the
    // request.
    if (SystemControllerPtr active = GetActiveSystemController()) active->SendFlashTransferRequest(request);
  VK_CATCH_VOID("CVkHASystemcontroller::SendFlashTransferRequest()")
}

void CVkHASystemcontroller::FetchParamData() {
  // Each online member fetches its own parameters; a missing or offline one is skipped.
  VK_TRY
    for (const SystemControllerPtr& member : {GetPrimarySystemController(), GetRedundantSystemController()})
      if (member && member->IsActive()) member->FetchParamData();
  VK_CATCH_VOID("CVkHASystemcontroller::FetchParamData()")
}

// --- panels ------------------------------------------------------------------------------------

void CVkHASystemcontroller::ResetAllPanels() {
  VK_TRY
    if (SystemControllerPtr active = GetActiveSystemController())
      active->SendP2TCPMessage(P2Message::Create(P2Msg::ResetAllPanels, 0));
  VK_CATCH_VOID("CVkHASystemcontroller::ResetAllPanels()")
}

void CVkHASystemcontroller::RequestPanelStatusData() {
  VK_TRY
    if (SystemControllerPtr active = GetActiveSystemController())
      active->RequestCollection(P2Msg::RequestPanelStatColl, 1, 1024, 1);
  VK_CATCH_VOID("CVkHASystemcontroller::RequestPanelStatusData()")
}

void CVkHASystemcontroller::ResetPanel(uint16_t panel, uint32_t value) {
  VK_TRY
    if (SystemControllerPtr active = GetActiveSystemController()) active->ResetPanel(panel, value);
  VK_CATCH_VOID("CVkHASystemcontroller::ResetPanel()")
}

CfgRecordArray<p2_com_panel_data>* CVkHASystemcontroller::GetPanels() {
  ModelPtr model = GetConfiguration();
  // A plain pointer into the model that does not keep it alive: the local share ends on return.
  // Callers should hold the result of GetConfiguration while they use it, since a replacement
  // could otherwise destroy the panels under them.
  return model ? &model->GetPanelsInfo() : nullptr;
}
