/*
 * Implements what the configuration variants have in common: the record database with its deep
 * copy and teardown, the factory registry that creates variants, and the process-wide pointer and
 * log sink. A variant has to be registered before CreateConfiguration can build it, and Initial
 * then binds the new model to its window and controller. Each model owns one Database, which is
 * cleared as a whole or replaced as a whole by CopyFrom. The registry is guarded by a mutex and
 * the two process-wide pointers are atomics, but the model's own data has no lock here. The
 * message handlers at the end are empty defaults.
 */
#include "corvane/model/SCCommonCfg.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Ansi.h"
#include "vkshared/messages.h"

namespace {

// Filled by the first CreateConfiguration call that brings a non-null pointer, or overwritten at
// any time by SetDC.
std::atomic<void*> g_dc{nullptr};
// The sink is borrowed, not owned, so it must outlive its use by LogLine; null sends the lines to
// stderr.
std::atomic<IConfigLog*> g_log{nullptr};

// Factories are indexed directly by version number, 0 to 5. Slot 0 stays empty because
// RegisterVariant refuses SC_CONFIGURE_NONE.
struct VariantRegistry {
  std::mutex lock;
  std::array<CSCCommonCfg::VariantFactory, 6> factories{};
};

// The function-local static is built on first use, so a variant may register from a static
// initializer in another source file whatever the initialization order.
VariantRegistry& Registry() {
  static VariantRegistry registry;
  return registry;
}

// Zeroes everything first, then sets the few fields whose default is not zero; the order matters
// because the memset would wipe them.
void ResetSystemParams(p2_com_system_parms_data& p) {
  std::memset(&p, 0, sizeof p);
  p.chopRate = 10;
  p.krlDelay = CSCCommonCfg::kMinKrlDelay;
  // The files keep no port delay below the least one: a new one starts there.
  for (auto& port : p.serialPorts) port.krlDelay = CSCCommonCfg::kMinKrlDelay;
}

// Appends deep copies and skips empty slots, so positions can shift: {A, null, B} arrives as
// copies of A and B at 0 and 1. Code must not carry an index from the source over to the clone.
template <class T>
void CloneArray(const CfgRecordArray<T>& from, CfgRecordArray<T>& to) {
  to.reserve(to.size() + from.size());
  for (const auto& r : from)
    if (r) to.push_back(std::make_unique<T>(*r));
}

// Deep-copies the non-null entries under their old ids. An id already present in the target keeps
// its record, so the target is expected to start empty.
template <class T>
void CloneMap(const CfgRecordMap<T>& from, CfgRecordMap<T>& to) {
  for (const auto& [id, r] : from)
    if (r) to.emplace(id, std::make_unique<T>(*r));
}

}  // namespace

// --- Database ----------------------------------------------------------------

CSCCommonCfg::Database::Database() {
  ResetSystemParams(sysParams);
  std::memset(&snmp, 0, sizeof snmp);
}

// Levels, components and images are not freed by this call; their own destructors release them.
CSCCommonCfg::Database::~Database() { FreeArrays(); }

// Shared by the destructor and Clear. A record array added to Database needs a line here and one
// in Clone, or clones will silently lack its records.
void CSCCommonCfg::Database::FreeArrays() noexcept {
  using corvane::CfgFreeRecords;
  CfgFreeRecords(categories);
  CfgFreeRecords(sources);
  CfgFreeRecords(destinations);
  CfgFreeRecords(reentries);
  CfgFreeRecords(tielines);
  CfgFreeRecords(tielineSources);
  CfgFreeRecords(syncRefs);
  CfgFreeRecords(blocks);
  CfgFreeRecords(salvoGroups);
  CfgFreeRecords(salvoEntries);
  CfgFreeRecords(levelLists);
  CfgFreeRecords(dataKeyLists);
  CfgFreeRecords(salvoKeyLists);
  CfgFreeRecords(featureKeyLists);
  CfgFreeRecords(salvoIncLists);
  CfgFreeRecords(srcIncLists);
  CfgFreeRecords(destIncLists);
  CfgFreeRecords(softSources);
  CfgFreeRecords(softDests);
  CfgFreeRecords(softFeatures);
  CfgFreeRecords(panels);
  CfgFreeRecords(touchDataKeyLists);
}

// Leaves the same state as a new Database: the system parameters return to their defaults rather
// than to plain zero.
void CSCCommonCfg::Database::Clear() {
  ResetSystemParams(sysParams);
  std::memset(&snmp, 0, sizeof snmp);
  levels.clear();
  components.clear();
  FreeArrays();
  images.clear();
}

// Builds an independent copy, sharing no record from the maps and arrays with the source. If an
// allocation throws midway, the source is unchanged and the destructor of d releases what was
// copied so far.
CSCCommonCfg::Database CSCCommonCfg::Database::Clone() const {
  Database d;
  d.sysParams = sysParams;
  d.snmp = snmp;
  CloneMap(levels, d.levels);
  CloneMap(components, d.components);
  CloneArray(categories, d.categories);
  CloneArray(sources, d.sources);
  CloneArray(destinations, d.destinations);
  CloneArray(reentries, d.reentries);
  CloneArray(tielines, d.tielines);
  CloneArray(tielineSources, d.tielineSources);
  CloneArray(syncRefs, d.syncRefs);
  CloneArray(blocks, d.blocks);
  CloneArray(salvoGroups, d.salvoGroups);
  CloneArray(salvoEntries, d.salvoEntries);
  CloneArray(levelLists, d.levelLists);
  CloneArray(dataKeyLists, d.dataKeyLists);
  CloneArray(salvoKeyLists, d.salvoKeyLists);
  CloneArray(featureKeyLists, d.featureKeyLists);
  CloneArray(salvoIncLists, d.salvoIncLists);
  CloneArray(srcIncLists, d.srcIncLists);
  CloneArray(destIncLists, d.destIncLists);
  CloneArray(softSources, d.softSources);
  CloneArray(softDests, d.softDests);
  CloneArray(softFeatures, d.softFeatures);
  CloneArray(panels, d.panels);
  CloneArray(touchDataKeyLists, d.touchDataKeyLists);
  d.images = images;
  return d;
}

// --- creation and binding ------------------------------------------------------

CSCCommonCfg::CSCCommonCfg() = default;

// The derived part is already destroyed at this point, so this runs the base ClearData even if a
// variant overrides it.
CSCCommonCfg::~CSCCommonCfg() { ClearData(); }

// Registering a version again replaces its earlier factory. A null factory or a version outside 1
// to 5 returns false and changes nothing.
bool CSCCommonCfg::RegisterVariant(SC_CONFIGURE_VERSION version, VariantFactory factory) {
  if (version < SC_CONFIGURE_V1 || version > SC_CONFIGURE_MELKO || !factory) return false;
  auto& r = Registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.factories[static_cast<size_t>(version)] = factory;
  return true;
}

// Returns null for a version out of range, a version without a factory, or a factory that runs out
// of memory.
std::unique_ptr<CSCCommonCfg> CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_VERSION version, void* dc) {
  void* none = nullptr;
  // The exchange succeeds only while the stored pointer is null, so later calls do not replace it.
  // It happens before the version check, so even a refused version can set it.
  if (dc) g_dc.compare_exchange_strong(none, dc);
  if (version < SC_CONFIGURE_V1 || version > SC_CONFIGURE_MELKO) return nullptr;
  VariantFactory factory;
  {
    // Only the lookup is locked; the factory runs after release, so it may use the registry itself
    // without deadlocking.
    auto& r = Registry();
    std::lock_guard<std::mutex> g(r.lock);
    factory = r.factories[static_cast<size_t>(version)];
  }
  if (!factory) return nullptr;
  try {
    return factory();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CSCCommonCfg::SetDC(void* dc) { g_dc.store(dc); }

void* CSCCommonCfg::GetDC() { return g_dc.load(); }

void CSCCommonCfg::SetLog(IConfigLog* log) { g_log.store(log); }

// Takes printf-style arguments; text beyond 511 characters is cut off.
void CSCCommonCfg::LogLine(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The sink is loaded once, so the null test and the call see the same pointer even if SetLog
  // runs in between.
  if (IConfigLog* log = g_log.load())
    log->ConfigLog(line);
  else
    std::fprintf(stderr, "%s\n", line);
}

void CSCCommonCfg::Initial(platform::HWND notifyWnd, IConfigControllerHost* controller, int useOldInterface) {
  notifyWnd_ = notifyWnd;
  controller_ = controller;
  useOldInterface_ = useOldInterface;
}

// Posts on every call, including when the flag is cleared or unchanged. The dynamic_cast to void*
// yields the address of the complete controller object, which can differ from the interface
// pointer under multiple inheritance; the receiver must interpret it accordingly.
void CSCCommonCfg::SetModified(int modified) {
  modified_ = modified;
  if (notifyWnd_ != 0)
    platform::PostMessage(notifyWnd_, vkmsg::UM_CONFIG_MODIFIED,
                          reinterpret_cast<platform::WPARAM>(controller_ ? dynamic_cast<void*>(controller_) : nullptr),
                          0);
}

// --- whole-model operations ----------------------------------------------------

void CSCCommonCfg::ClearData() { db_.Clear(); }

void CSCCommonCfg::ClearAsNew() { ClearData(); }

// Limits, enable flags and the component type range follow only when copyLimits is nonzero. The
// variant version, window and controller stay the target's own.
void CSCCommonCfg::CopyFrom(const CSCCommonCfg* other, int copyLimits) {
  if (!other || other == this) return;
  // The clone is finished before db_ is touched, so an allocation failure leaves this model's
  // records intact.
  Database copy = other->db_.Clone();
  db_ = std::move(copy);
  if (copyLimits) {
    maxLevelCount_ = other->maxLevelCount_;
    maxCompCount_ = other->maxCompCount_;
    maxCatCount_ = other->maxCatCount_;
    maxSrcCount_ = other->maxSrcCount_;
    maxDestCount_ = other->maxDestCount_;
    maxReentryCount_ = other->maxReentryCount_;
    maxTielineCount_ = other->maxTielineCount_;
    maxTielineSrcCount_ = other->maxTielineSrcCount_;
    maxSyncRefCount_ = other->maxSyncRefCount_;
    maxBlockCount_ = other->maxBlockCount_;
    maxSalvoGrpCount_ = other->maxSalvoGrpCount_;
    maxSalvoEntryCount_ = other->maxSalvoEntryCount_;
    maxLevelListCount_ = other->maxLevelListCount_;
    maxDatakeyListCount_ = other->maxDatakeyListCount_;
    maxSalvoKeyListCount_ = other->maxSalvoKeyListCount_;
    maxFeatKeyListCount_ = other->maxFeatKeyListCount_;
    maxSalvoIncludeListCount_ = other->maxSalvoIncludeListCount_;
    maxSrcIncludeListCount_ = other->maxSrcIncludeListCount_;
    maxDestIncludeListCount_ = other->maxDestIncludeListCount_;
    maxSoftSourceCount_ = other->maxSoftSourceCount_;
    maxSoftDestCount_ = other->maxSoftDestCount_;
    maxSoftFeatCount_ = other->maxSoftFeatCount_;
    maxPanelCount_ = other->maxPanelCount_;
    maxPanelKeysCount_ = other->maxPanelKeysCount_;
    maxPanelAddressCount_ = other->maxPanelAddressCount_;

    enableSysParam_ = other->enableSysParam_;
    enableKrlSysParam_ = other->enableKrlSysParam_;
    enableSyncSysParam_ = other->enableSyncSysParam_;
    enableNetSysParam_ = other->enableNetSysParam_;
    enableSnmpParam_ = other->enableSnmpParam_;
    enableLevels_ = other->enableLevels_;
    enableComponents_ = other->enableComponents_;
    enableCategories_ = other->enableCategories_;
    enableSources_ = other->enableSources_;
    enableDestinations_ = other->enableDestinations_;
    enableReentries_ = other->enableReentries_;
    enableTielines_ = other->enableTielines_;
    enableTielineSrcs_ = other->enableTielineSrcs_;
    enableSyncrefDefs_ = other->enableSyncrefDefs_;
    enableBlocks_ = other->enableBlocks_;
    enableSalvoGroups_ = other->enableSalvoGroups_;
    enableSalvoEntries_ = other->enableSalvoEntries_;
    enableLevLists_ = other->enableLevLists_;
    enableDataKeyLists_ = other->enableDataKeyLists_;
    enableSalvoKeyLists_ = other->enableSalvoKeyLists_;
    enableFeatKeyLists_ = other->enableFeatKeyLists_;
    enableSalvoIncLists_ = other->enableSalvoIncLists_;
    enableSrcIncLists_ = other->enableSrcIncLists_;
    enableDestIncLists_ = other->enableDestIncLists_;
    enableSoftSrcs_ = other->enableSoftSrcs_;
    enableSoftDests_ = other->enableSoftDests_;
    enableSoftFeats_ = other->enableSoftFeats_;
    enablePanels_ = other->enablePanels_;

    startCompType_ = other->startCompType_;
    endCompType_ = other->endCompType_;
  }
  initialized_ = other->initialized_;
  // Set directly rather than through SetModified, so copying posts no message.
  modified_ = 0;
}

std::string CSCCommonCfg::GetConfigName() const {
  // The width is passed because a 32-character name fills the field and leaves no terminator.
  return platform::ansi::ReadField(db_.sysParams.name, sizeof db_.sysParams.name);
}

// True for V2, V3 and MELKO; false for NONE, V1 and TARVO.
bool CSCCommonCfg::ContainsVersionInConfiguration() const {
  return configureVersion_ != SC_CONFIGURE_NONE && configureVersion_ != SC_CONFIGURE_V1 &&
         configureVersion_ != SC_CONFIGURE_TARVO;
}

// Counts only dataKeyLists entries with the 72-key panel type; records in touchDataKeyLists are
// not included.
uint16_t CSCCommonCfg::GetTouchPanelDKListCount() const {
  uint16_t count = 0;
  for (const auto& list : db_.dataKeyLists)
    if (list && list->IsTapfield72Panel()) ++count;
  return count;
}

// --- collection and status messages: the variants handle them --------------------

void CSCCommonCfg::HandleRequestAnnounce(protocol2_announce_message*) {}
void CSCCommonCfg::HandlePresentLevelCollection(protocol2_com_level_collection*) {}
// The int references here and in the handlers below keep the caller's values, so a caller that
// reads them afterwards must initialize them first.
void CSCCommonCfg::HandlePresentSourceCollection(protocol2_com_source_collection*, int&, int&) {}
void CSCCommonCfg::HandlePresentDestCollection(protocol2_com_destination_collection*, int&, int&) {}
void CSCCommonCfg::HandlePresentReentryCollection(protocol2_com_reentry_collection*, int&) {}
void CSCCommonCfg::HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection*, int&, int&) {}
void CSCCommonCfg::HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection*, int&, int&, int&) {}
// The base leaves the message unfilled.
void CSCCommonCfg::AssemblePanelMsg(int32_t, OnlineUpdatePanelItemData*, protocol2_message*) {}
