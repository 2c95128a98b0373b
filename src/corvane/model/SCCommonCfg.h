#pragma once
// The router database of one system controller, held on the PC: system
// parameters, SNMP settings and the id-keyed records of every section, with
// its configuration file, its flat image and signature. Never created on its
// own: each configuration variant derives from it, sets its own limits in its
// constructor and replaces section serializers and message handlers slot by
// slot. The operations on the records (the Config_* families) live in further
// source files of this class.
//
// Threads. The user-interface thread owns the model: editors, change items,
// dialogs and the record getters (whose pointers stay valid only there, until
// the next change) run on it. Other threads never change a model that is in
// use, with one exception:
// - A worker that builds a whole model (a configuration read from a device
//   or a file) builds a new one off to the side and hands it over to the UI
//   thread through the program's UI executor (UiExecutor in Vorlign).
// - The writes that must happen on the controllers' completion threads (the
//   status and collection handlers, both members of a pair at once, and the
//   transfer's load and store) hold WorkerLock() for the whole call; the
//   model serialises them there. UI-thread code that reads what those writes
//   change while a transfer or a status sweep may run takes the same lock.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/ConfigHost.h"
#include "corvane/model/ConfigImage.h"
#include "corvane/model/MD5Digest.h"
#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "platform/Messages.h"
#include "vkshared/OnlineUpdateItemLayouts.h"

// Objects of Vorlign and of the P2 protocol that the model is handed by pointer.
class CVkHASystemcontroller;
class CVkSystemController;
class COnlineUpdateItem;
struct protocol2_announce_message;

// Records of a section held in insertion order, each owned by the model.
template <class T>
using CfgRecordArray = std::vector<std::unique_ptr<T>>;
// Records of a section held by their 16-bit id, each owned by the model.
template <class T>
using CfgRecordMap = std::map<uint16_t, std::unique_ptr<T>>;
// Button pictures by key.
using CfgImageMap = std::map<_p2_data_key_com, p2_button_image>;

// What a variant's collection and status messages look like.
struct CfgStatusLayout {
  size_t levels;               // per-level values in an entry (N)
  bool levelRecordForm;        // levels arrive as the 325-byte record, else the 305-byte form
  bool srcNumbered;            // sources arrive with their number (52 + 2N bytes, else 50 + 2N)
  bool destNumbered;           // destinations likewise
  bool destNumberTaken;        // ... and keep that number
  int reentryForm;             // 0: no reentries, 1: 54-byte, 2: 58-byte entries
  bool panelStatusFull;        // 64-byte panel entries, else the 24-byte form
  bool salvoGroupTaken;        // salvo entries carry their group id into record and result
  bool allDestSetsFetchState;  // a full destination status sets the fetch state 19
};

class CSCCommonCfg {
 public:
  // The least KRL delay the files keep: reading raises a smaller one to it.
  static constexpr uint16_t kMinKrlDelay = 50;

  // The database proper: what ClearData empties, CopyFrom copies and a load
  // replaces as a whole.
  struct Database {
    Database();
    ~Database();
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    // Empties every section; system parameters back to chop rate 10 and KRL
    // delay 50 (every serial port's too), SNMP settings zero.
    void Clear();
    // A deep copy (records and pictures).
    Database Clone() const;
    // Frees the records of the arrays in bulk.
    void FreeArrays() noexcept;

    p2_com_system_parms_data sysParams;
    p2_com_snmp_data snmp;
    CfgRecordMap<p2_com_level_data> levels;
    CfgRecordMap<p2_com_component_data> components;
    CfgRecordArray<p2_category_data> categories;
    CfgRecordArray<p2_com_source_data> sources;
    CfgRecordArray<p2_com_destination_data> destinations;
    CfgRecordArray<p2_com_reentry_data> reentries;
    CfgRecordArray<p2_tieline_data> tielines;
    CfgRecordArray<p2_tieline_source_data> tielineSources;
    CfgRecordArray<p2_com_sync_reference_def_data> syncRefs;
    CfgRecordArray<p2_blocking_data> blocks;
    CfgRecordArray<p2_salvo_group_data> salvoGroups;
    CfgRecordArray<p2_com_salvo_entry_data> salvoEntries;
    CfgRecordArray<p2_com_level_list_data> levelLists;
    CfgRecordArray<p2_com_data_key_list_data> dataKeyLists;
    CfgRecordArray<p2_salvo_key_list_data> salvoKeyLists;
    CfgRecordArray<p2_feature_key_list_data> featureKeyLists;
    CfgRecordArray<p2_salvo_inc_list_data> salvoIncLists;
    CfgRecordArray<p2_com_source_inc_list_data> srcIncLists;
    CfgRecordArray<p2_com_dest_inc_list_data> destIncLists;
    CfgRecordArray<p2_com_softsource_data> softSources;
    CfgRecordArray<p2_softdest_data> softDests;
    CfgRecordArray<p2_softfeature_data> softFeatures;
    CfgRecordArray<p2_com_panel_data> panels;
    CfgRecordArray<p2_touch_panel_data_key_list_complete_data> touchDataKeyLists;
    CfgImageMap images;
  };

  using VariantFactory = std::unique_ptr<CSCCommonCfg> (*)();

  virtual ~CSCCommonCfg();
  CSCCommonCfg(const CSCCommonCfg&) = delete;
  CSCCommonCfg& operator=(const CSCCommonCfg&) = delete;

  // --- creation and binding ---
  // Keeps the device context when none is kept yet, then creates the variant
  // the version names; null for any other version.
  static std::unique_ptr<CSCCommonCfg> CreateConfiguration(SC_CONFIGURE_VERSION version, void* dc);
  // Each variant registers its constructor under its version once.
  static bool RegisterVariant(SC_CONFIGURE_VERSION version, VariantFactory factory);
  static void SetDC(void* dc);
  static void* GetDC();
  // The log of every model (null: standard error).
  static void SetLog(IConfigLog* log);
  static void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

  virtual void Initial(platform::HWND notifyWnd, IConfigControllerHost* controller, int useOldInterface);
  IConfigControllerHost* GetHAController() const { return controller_; }

  // Stores the flag; with a notify window, posts UM_CONFIG_MODIFIED to it
  // (wParam the controller), for 0 as for 1.
  void SetModified(int modified);
  int IsModified() const { return modified_; }

  // --- button pictures ---
  virtual void RecreateImageListWithDefaultName();
  virtual bool GetImage(p2_button_image& image);
  virtual void UpdateImage(p2_button_image& image);
  virtual void DeleteImage(_p2_data_key_com& key);
  const CfgImageMap& GetImageList() const { return db_.images; }

  // --- configuration file ---
  // Storing writes the stream and clears the modified flag (posting the
  // notice); loading reads it and sets the initialized flag. Returns 0. A load
  // that fails (short or unreadable stream) leaves the model exactly as it was
  // and lets the archive's exception through to the caller.
  virtual int Serialize(corvane::Archive& ar);
  // Loads a whole stream in place of the database (what Serialize would add
  // to is emptied first); a stream that cannot be read leaves the database as
  // it was and lets the exception through. Serialize's result.
  int LoadReplacing(corvane::Archive& ar);
  // The configuration file form in memory (a worker holds WorkerLock()).
  // Building it is no save: the modified mark that storing clears is put
  // back, also when storing throws. expectedSize reserves room for a form of
  // known size.
  std::vector<uint8_t> StoreImage(size_t expectedSize = 0);

  // --- flat image and signature ---
  // 0 when the two images have equal MD5 digests, -1 when they differ or an
  // image could not be built.
  virtual int Compare(CSCCommonCfg& other);
  // 1 when the MD5 digest of this model's image equals the signature, else 0.
  virtual int IsSignatureMatch(const p2_present_signature_data* signature);

  // --- section serializers, in stream order after SerializeSerialPort ---
  virtual void SerializeSerialPort(corvane::Archive& ar, p2_com_serial_port_info* port);
  virtual void SerializeSysParms(corvane::Archive& ar);
  virtual void SerializeSNMPData(corvane::Archive& ar);
  virtual void SerializeLevels(corvane::Archive& ar);
  virtual void SerializeComponents(corvane::Archive& ar);
  virtual void SerializeCategories(corvane::Archive& ar);
  virtual void SerializeSources(corvane::Archive& ar);
  virtual void SerializeDestinations(corvane::Archive& ar);
  virtual void SerializeReentries(corvane::Archive& ar);
  virtual void SerializeTielines(corvane::Archive& ar);
  virtual void SerializeTielineSources(corvane::Archive& ar);
  virtual void SerializeSyncRefDefs(corvane::Archive& ar);
  virtual void SerializeBlockingData(corvane::Archive& ar);
  virtual void SerializeSalvoGroups(corvane::Archive& ar);
  virtual void SerializeSalvoEntries(corvane::Archive& ar);
  virtual void SerializeLevelLists(corvane::Archive& ar);
  virtual void SerializeDataKeyLists(corvane::Archive& ar);
  virtual void SerializeSalvoKeyLists(corvane::Archive& ar);
  virtual void SerializeFeatureKeyLists(corvane::Archive& ar);
  virtual void SerializeSalvoIncLists(corvane::Archive& ar);
  virtual void SerializeSourceIncLists(corvane::Archive& ar);
  virtual void SerializeDestIncLists(corvane::Archive& ar);
  virtual void SerializeSoftSources(corvane::Archive& ar);
  virtual void SerializeSoftDests(corvane::Archive& ar);
  virtual void SerializeSoftFeatures(corvane::Archive& ar);
  virtual void SerializePanels(corvane::Archive& ar);
  virtual void SerializeVersion(corvane::Archive& ar);

  // --- collection and status messages of the controller ---
  virtual void HandleRequestAnnounce(protocol2_announce_message* message);
  virtual void HandlePresentLevelCollection(protocol2_com_level_collection* body);
  virtual void HandlePresentSourceCollection(protocol2_com_source_collection* body, int& count, int& lastId);
  virtual void HandlePresentDestCollection(protocol2_com_destination_collection* body, int& count, int& lastId);
  virtual void HandlePresentReentryCollection(protocol2_com_reentry_collection* body, int& count);
  virtual void HandlePresentPanelStatusCollection(protocol2_com_panel_status_collection* body, int& count, int& lastId);
  virtual void HandlePresentSalvoEntries(protocol2_com_salvo_entry_collection* body, int& count, int& lastId,
                                         int& groupId);
  virtual void HandleAllDstSrcStatusPresent(protocol2_com_data* body) = 0;
  virtual void HandleAllDestStatusPresent(p2_com_all_dest_status_data* body) = 0;
  virtual void HandleDstSrcStatusPresent(p2_com_present_dst_src_status* body) = 0;
  virtual void HandleDestStatusPresent(p2_com_present_dest_status_data* body) = 0;
  // Fills the length word and payload of a panel message from the fields of
  // a panel change item and its operation (the caller sets the type): an
  // Added or Updated item first takes the model's values for what it does
  // not change, and its texts are cut to their fields, in the item too. The
  // base has no panel message and writes nothing.
  virtual void AssemblePanelMsg(int32_t operation, OnlineUpdatePanelItemData* item, protocol2_message* message);

  // --- status of the controller (the pair's maps) ---
  // Keeps the device and hands the body to the handler of its type (187, 189,
  // 229, 237, 243); any other type and a null device are ignored.
  void HandleConfigParams(IConfigStatusDevice* device, int type, protocol2_com_data* body);
  // Merge one destination's status or sources into the destination-status map.
  void AddDestStatusToTable(const p2_com_present_dest_status_data* body);
  void AddDstSrcStatusToTable(const p2_com_present_dst_src_status* body);
  // Value byte (bits 16 to 23 of word0) and address (PC order) of a known
  // panel (bits 0 to 14 of word0); unknown panels are not added.
  void AddPanelStatusToTable(unsigned int word0, unsigned int address);
  // Fills the length word and the 386-byte payload of a component message
  // from the fields of a component change item and its operation: an Updated
  // item first takes the model's values for what it does not change, and its
  // texts are cut to their fields, in the item too. The caller sets the type.
  void AssembleComponentMsg(int32_t operation, OnlineUpdateCompItemData* item, protocol2_com_message* message);
  // The pair's maps; null without a controller.
  CMapIdToPtr<p2_com_level_data>* GetLevelData() const;
  CMapIdToPtr<p2_com_destination_data>* GetDstData() const;
  CMapIdToPtr<p2_com_source_data>* GetSrcData() const;
  CMapIdToPtr<ComDstStatus>* GetStatusData() const;
  CMapIdToPtr<p2_salvo_group_data>* GetSalvoGroupData() const;
  CMapIdToPtr<p2_com_salvo_entry_data>* GetSalvoEntryData() const;
  CMapIdToPtr<p2_com_present_panel_status_data>* GetPanelStatusData() const;
  IConfigStatusDevice* GetStatusDevice() const { return statusDevice_; }
  // Held by every write a completion thread makes (see the thread rule above).
  std::unique_lock<std::recursive_mutex> WorkerLock() const {
    return std::unique_lock<std::recursive_mutex>(workerLock_);
  }

  // --- whole-model operations ---
  // Empties the database; limits, flags and status words stay, nothing is posted.
  void ClearData();
  // A new configuration: empties the database as ClearData does and adds what
  // loading its file back would add, so that it saves as it loads.
  virtual void ClearAsNew();
  // A deep copy of the other model's database, pictures included; with
  // copyLimits also its limits, enable flags and component type range.
  void CopyFrom(const CSCCommonCfg* other, int copyLimits);
  std::string GetConfigName() const;
  bool ContainsVersionInConfiguration() const;
  int CfgGetLevelCount() const { return static_cast<int>(db_.levels.size()); }
  // Level records in the pair's level map, counted under its lock; 0 without one.
  int GetLevelCount() const;
  uint16_t GetTouchPanelDKListCount() const;

  // The file form of an address block (57 bytes).
  void SerializeNetInfo(corvane::Archive& ar, p2_network_info* info);
  // Normalises a text field read from a file (see the source).
  static void TranslateString(char* field, int width);
  // Writes this model's stream as a debug copy "Config_Sent|Rcvd_<name>_<n>.cfg"
  // directly after the folder text. False when nothing could be written.
  bool SavetoFile(const uint8_t* data, int count, const std::string& name, const std::string& folder, int received);
  // The debug copy's file name for one number, as SavetoFile forms it.
  static std::string DebugCopyName(const std::string& name, const std::string& folder, int received, int number);

  // A new flat image (one zeroed block), or null when it cannot be allocated.
  std::unique_ptr<p2_com_configuration_1_0> GetCfg() const;

  // --- panel tables ---
  // Copies the row of the argument's panel type over it: 1, or 0 when none.
  static int GetPanelTypeFieldData(SysConfig_PanelTypeFieldData* row);

  // --- paths, identity and status words ---
  void SetPathName(const std::string& path) { pathName_ = path; }
  const std::string& GetPathName() const { return pathName_; }
  void SetP2Type(uint32_t type) { p2Type_ = type; }
  uint32_t GetP2Type() const { return p2Type_; }
  SC_CONFIGURE_VERSION GetConfigureVersion() const { return configureVersion_; }
  void SetConfigureVersion(SC_CONFIGURE_VERSION version) { configureVersion_ = version; }
  int GetUseOldInterface() const { return useOldInterface_; }
  void SetUseOldInterface(int use) { useOldInterface_ = use; }

  p2_com_system_parms_data* GetSystemParamData() { return &db_.sysParams; }
  p2_com_snmp_data* GetSnmpParamData() { return &db_.snmp; }

  CfgRecordArray<p2_category_data>& GetCatsInfo() { return db_.categories; }
  CfgRecordArray<p2_com_source_data>& GetSourcesInfo() { return db_.sources; }
  CfgRecordArray<p2_com_destination_data>& GetDestinationsInfo() { return db_.destinations; }
  CfgRecordArray<p2_com_reentry_data>& GetReentriesInfo() { return db_.reentries; }
  CfgRecordArray<p2_tieline_data>& GetTielinesInfo() { return db_.tielines; }
  CfgRecordArray<p2_tieline_source_data>& GetTielineSrcsInfo() { return db_.tielineSources; }
  CfgRecordArray<p2_com_sync_reference_def_data>& GetSyncRefsInfo() { return db_.syncRefs; }
  CfgRecordArray<p2_blocking_data>& GetBlocksInfo() { return db_.blocks; }
  CfgRecordArray<p2_salvo_group_data>& GetSvgInfo() { return db_.salvoGroups; }
  CfgRecordArray<p2_com_salvo_entry_data>& GetSalvoEntriesInfo() { return db_.salvoEntries; }
  CfgRecordArray<p2_com_level_list_data>& GetLevListsInfo() { return db_.levelLists; }
  CfgRecordArray<p2_com_data_key_list_data>& GetDataKeyListsInfo() { return db_.dataKeyLists; }
  CfgRecordArray<p2_salvo_key_list_data>& GetSalvoKeyListsInfo() { return db_.salvoKeyLists; }
  CfgRecordArray<p2_feature_key_list_data>& GetFeatKeyListsInfo() { return db_.featureKeyLists; }
  CfgRecordArray<p2_salvo_inc_list_data>& GetSalvoIncListsInfo() { return db_.salvoIncLists; }
  CfgRecordArray<p2_com_source_inc_list_data>& GetSrcIncListsInfo() { return db_.srcIncLists; }
  CfgRecordArray<p2_com_dest_inc_list_data>& GetDestIncListsInfo() { return db_.destIncLists; }
  CfgRecordArray<p2_com_softsource_data>& GetSoftSourcesInfo() { return db_.softSources; }
  CfgRecordArray<p2_softdest_data>& GetSoftDestsInfo() { return db_.softDests; }
  CfgRecordArray<p2_softfeature_data>& GetSoftFeatsInfo() { return db_.softFeatures; }
  CfgRecordArray<p2_com_panel_data>& GetPanelsInfo() { return db_.panels; }
  CfgRecordArray<p2_touch_panel_data_key_list_complete_data>& GetTouchPanelDatakeyListInfo() {
    return db_.touchDataKeyLists;
  }

  // --- limits (maximum record counts) ---
  void SetMaxLevelCount(int n) { maxLevelCount_ = n; }
  int GetMaxLevelCount() const { return maxLevelCount_; }
  void SetMaxCompCount(int n) { maxCompCount_ = n; }
  int GetMaxCompCount() const { return maxCompCount_; }
  void SetMaxCatCount(int n) { maxCatCount_ = n; }
  int GetMaxCatCount() const { return maxCatCount_; }
  void SetMaxSrcCount(int n) { maxSrcCount_ = n; }
  int GetMaxSrcCount() const { return maxSrcCount_; }
  void SetMaxDestCount(int n) { maxDestCount_ = n; }
  int GetMaxDestCount() const { return maxDestCount_; }
  void SetMaxReentryCount(int n) { maxReentryCount_ = n; }
  int GetMaxReentryCount() const { return maxReentryCount_; }
  void SetMaxTielineCount(int n) { maxTielineCount_ = n; }
  int GetMaxTielineCount() const { return maxTielineCount_; }
  void SetMaxTielineSrcCount(int n) { maxTielineSrcCount_ = n; }
  int GetMaxTielineSrcCount() const { return maxTielineSrcCount_; }
  void SetMaxSyncRefCount(int n) { maxSyncRefCount_ = n; }
  int GetMaxSyncRefCount() const { return maxSyncRefCount_; }
  void SetMaxBlockCount(int n) { maxBlockCount_ = n; }
  int GetMaxBlockCount() const { return maxBlockCount_; }
  void SetMaxSalvoGrpCount(int n) { maxSalvoGrpCount_ = n; }
  int GetMaxSalvoGrpCount() const { return maxSalvoGrpCount_; }
  void SetMaxSalvoEntryCount(int n) { maxSalvoEntryCount_ = n; }
  int GetMaxSalvoEntryCount() const { return maxSalvoEntryCount_; }
  void SetMaxLevelListCount(int n) { maxLevelListCount_ = n; }
  int GetMaxLevelListCount() const { return maxLevelListCount_; }
  void SetMaxDatakeyListCount(int n) { maxDatakeyListCount_ = n; }
  int GetMaxDatakeyListCount() const { return maxDatakeyListCount_; }
  void SetMaxSalvoKeyListCount(int n) { maxSalvoKeyListCount_ = n; }
  int GetMaxSalvoKeyListCount() const { return maxSalvoKeyListCount_; }
  void SetMaxFeatKeyListCount(int n) { maxFeatKeyListCount_ = n; }
  int GetMaxFeatKeyListCount() const { return maxFeatKeyListCount_; }
  void SetMaxSalvoIncludeListCount(int n) { maxSalvoIncludeListCount_ = n; }
  int GetMaxSalvoIncludeListCount() const { return maxSalvoIncludeListCount_; }
  void SetMaxSrcIncludeListCount(int n) { maxSrcIncludeListCount_ = n; }
  int GetMaxSrcIncludeListCount() const { return maxSrcIncludeListCount_; }
  void SetMaxDestIncludeListCount(int n) { maxDestIncludeListCount_ = n; }
  int GetMaxDestIncludeListCount() const { return maxDestIncludeListCount_; }
  void SetMaxSoftSourceCount(int n) { maxSoftSourceCount_ = n; }
  int GetMaxSoftSourceCount() const { return maxSoftSourceCount_; }
  void SetMaxSoftDestCount(int n) { maxSoftDestCount_ = n; }
  int GetMaxSoftDestCount() const { return maxSoftDestCount_; }
  void SetMaxSoftFeatCount(int n) { maxSoftFeatCount_ = n; }
  int GetMaxSoftFeatCount() const { return maxSoftFeatCount_; }
  void SetMaxPanelCount(int n) { maxPanelCount_ = n; }
  int GetMaxPanelCount() const { return maxPanelCount_; }
  void SetMaxPanelKeysCount(int n) { maxPanelKeysCount_ = n; }
  int GetMaxPanelKeysCount() const { return maxPanelKeysCount_; }
  void SetMaxPanelAddressCount(int n) { maxPanelAddressCount_ = n; }
  int GetMaxPanelAddressCount() const { return maxPanelAddressCount_; }

  // --- enable flags (which parts of the database this controller model has) ---
  void EnableSysParam(int on) { enableSysParam_ = on; }
  int IsEnableSysParam() const { return enableSysParam_; }
  void EnableKrlSysParam(int on) { enableKrlSysParam_ = on; }
  int IsEnableKrlSysParam() const { return enableKrlSysParam_; }
  void EnableSyncSysParam(int on) { enableSyncSysParam_ = on; }
  int IsEnableSyncSysParam() const { return enableSyncSysParam_; }
  void EnableNetSysParam(int on) { enableNetSysParam_ = on; }
  int IsEnableNetSysParam() const { return enableNetSysParam_; }
  void EnableSnmpParam(int on) { enableSnmpParam_ = on; }
  int IsEnableSnmpParam() const { return enableSnmpParam_; }
  void EnableLevels(int on) { enableLevels_ = on; }
  int IsEnableLevels() const { return enableLevels_; }
  void EnableComponents(int on) { enableComponents_ = on; }
  int IsEnableComponents() const { return enableComponents_; }
  void EnableCategories(int on) { enableCategories_ = on; }
  int IsEnableCategories() const { return enableCategories_; }
  void EnableSources(int on) { enableSources_ = on; }
  int IsEnableSources() const { return enableSources_; }
  void EnableDestinations(int on) { enableDestinations_ = on; }
  int IsEnableDestinations() const { return enableDestinations_; }
  void EnableReentries(int on) { enableReentries_ = on; }
  int IsEnableReentries() const { return enableReentries_; }
  void EnableTielines(int on) { enableTielines_ = on; }
  int IsEnableTielines() const { return enableTielines_; }
  void EnableTielineSrcs(int on) { enableTielineSrcs_ = on; }
  int IsEnableTielineSrcs() const { return enableTielineSrcs_; }
  void EnableSyncrefDefs(int on) { enableSyncrefDefs_ = on; }
  int IsEnableSyncrefDefs() const { return enableSyncrefDefs_; }
  void EnableBlocks(int on) { enableBlocks_ = on; }
  int IsEnableBlocks() const { return enableBlocks_; }
  void EnableSalvoGroups(int on) { enableSalvoGroups_ = on; }
  int IsEnableSalvoGroups() const { return enableSalvoGroups_; }
  void EnableSalvoEntries(int on) { enableSalvoEntries_ = on; }
  int IsEnableSalvoEntries() const { return enableSalvoEntries_; }
  void EnableLevLists(int on) { enableLevLists_ = on; }
  int IsEnableLevLists() const { return enableLevLists_; }
  void EnableDataKeyLists(int on) { enableDataKeyLists_ = on; }
  int IsEnableDataKeyLists() const { return enableDataKeyLists_; }
  void EnableSalvoKeyLists(int on) { enableSalvoKeyLists_ = on; }
  int IsEnableSalvoKeyLists() const { return enableSalvoKeyLists_; }
  void EnableFeatKeyLists(int on) { enableFeatKeyLists_ = on; }
  int IsEnableFeatKeyLists() const { return enableFeatKeyLists_; }
  void EnableSalvoIncLists(int on) { enableSalvoIncLists_ = on; }
  int IsEnableSalvoIncLists() const { return enableSalvoIncLists_; }
  void EnableSrcIncLists(int on) { enableSrcIncLists_ = on; }
  int IsEnableSrcIncLists() const { return enableSrcIncLists_; }
  void EnableDestIncLists(int on) { enableDestIncLists_ = on; }
  int IsEnableDestIncLists() const { return enableDestIncLists_; }
  void EnableSoftSrcs(int on) { enableSoftSrcs_ = on; }
  int IsEnableSoftSrcs() const { return enableSoftSrcs_; }
  void EnableSoftDests(int on) { enableSoftDests_ = on; }
  int IsEnableSoftDests() const { return enableSoftDests_; }
  void EnableSoftFeats(int on) { enableSoftFeats_ = on; }
  int IsEnableSoftFeats() const { return enableSoftFeats_; }
  void EnablePanels(int on) { enablePanels_ = on; }
  int IsEnablePanels() const { return enablePanels_; }

  void SetStartCompType(int type) { startCompType_ = type; }
  int GetStartCompType() const { return startCompType_; }
  void SetEndCompType(int type) { endCompType_ = type; }
  int GetEndCompType() const { return endCompType_; }

  int IsInitialized() const { return initialized_; }
  void SetInitialized(int initialized) { initialized_ = initialized; }
  void SetZippedSize(uint32_t size) { zippedSize_ = size; }
  uint32_t GetZippedSize() const { return zippedSize_; }
  void SetUnZippedSize(uint32_t size) { unzippedSize_ = size; }
  uint32_t GetUnZippedSize() const { return unzippedSize_; }
  void SetUnZippedCRC(uint32_t crc) { unzippedCrc_ = crc; }
  uint32_t GetUnZippedCRC() const { return unzippedCrc_; }
  void SetOnlineUpdating(int on) { onlineUpdating_ = on; }
  int IsOnlineUpdating() const { return onlineUpdating_; }
  void SetDownloading(int on) { downloading_ = on; }
  int IsDownloading() const { return downloading_; }
  void SetAlarmed(int on) { alarmed_ = on; }
  int IsAlarmed() const { return alarmed_; }
  void SetLoadedFromFile(int on) { loadedFromFile_ = on; }
  int IsLoadedfromFile() const { return loadedFromFile_; }
  // The records the last load read but could not keep (an id above its
  // section's highest, or one already read) or could not read whole (a block
  // cut short): none in a file this model's kind wrote, so any means the
  // stream is damaged or of another kind.
  struct LoadDrops {
    size_t count = 0;
    std::string first;  // the first one: "<section> record with id <id> (<why>)" or the block"
  };
  const LoadDrops& GetLoadDrops() const { return loadDrops_; }
  // Set when the content came from a configuration text file.
  void SetImportedFromText(int on) { importedFromText_ = on; }
  int IsImportedFromText() const { return importedFromText_; }
  void SetMatrixSort(int column, int order) {
    matrixSortColumn_ = column;
    matrixSortOrder_ = order;
  }
  void GetMatrixSort(int& column, int& order) const {
    column = matrixSortColumn_;
    order = matrixSortOrder_;
  }
  void SetPanelSort(int column, int order) {
    panelSortColumn_ = column;
    panelSortOrder_ = order;
  }
  void GetPanelSort(int& column, int& order) const {
    column = panelSortColumn_;
    order = panelSortOrder_;
  }

  // --- levels, components, categories, sources, destinations, system parameters
  // Texts taken as std::string are UTF-8 and converted to the ANSI code page
  // before they are compared with a field; const char* texts are compared as
  // they are. Record lookups that copy leave the caller's record as it was
  // when they find nothing, unless said otherwise.

  // Levels, held by id.
  p2_com_level_data* Config_Get_Level(uint16_t id);
  int Config_Get_Level_ByID(uint16_t id, p2_com_level_data* out);
  // Clear the output first; 1 when a level has the name (nickname).
  int Config_Get_Level_ByName(const char* name, p2_com_level_data* out);
  int Config_Get_Level_ByName(const std::string& name, p2_com_level_data* out);
  int Config_Get_Level_ByNickName(const char* nickName, p2_com_level_data* out);
  uint16_t Config_Get_LevelID_ByName(const char* name);
  uint16_t Config_Get_LevelID_ByNickName(const char* nickName);
  int Config_Get_LevelNickName_ByID(uint16_t id, std::string& nickName);
  // The level's nickname, or "NONE".
  std::string GetLevelName(int id);
  uint16_t Config_Get_FirstValidLevelId();
  int Config_Get_New_LevelID(uint16_t& id);
  // The level number a new level with that id takes: its id where a load
  // would give it that (first variant, Tarvo) or no other level has it, else
  // the lowest number from 1 no level has.
  uint16_t Config_Get_New_LevelNumber(uint16_t id);
  // The first level other than `id` that has the number, or null.
  const p2_com_level_data* Config_Get_Level_ByNumber(uint16_t number, uint16_t id);
  int Config_IsValidLevelName(const std::string& name, uint16_t id);
  int Config_IsValidLevelNickName(const std::string& nickName, uint16_t id);
  // 0, or -1 null, -2 id, -3 nickname, -4 name, -7 chop mode with port level.
  // The level number is not checked here: files and imports that hold a
  // number twice (or 0) still load and stay editable; the level editor
  // refuses such a number when it is typed.
  int Config_IsLevelValid(p2_com_level_data* level);
  // 0 when stored, else -1 or the validator's code.
  virtual int Config_Set_LevelData(p2_com_level_data* level);
  // Deletes the level and everything that refers to it; 0 when absent.
  virtual int Config_Delete_Level(uint16_t id);
  // The records that deleting the level would delete with it, found by
  // running the deletion on a copy of the database (all zero when absent).
  struct LevelDeletionReach {
    size_t components = 0;
    size_t panels = 0;
    size_t tielines = 0;
    size_t tielineSources = 0;
    size_t salvoEntries = 0;
    size_t dataKeyLists = 0;
  };
  LevelDeletionReach GetLevelDeletionReach(uint16_t id);
  // Makes room for a level moving from oldNumber to newNumber; the moving
  // level itself is left to the caller.
  void Config_Set_Level_Number(const int& oldNumber, const int& newNumber);
  void Clear_Level_Data();
  int Get_First_Level_Data(p2_com_level_data* level);
  int Get_Next_Level_Data(p2_com_level_data* level);
  int Get_Prev_Level_Data(p2_com_level_data* level);
  int Get_Last_Level_Data(p2_com_level_data* level);
  // By level number, levels sharing a number by id: every level is visited.
  int Get_First_Level_Data_ByLevelNum(p2_com_level_data* level);
  int Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level);

  // Components, held by id.
  p2_com_component_data* Config_Get_Component(uint16_t id);
  int Config_Get_Component_ByID(uint16_t id, p2_com_component_data* out);
  int Config_Get_Component_ByName(const char* name, p2_com_component_data* out);
  int Config_Get_Component_ByName(const std::string& name, p2_com_component_data* out);
  int Config_Get_Component_ByNickName(const std::string& nickName, p2_com_component_data* out);
  int Config_IsValidCompName(const std::string& name, uint16_t id);
  int Config_IsValidCompNickName(const std::string& nickName, uint16_t id);
  int Config_Get_New_CompID(uint16_t& id);
  // 0, or -1 null, -2 id, -3 nickname, -4 name, -5 level, -6 input offset,
  // -7 output offset (-5 to -7 in configure version 1 only), -8 type, -9 strobe.
  int Config_IsCompValid(p2_com_component_data* comp);
  // 0 when stored, else -1 or the validator's code.
  int Config_Set_ComponentData(p2_com_component_data* comp);
  int Config_Delete_Component(uint16_t id);
  int Config_Delete_Component_ByLevID(uint16_t levelId);
  void Clear_Component_Data();
  int Get_First_Comp_Data(p2_com_component_data* comp);
  int Get_Next_Comp_Data(p2_com_component_data* comp);
  int Get_Prev_Comp_Data(p2_com_component_data* comp);
  int Get_Last_Comp_Data(p2_com_component_data* comp);
  int IsDuplciatedComponent(p2_com_component_data& first, p2_com_component_data& second);

  // Categories, in insertion order.
  p2_category_data* Config_Get_Category(uint16_t id);
  int Config_Get_CategoryData_ByID(int id, p2_category_data* out);
  int Config_Get_CategoryData_ByIndex(int index, p2_category_data* out);
  uint16_t Config_Get_CategoryID_ByName(const char* name);
  uint16_t Config_Get_CategoryID_ByName(const std::string& name);
  std::string Config_Get_CategoryName_ByID(uint16_t id);
  int Config_Get_NewCatID(uint16_t& id);
  int Config_IsValidCategoryName(const std::string& name, uint16_t id);
  int Config_IsCategoryValid(p2_category_data* cat);
  int Config_Set_CategoryData(p2_category_data* cat);
  // Each clears the category from the data-key lists' category keys; the
  // configuration is marked modified only when a key changed.
  int Config_Delete_Category_ByID(uint16_t id);
  int Config_Delete_Category_ByName(const std::string& name);

  // Sources, in insertion order; they share names and ids with the reentries.
  p2_com_source_data* Config_Get_Source(uint16_t id);
  int Config_GetSrcData_ById(uint16_t id, p2_com_source_data* out);  // clears the output first
  int Config_GetSrcData_ByName(const std::string& name, p2_com_source_data* out);
  int Config_GetSrcData_ByEngName(const std::string& engName, p2_com_source_data* out);
  uint16_t Config_GetSrcID_ByName(const char* name);
  int Config_Get_SourceEngname_ByID(uint16_t id, std::string& engName);
  uint16_t Config_Get_SrcReentryID_ByName(const std::string& name);
  uint16_t Config_Get_SrcReentryID_ByName(const char* name);
  uint16_t Config_Get_SrcReentryId_ByEngName(const std::string& engName);
  std::string Config_Get_SrcReentryName_ById(uint16_t id);
  int Config_Get_Current_Source_Count();
  int Config_Get_NewSrcID(uint16_t& id);
  int Config_Get_NewSrcNumber(uint16_t& number);
  int Config_IsValidSourceName(const std::string& name, uint16_t id);
  int Config_IsValidSourceNickName(const std::string& nickName, uint16_t id);
  int Config_IsValidSourceEngName(const std::string& engName, uint16_t id);
  virtual int Config_IsValidSourceNumber(int number, uint16_t id, std::string& message);
  // 1 when a source may hold the input on a level of levelInputs inputs: up
  // to that number, or in a range the controller reads otherwise (4097 to
  // 4128, 8193 to 10241; 16001 to 16032 in the second and third variants).
  int Config_IsValidSourceInput(uint16_t input, uint16_t levelInputs) const;
  int Config_IsSourceValid(p2_com_source_data* src);
  virtual int Config_Set_SrcData(p2_com_source_data* src);
  // Deletes the source and every reference to it; 0 when absent.
  virtual int Config_Delete_Source(uint16_t id);
  int Config_Clear_Source_ByLevID(uint16_t levelId);

  // Destinations, in insertion order; they share names and ids with the reentries.
  p2_com_destination_data* Config_Get_Destination(uint16_t id);
  int Config_GetDestData_ById(uint16_t id, p2_com_destination_data* out);  // clears the output first
  int Config_GetDestData_ByName(const std::string& name, p2_com_destination_data* out);
  int Config_GetDestData_ByEngName(const std::string& engName, p2_com_destination_data* out);
  uint16_t Config_GetDestID_ByName(const char* name);
  int Config_Get_DestEngname_ByID(uint16_t id, std::string& engName);
  uint16_t Config_Get_DestReentryId_ByName(const std::string& name);
  uint16_t Config_Get_DestReentryId_ByName(const char* name);
  uint16_t Config_Get_DestReentryId_ByEngName(const std::string& engName);
  std::string Config_Get_DestReentryName_ById(uint16_t id);
  int Config_Get_Current_Destination_Count();
  int Config_Get_NewDestID(uint16_t& id);
  int Config_Get_NewDestNumber(uint16_t& number);
  int Config_IsValidDestName(const std::string& name, uint16_t id);
  int Config_IsValidDestNickName(const std::string& nickName, uint16_t id);
  int Config_IsValidDestEngName(const std::string& engName, uint16_t id);
  virtual int Config_IsValidDestNumber(int number, uint16_t id, std::string& message);
  int Config_IsDestValid(p2_com_destination_data* dest);
  virtual int Config_Set_DestData(p2_com_destination_data* dest);
  // Deletes the destination and every reference to it; 0 when absent.
  virtual int Config_Delete_Destination(uint16_t id);
  int Config_Clear_Destination_ByLevID(uint16_t levelId);

  // Clearing steps of the deletion cascades in lists, soft keys and panels.
  int Config_Clear_LevelList_ByLevID(uint16_t levelId);
  int Config_Clear_Source_IncList_SourceFlags(uint16_t srcId);
  int Config_Clear_Dest_IncList_DestFlags(uint16_t destId);
  int Config_Clear_DKList_Values(p2_key_type keyType, uint16_t value);
  int Config_IsEmptyDKList(p2_com_data_key_list_data* list);
  // A soft source left without a source on any level is deleted.
  int Config_Clear_SoftSrc_SourceIDs(uint16_t srcId);
  int Config_Clear_SoftDest_DestIDs(uint16_t destId);
  int Config_Clear_PanelDefDest(uint16_t destId);
  int Config_Clear_PanelData_ByLevID(uint16_t levelId);

  // System parameters.
  int Config_IsValidSerialPortInfo(p2_com_serial_port_info* port);
  // 1 when the record passed every range test and was copied over the held one.
  int Config_Set_SysParamData(p2_com_system_parms_data* params);

  // --- reentries, tielines, sync references, blocking, salvos
  // Texts as above: std::string is UTF-8, const char* is compared as it is.

  // Reentries: one id in the source id space and one in the destination id
  // space, sharing both name spaces.
  p2_com_reentry_data* Config_Get_Reentry(uint16_t id);
  int Config_GetReentryData_ByID(uint16_t id, p2_com_reentry_data* out);
  int Config_GetReentryData_BySrcID(uint16_t srcId, p2_com_reentry_data* out);
  int Config_GetReentryData_ByDestID(uint16_t destId, p2_com_reentry_data* out);
  int Config_GetReentryData_ByEngName(const std::string& engName, p2_com_reentry_data* out);
  int Config_Get_NewReentryID(uint16_t& id);
  // 1 when a reentry other than exceptId (0: none excepted) uses the id.
  int Config_IsExisting_ReentrySrc(uint16_t srcId, uint16_t exceptId);
  int Config_IsExisting_ReentryDest(uint16_t destId, uint16_t exceptId);
  // 1 when the id is in range, no source (destination) has it and no other
  // reentry uses it.
  int Config_IsValid_ReentrySrcID(uint16_t srcId, uint16_t reentryId);
  int Config_IsValid_ReentryDestID(uint16_t destId, uint16_t reentryId);
  // 1 when the text fits the field and no source, no destination and no
  // reentry other than the one with the id (0: none) holds it.
  int Config_IsValidReentryName(const std::string& name, uint16_t id);
  int Config_IsValidReentryNickName(const std::string& nickName, uint16_t id);
  int Config_IsValidReentryEngName(const std::string& engName, uint16_t id);
  virtual int Config_IsValidRentrySourceNumber(int number, uint16_t reentryId, std::string& message);
  virtual int Config_IsValidRentryDestNumber(int number, uint16_t reentryId, std::string& message);
  int Config_IsReentryValid(p2_com_reentry_data* reentry);
  virtual int Config_Set_ReentryData(p2_com_reentry_data* reentry);
  // Deletes the reentry and every reference to its source and destination
  // ids, its key pictures included; 0 when absent.
  int Config_Delete_Reentry(uint16_t id);

  // Tielines: a matrix output of one level feeding an input of another.
  p2_tieline_data* Config_Get_Tieline(uint16_t id);
  int Config_Get_TielineData_ByID(uint16_t id, p2_tieline_data* out);
  int Config_GetTielineData_ByEngName(const std::string& engName, p2_tieline_data* out);
  int Config_Get_NewTielineID(uint16_t& id);
  int Config_IsValidTielineName(const std::string& name, uint16_t id);
  int Config_IsValidTielineNickName(const std::string& nickName, uint16_t id);
  int Config_IsValidTielineEngName(const std::string& engName, uint16_t id);
  int Config_IsExistingTieline(uint16_t srcSideLevel, uint16_t destSideLevel);
  // 0, or -1 null, -2 id, -3 English name, -4 nickname, -5 name, -6 output
  // level, -7 output number, -8 output used by a destination, -9 input level,
  // -10 input number, -11 input used by a source, -12 output used by another
  // tieline, -13 input used by another tieline.
  int Config_IsTielineValid(p2_tieline_data* tieline);
  // 0 when stored, else -1 or the validator's code.
  int Config_Set_TielineData(p2_tieline_data* tieline);
  int Config_Delete_Tieline(uint16_t id);
  int Config_Delete_Tieline_ByLevID(uint16_t levelId);

  // Tieline sources: a source reaching a level through a tieline.
  p2_tieline_source_data* Config_Get_TielineSource(uint16_t id);
  int Config_Get_New_TielineSrcID(uint16_t& id);
  int Config_IsTielineSrcValid(p2_tieline_source_data* tielineSrc);
  int Config_Set_TielineSrcData(p2_tieline_source_data* tielineSrc);
  int Config_Delete_TielineSrc(uint16_t id);
  int Config_Delete_TielineSrc_ByLevID(uint16_t levelId);
  int Config_Delete_TielineSrc_BySrcID(uint16_t srcId);
  // One element per level (the level limit), the source's tieline sources
  // at their reached level - 1; returns how many were stored. Throws
  // std::invalid_argument for a stored reached level out of range.
  int Config_Get_TielineSourceData(uint16_t srcId, std::vector<p2_tieline_source_data>& out);

  // Sync-reference definitions, keyed by destination id.
  p2_com_sync_reference_def_data* Config_Get_SyncRefDef(uint16_t destId);
  int Config_Get_SyncRefDef_ByDestId(uint16_t destId, p2_com_sync_reference_def_data* out);  // clears first
  int Config_IsSyncRefValid(p2_com_sync_reference_def_data* syncRef);
  int Config_Set_SyncRefData(p2_com_sync_reference_def_data* syncRef);
  int Config_Delete_SyncRefDef_ByDestId(uint16_t destId);

  // Blocking entries: a source that may not be routed to a destination.
  p2_blocking_data* Config_Get_Blocking(uint16_t id);
  int Config_Get_BlockingData_ByID(uint16_t id, p2_blocking_data* out);
  int Config_Get_New_BlockingID(uint16_t& id);
  // Id of the first entry of the pair; 0 when either id is 0 or none matches.
  uint16_t Config_Get_BlockingId(uint16_t destId, uint16_t srcId);
  int Config_IsBlockingValid(p2_blocking_data* blocking);
  int Config_Set_BlockingData(p2_blocking_data* blocking);
  int Config_Delete_BlockingData(uint16_t id);
  // Each removes every entry naming the id, marking modified per removal; 1.
  int Config_Delete_Blocking_Source(uint16_t srcId);
  int Config_Delete_Blocking_Destination(uint16_t destId);

  // Salvo groups. 0xFFFF is the undo salvo, never a group's id.
  static constexpr uint16_t UNDO_SALVO_ID = 0xFFFF;
  p2_salvo_group_data* Config_Get_SalvoGrp(uint16_t id);
  int Config_Get_SalvoGrpData_ByID(uint16_t id, p2_salvo_group_data* out);
  int Config_GetSVGrpData_ByName(const std::string& name, p2_salvo_group_data* out);
  int Config_GetSVGrpData_ByNickName(const std::string& nickName, p2_salvo_group_data* out);
  int Config_GetSVGrpData_ByEngName(const std::string& engName, p2_salvo_group_data* out);
  uint16_t Config_Get_SalvoGrpID_ByName(const char* name);
  // 0xFFFF for "UNDO" in any case, else the first group's id, else 0.
  uint16_t Config_Get_SalvoGrpID_ByEngName(const std::string& engName);
  int Config_Get_SalvoGrpEngName_ByID(uint16_t id, std::string& engName);
  int Config_GetSVGrpCount();
  int Config_Get_NewSalvoGrpID(uint16_t& id);
  int Config_IsValidSvgName(const std::string& name, uint16_t id);
  int Config_IsValidSvgNickName(const std::string& nickName, uint16_t id);
  int Config_IsValidSvgEngName(const std::string& engName, uint16_t id);
  int Config_IsSalvoGrpValid(p2_salvo_group_data* group);
  // Stores a valid group; 1. Leaves the modified flag as it was.
  virtual int Config_Set_SalvoGrpData(p2_salvo_group_data* group);
  // Deletes the group with its entries, the salvo keys naming it (of salvo-key
  // and data-key lists) and its include flags; 0 when absent.
  virtual int Config_Delete_SalvoGrp(uint16_t id);
  // Clearing steps of the group deletion in the salvo-key and salvo include lists.
  int Config_Clear_SalvoKeyList_BySvgID(uint16_t groupId);
  int Config_Clear_SalvoIncludeList_BySvgID(uint16_t groupId);

  // Salvo entries: one per group and destination, a source per level.
  p2_com_salvo_entry_data* Config_Get_SalvoEntry(uint16_t id);
  int Config_Get_SalvoEntryData_ByID(uint16_t id, p2_com_salvo_entry_data* out);
  // Writes the group's entries from position 0 (growing the array as needed;
  // later positions stay); returns how many.
  int Config_Get_SalvoEntryData_ByGrpID(uint16_t groupId, std::vector<p2_com_salvo_entry_data>& out);
  int Config_Get_NewSalvoEntryID(uint16_t& id);
  int Config_IsEmptySalvoEntry(p2_com_salvo_entry_data* entry);
  int Config_IsSalvoEntryValid(p2_com_salvo_entry_data* entry);
  // Stores a valid entry; 1. Leaves the modified flag as it was.
  int Config_Set_SalvoEntryData(p2_com_salvo_entry_data* entry);
  int Config_Delete_SalvoEntry_ByID(uint16_t id);
  int Config_Delete_SalvoEntry_ByGrpID(uint16_t groupId);
  int Config_Delete_SalvoEntry_ByDestID(uint16_t destId);
  int Config_Delete_SalvoEntry_BySrcID(uint16_t srcId);
  int Config_Delete_SalvoEntry_ByLevID(uint16_t levelId);

  // --- lists, soft keys, panels and keys
  // Texts as above: std::string is UTF-8, const char* is compared as it is.
  // Each list kind: pointer lookup, copy by id (0 also for a null output),
  // copy by name (the first list with that name), id by name, name by id
  // (empty when absent), new id, validator, setter (marks modified), deletion.
  // A list's deletion clears every panel's reference to it (0: none); a
  // data-key list's also the copy at 410 and the pictures of its pages.

  // Level lists: a named subset of the levels.
  p2_com_level_list_data* Config_Get_LevelList(uint16_t id);
  int Config_Get_LevelListData_ByID(uint16_t id, p2_com_level_list_data* out);
  int Config_Get_LevelList_ByName(const std::string& name, p2_com_level_list_data* out);
  uint16_t Config_Get_LevelListID_ByName(const char* name);
  std::string Config_Get_LevelListName_ByID(uint16_t id);
  int Config_Get_NewLevelListID(uint16_t& id);
  int Config_IsLevelListValid(p2_com_level_list_data* list);
  int Config_Set_LevelListData(p2_com_level_list_data* list);
  int Config_Delete_LevelList(uint16_t id);

  // Source include lists: sources and reentry source ids.
  p2_com_source_inc_list_data* Config_Get_SrcIncList(uint16_t id);
  int Config_Get_SrcIncListData_ByID(uint16_t id, p2_com_source_inc_list_data* out);
  int Config_Get_SrcIncList_ByName(const std::string& name, p2_com_source_inc_list_data* out);
  uint16_t Config_Get_SrcIncListID_ByName(const char* name);
  std::string Config_Get_SrcIncListName_ByID(uint16_t id);
  int Config_Get_NewSrcIncListID(uint16_t& id);
  int Config_IsSrcIncListValid(p2_com_source_inc_list_data* list);
  int Config_Set_SrcIncListData(p2_com_source_inc_list_data* list);
  int Config_Delete_SrcIncList(uint16_t id);

  // Destination include lists: destinations and reentry destination ids.
  p2_com_dest_inc_list_data* Config_Get_DestIncList(uint16_t id);
  int Config_Get_DestIncListData_ByID(uint16_t id, p2_com_dest_inc_list_data* out);
  int Config_Get_DestIncList_ByName(const std::string& name, p2_com_dest_inc_list_data* out);
  uint16_t Config_Get_DestIncListID_ByName(const char* name);
  std::string Config_Get_DestIncListName_ByID(uint16_t id);
  int Config_Get_NewDestIncListID(uint16_t& id);
  int Config_IsDestIncListValid(p2_com_dest_inc_list_data* list);
  int Config_Set_DestIncListData(p2_com_dest_inc_list_data* list);
  int Config_Delete_DestIncList(uint16_t id);

  // Salvo include lists: a named subset of the salvo groups.
  p2_salvo_inc_list_data* Config_Get_SvIncList(uint16_t id);
  int Config_Get_SvIncListData_ByID(uint16_t id, p2_salvo_inc_list_data* out);
  int Config_Get_SvIncList_ByName(const std::string& name, p2_salvo_inc_list_data* out);
  uint16_t Config_Get_SvIncListID_ByName(const char* name);
  std::string Config_Get_SvIncListName_ByID(uint16_t id);
  int Config_Get_NewSvIncListID(uint16_t& id);
  int Config_IsSvIncListValid(p2_salvo_inc_list_data* list);
  int Config_Set_SvIncListData(p2_salvo_inc_list_data* list);
  int Config_Delete_SvIncList(uint16_t id);

  // Data-key lists: the key assignment of a panel type. The name "ALL" is allowed.
  p2_com_data_key_list_data* Config_Get_DataKeyList(uint16_t id);
  int Config_GetDKListData_ByID(uint16_t id, p2_com_data_key_list_data* out);
  int Config_Get_DataKeyList_ByName(const std::string& name, p2_com_data_key_list_data* out);
  uint16_t Config_Get_DataKeyListID_ByName(const char* name);
  std::string Config_Get_DataKeyListName_ByID(uint16_t id);
  int Config_GetNewDataKeyListID(uint16_t& id);
  int Config_IsDataKeyListValid(p2_com_data_key_list_data* list);
  int Config_Set_DataKeyListData(p2_com_data_key_list_data* list);
  int Config_Delete_DataKeyList(uint16_t id);

  // Salvo-key lists: the salvo group of each key of a panel type.
  p2_salvo_key_list_data* Config_Get_SalvoKeyList(uint16_t id);
  int Config_GetSKListData_ByID(uint16_t id, p2_salvo_key_list_data* out);
  int Config_Get_SalvoKeyList_ByName(const std::string& name, p2_salvo_key_list_data* out);
  uint16_t Config_Get_SalvoKeyListID_ByName(const char* name);
  std::string Config_Get_SalvoKeyListName_ByID(uint16_t id);
  int Config_GetNewSalvoKeyListID(uint16_t& id);
  int Config_IsSalvoKeyListValid(p2_salvo_key_list_data* list);
  int Config_Set_SalvoKeyListData(p2_salvo_key_list_data* list);
  int Config_Delete_SalvoKeyList(uint16_t id);

  // Feature-key lists: looked up only.
  p2_feature_key_list_data* Config_Get_FeatKeyList(uint16_t id);
  int Config_Get_FeatKeyList_ByName(const std::string& name, p2_feature_key_list_data* out);

  // Soft sources, destinations and features: one key (counted from 0) of one panel.
  p2_com_softsource_data* Config_Get_SoftSource(uint16_t id);
  p2_softdest_data* Config_Get_SoftDest(uint16_t id);
  p2_softfeature_data* Config_Get_SoftFeat(uint16_t id);
  int Config_Get_SoftSource_ByPanelID_and_Key(uint16_t panelId, uint16_t key, p2_com_softsource_data* out);
  int Config_Get_SoftDest_ByPanelID_and_Key(uint16_t panelId, uint16_t key, p2_softdest_data* out);
  int Config_GetNewSoftSourceID(uint16_t& id);
  int Config_GetNewSoftDestID(uint16_t& id);
  int Config_IsSoftSourceValid(p2_com_softsource_data* soft);
  int Config_IsSoftDestValid(p2_softdest_data* soft);
  // Stores a valid soft source; 1. Leaves the modified flag as it was.
  int Config_Set_SoftSourceData(p2_com_softsource_data* soft);
  int Config_Set_SoftDestData(p2_softdest_data* soft);
  int Config_Delete_SoftSource(uint16_t id);
  int Config_Delete_SoftDest(uint16_t id);

  // Panels, keyed by their address on the panel bus.
  p2_com_panel_data* Config_Get_Panel(uint16_t address);
  // Clears the output first.
  int Config_Get_PanelData_ByPhysicalId(uint16_t address, p2_com_panel_data* out);
  // ip as the panel editors keep it (network byte order, record bytes 15 to 18);
  // the first such panel goes to *panel when panel is not null.
  bool IsIPAddressAssignedToAPanel(uint32_t ip, p2_com_panel_data** panel);
  int Config_IsValid_PanelAddress(uint16_t address);
  // The first free address from 1 up to the panel maximum (a count of panels).
  int Config_Get_New_PanelID(uint16_t& address);
  int Config_IsPanelValid(p2_com_panel_data* panel);
  // Refuses address 0 as well, which the file cannot carry. A replaced panel
  // takes its data-key list id into its last word.
  int Config_Set_PanelData(p2_com_panel_data* panel);
  int Config_Delete_Panel(uint16_t address);

  // Key numbers (counted from 1) that each key type may use on a panel model.
  static int IsKeyTypeValidForKey(uint16_t key, p2_key_type keyType, p2_panel_subtype subtype);
  static int IsSalvoTypeValidForKey(uint16_t key, p2_panel_subtype subtype);
  static int IsPanelSupportKeyType(p2_panel_subtype subtype, p2_key_type keyType);
  static int GetMaxPanelKeys(p2_panel_subtype subtype);

 protected:
  // 1 for exactly "ALL" or "all".
  static int Is_Name_ALL(const char* name);
  // 0 (outputs unchanged) when the model has no row; else the key type's
  // lowest and highest key number (0 and 0 outside key types 1 to 9) and 1.
  static int GetKeyLimits(p2_panel_subtype subtype, p2_key_type keyType, uint16_t& low, uint16_t& high);

 protected:
  CSCCommonCfg();

  // The row of the key-limit table for the argument's panel type, copied
  // over it: 1, or 0 when the type has no row.
  static int GetKeyLimitRow(SysConfig_PanelKeyLimitData* row);

  // Runs a load so that the model is either fully loaded or untouched: the
  // body reads into a working copy of the database, which replaces the
  // original only when the body returns. Any exception restores the original
  // and is rethrown. Variants that replace Serialize load through it too.
  void LoadAtomically(const std::function<void()>& body);
  // Every enabled section, version word first, in stream order.
  void SerializeSections(corvane::Archive& ar);

  // --- building blocks of section serializers, for the variants too ---
  // A text field: loading normalises it as TranslateString does.
  [[gnu::always_inline]] static void XferText(corvane::Archive& ar, char* field, size_t width) {
    ar.XferText(field, width);
  }
  // --- what the deletions share ---
  // Sets every panel's list reference in the field that names the id to 0;
  // does not mark the configuration modified.
  void ClearPanelListRefs(uint16_t p2_com_panel_data::*field, uint16_t id);
  // Removes the first list of a kind with the id; the panels' references in
  // the field go too unless another list has that id. Marks modified.
  template <class T>
  void RemoveListNamedByPanels(CfgRecordArray<T>& lists, uint16_t id, uint16_t p2_com_panel_data::*field);
  // Removes the data-key list at the index with what names it: the panels'
  // references and their copies, and the pictures of its pages. Does not
  // mark the configuration modified: its callers do.
  void RemoveDataKeyListAt(size_t index);
  // Clears the value from every key of the type in the data-key lists and
  // deletes a list it leaves empty; true when a key changed. A category key
  // keeps its other category and goes only when it has none left.
  bool ClearDataKeyValues(p2_key_type keyType, uint16_t value);
  // After a category went: its data keys, unless another category has its id.
  void ClearCategoryKeys(uint16_t id);

  // Record slots a limit stands for (ids are 16-bit).
  static size_t SlotCount(int limit) { return static_cast<size_t>(std::clamp(limit, 0, 0xFFFF)); }
  // Used widths inside records, never more than the records have room for.
  size_t LevelWidth() const { return std::min(SlotCount(maxLevelCount_), P2_MAX_LEVELS); }
  size_t KeyWidth(size_t room) const { return std::min(SlotCount(maxPanelKeysCount_), room); }

  // Record forms of the base file that the variants extend.
  static void LevelBaseForm(corvane::Archive& ar, p2_com_level_data& level);
  static void SourceBaseForm(corvane::Archive& ar, p2_com_source_data& source, size_t levels);
  static void DestinationBaseForm(corvane::Archive& ar, p2_com_destination_data& dest, size_t levels);
  static void ReentryBaseForm(corvane::Archive& ar, p2_com_reentry_data& reentry);
  // The panel record after its address part: the words, dwords and texts.
  static void PanelTailForm(corvane::Archive& ar, p2_com_panel_data& panel);
  // Pieces of the system parameters and SNMP data filed alike by the variants:
  // the sync flags and names, the network part, and the SNMP values and texts.
  void SerializeSyncRefParms(corvane::Archive& ar);
  void SerializeNetParms(corvane::Archive& ar);
  void SerializeSNMPTexts(corvane::Archive& ar);
  // A KRL delay word; reading raises a delay below the least one the
  // controller takes.
  static void XferKrlDelay(corvane::Archive& ar, uint16_t* delay);

  // The source (destination) section in the given record form.
  template <class Form>
  void SerializeSourcesAs(corvane::Archive& ar, Form form) {
    const size_t levels = LevelWidth();
    SerializeRecordArray(ar, db_.sources, maxSrcCount_,
                         [levels, form](corvane::Archive& a, p2_com_source_data& r) { form(a, r, levels); });
  }
  template <class Form>
  void SerializeDestinationsAs(corvane::Archive& ar, Form form) {
    const size_t levels = LevelWidth();
    SerializeRecordArray(ar, db_.destinations, maxDestCount_,
                         [levels, form](corvane::Archive& a, p2_com_destination_data& r) { form(a, r, levels); });
  }

  // A section of `limit` records written in the given order rather than by
  // id: at most `limit` of them, then zero records up to the limit, so that
  // the section keeps its size whatever the model holds.
  template <class T, class Io>
  static void WritePadded(corvane::Archive& ar, const std::vector<const T*>& ordered, int limit, Io&& io) {
    const size_t slotCount = SlotCount(limit);
    auto rec = std::make_unique<T>();
    for (size_t i = 0; i < slotCount; ++i) {
      if (i < ordered.size() && ordered[i])
        *rec = *ordered[i];
      else
        std::memset(static_cast<void*>(rec.get()), 0, sizeof(T));
      io(ar, *rec);
    }
  }
  // Panels written in the order the model holds them (so addresses above the
  // panel count are kept), read back by ReadPanelSlots.
  template <class Io>
  void SerializePanelsInListOrder(corvane::Archive& ar, Io&& io) {
    if (ar.IsStoring()) {
      std::vector<const p2_com_panel_data*> ordered;
      for (const auto& p : db_.panels)
        if (p) ordered.push_back(p.get());
      WritePadded(ar, ordered, maxPanelCount_, io);
    } else {
      ReadPanelSlots(ar, io);
    }
  }

  // The MD5 digest of an image; false when there is no image.
  template <class Image>
  static bool ImageDigest(const std::unique_ptr<Image>& image, uint8_t digest[16]) {
    if (!image) return false;
    MD5Digest(image.get(), sizeof *image, digest);
    return true;
  }
  static bool SameDigest(const uint8_t a[16], const uint8_t b[16]) { return std::memcmp(a, b, 16) == 0; }

  // The digest of this model's image, kept with a fingerprint of everything
  // the image is built from: build (the image and its digest) runs again only
  // when the fingerprint changed since, so no change of the model can leave
  // it stale, whichever path made it. A variant whose image takes data from
  // outside the model brings it into the model before it asks. False when
  // build failed.
  bool KeptDigest(const std::function<bool(uint8_t*)>& build, uint8_t digest[16]);
  // Adds what the image is built from; a variant with more adds it too.
  class ContentHash {
   public:
    void Add(const void* data, size_t size);
    template <class T>
    void Add(const T& value) {
      static_assert(std::is_trivially_copyable_v<T>);
      Add(&value, sizeof value);
    }
    uint64_t Value() const { return h_ ^ (h_ >> 29); }

   private:
    uint64_t h_ = 0x9E3779B97F4A7C15ull;
  };
  virtual void AddContent(ContentHash& hash) const;

  // The section a record type belongs to, as log lines name it.
  template <class T>
  static constexpr const char* SectionName() {
    if constexpr (std::is_same_v<T, p2_com_level_data>)
      return "levels";
    else if constexpr (std::is_same_v<T, p2_com_component_data>)
      return "components";
    else if constexpr (std::is_same_v<T, p2_category_data>)
      return "categories";
    else if constexpr (std::is_same_v<T, p2_com_source_data>)
      return "sources";
    else if constexpr (std::is_same_v<T, p2_com_destination_data>)
      return "destinations";
    else if constexpr (std::is_same_v<T, p2_com_reentry_data>)
      return "reentries";
    else if constexpr (std::is_same_v<T, p2_tieline_data>)
      return "tielines";
    else if constexpr (std::is_same_v<T, p2_tieline_source_data>)
      return "tieline sources";
    else if constexpr (std::is_same_v<T, p2_com_sync_reference_def_data>)
      return "sync-reference definitions";
    else if constexpr (std::is_same_v<T, p2_blocking_data>)
      return "blocks";
    else if constexpr (std::is_same_v<T, p2_salvo_group_data>)
      return "salvo groups";
    else if constexpr (std::is_same_v<T, p2_com_salvo_entry_data>)
      return "salvo entries";
    else if constexpr (std::is_same_v<T, p2_com_level_list_data>)
      return "level lists";
    else if constexpr (std::is_same_v<T, p2_com_data_key_list_data>)
      return "data-key lists";
    else if constexpr (std::is_same_v<T, p2_salvo_key_list_data>)
      return "salvo-key lists";
    else if constexpr (std::is_same_v<T, p2_feature_key_list_data>)
      return "feature-key lists";
    else if constexpr (std::is_same_v<T, p2_salvo_inc_list_data>)
      return "salvo include lists";
    else if constexpr (std::is_same_v<T, p2_com_source_inc_list_data>)
      return "source include lists";
    else if constexpr (std::is_same_v<T, p2_com_dest_inc_list_data>)
      return "destination include lists";
    else if constexpr (std::is_same_v<T, p2_com_softsource_data>)
      return "soft sources";
    else if constexpr (std::is_same_v<T, p2_softdest_data>)
      return "soft destinations";
    else if constexpr (std::is_same_v<T, p2_softfeature_data>)
      return "soft features";
    else if constexpr (std::is_same_v<T, p2_com_panel_data>)
      return "panels";
    else
      return "records";
  }

  // Whether a record read from a file is kept. A store writes only ids from 1
  // to `top`, each once, so a record above it or with an id already held is
  // dropped here (with a log line) rather than lost silently by the next store.
  template <class T>
  bool KeepLoadedRecord(uint16_t id, size_t top, std::vector<uint8_t>& held) {
    if (id == 0) return false;
    if (id > top) {
      NoteLoadDrop(SectionName<T>(), id, "above the highest id " + std::to_string(top));
      return false;
    }
    if (held[id]) {
      NoteLoadDrop(SectionName<T>(), id, "id already read");
      return false;
    }
    held[id] = 1;
    return true;
  }
  // Logs a dropped record and counts it for whoever loads.
  void NoteLoadDrop(const char* section, uint16_t id, const std::string& why);
  // The same for a block of records the stream ends inside of, or whose
  // announced size does not match what it holds.
  void NoteLoadShortfall(const std::string& what);
  // Marks the ids up to `top` the records hold already.
  template <class T>
  static std::vector<uint8_t> HeldIds(const CfgRecordArray<T>& records, size_t top) {
    std::vector<uint8_t> held(top + 1, 0);
    for (const auto& r : records)
      if (r && RecordKey(*r) <= top) held[RecordKey(*r)] = 1;
    return held;
  }
  // Reads slotCount records of a form into zeroed records from the pool.
  // keep(rec) takes a record that is kept (true, leaving rec empty) or leaves
  // one that is dropped, whose storage is cleared and used again.
  template <class T, class Io, class Keep>
  static void ReadRecordSlots(corvane::Archive& ar, size_t slotCount, Io& io, Keep&& keep) {
    corvane::CfgRecordSource<T> source(slotCount + 1);
    auto rec = source.Take();
    for (size_t i = 0; i < slotCount; ++i) {
      io(ar, *rec);
      if (keep(rec))
        rec = source.Take();
      else
        std::memset(static_cast<void*>(rec.get()), 0, sizeof(T));
    }
  }

  // A section held in an array: `limit` slots, slot i holding the first
  // record with id i + 1 (zeros when none); reading appends every record
  // whose id is from 1 to the limit and not read before (a slot may hold any
  // such id). io moves one record's file form in the archive's direction.
  template <class T, class Io>
  void SerializeRecordArray(corvane::Archive& ar, CfgRecordArray<T>& records, int limit, Io&& io) {
    const size_t slotCount = SlotCount(limit);
    if (ar.IsStoring()) {
      std::vector<T*> byId(slotCount + 1, nullptr);
      for (auto& r : records) {
        if (!r) continue;
        uint16_t id = RecordKey(*r);
        if (id != 0 && id <= slotCount && !byId[id]) byId[id] = r.get();
      }
      auto zero = std::make_unique<T>();
      for (size_t i = 1; i <= slotCount; ++i) io(ar, byId[i] ? *byId[i] : *zero);
    } else {
      std::vector<uint8_t> held = HeldIds(records, slotCount);
      records.reserve(records.size() + slotCount);
      ReadRecordSlots<T>(ar, slotCount, io, [&](std::unique_ptr<T>& rec) {
        if (!KeepLoadedRecord<T>(RecordKey(*rec), slotCount, held)) return false;
        records.push_back(std::move(rec));
        return true;
      });
    }
  }

  // Panels are keyed by address, which may exceed the panel limit: reading
  // the panel limit's slots keeps every panel whose address is from 1 to the
  // highest panel address and not read before. The variants store panels by
  // address or in list order, never dropping one held this way.
  template <class Io>
  void ReadPanelSlots(corvane::Archive& ar, Io&& io) {
    const size_t slotCount = SlotCount(maxPanelCount_);
    const size_t top = SlotCount(maxPanelAddressCount_);
    std::vector<uint8_t> held = HeldIds(db_.panels, top);
    ReadRecordSlots<p2_com_panel_data>(ar, slotCount, io, [&](std::unique_ptr<p2_com_panel_data>& rec) {
      if (!KeepLoadedRecord<p2_com_panel_data>(rec->id, top, held)) return false;
      db_.panels.push_back(std::move(rec));
      return true;
    });
  }

  // A section held in a map: as above; reading keeps the first record of an id.
  template <class T, class Io>
  void SerializeRecordMap(corvane::Archive& ar, CfgRecordMap<T>& records, int limit, Io&& io) {
    const size_t slotCount = SlotCount(limit);
    if (ar.IsStoring()) {
      auto rec = std::make_unique<T>();
      for (size_t i = 1; i <= slotCount; ++i) {
        auto it = records.find(static_cast<uint16_t>(i));
        if (it != records.end() && it->second)
          *rec = *it->second;
        else
          std::memset(static_cast<void*>(rec.get()), 0, sizeof(T));
        io(ar, *rec);
      }
    } else {
      std::vector<uint8_t> held(slotCount + 1, 0);
      for (const auto& [id, r] : records)
        if (id <= slotCount) held[id] = 1;
      ReadRecordSlots<T>(ar, slotCount, io, [&](std::unique_ptr<T>& rec) {
        const uint16_t id = RecordKey(*rec);
        if (!KeepLoadedRecord<T>(id, slotCount, held)) return false;
        records.emplace(id, std::move(rec));
        return true;
      });
    }
  }

  // --- entry readers of the variants' collection and status messages ---
  using StatusLayout = CfgStatusLayout;
  void CollectLevels(const protocol2_com_data* body, const StatusLayout& layout);
  void CollectSources(const protocol2_com_data* body, const StatusLayout& layout, int& count, int& lastId);
  void CollectDestinations(const protocol2_com_data* body, const StatusLayout& layout, int& count, int& lastId);
  void CollectReentries(const protocol2_com_data* body, const StatusLayout& layout, int& count);
  void CollectPanelStatus(const protocol2_com_data* body, const StatusLayout& layout, int& count, int& lastId);
  void CollectSalvoEntries(const protocol2_com_data* body, const StatusLayout& layout, int& count, int& lastId,
                           int& groupId);
  void ApplyAllDstSrcStatus(const protocol2_com_data* body, const StatusLayout& layout);
  void ApplyAllDestStatus(const protocol2_com_data* body, const StatusLayout& layout);
  void ApplyDstSrcStatus(const p2_com_present_dst_src_status* body, const StatusLayout& layout);
  void ApplyDestStatus(const p2_com_present_dest_status_data* body, const StatusLayout& layout);
  // The panel payload: the 17-byte address block in a field of networkWidth
  // bytes (17, or the 57-byte network block).
  void AssemblePanelPayload(int32_t operation, OnlineUpdatePanelItemData* item, protocol2_message* message,
                            size_t networkWidth);

  // Member order follows the model's description of the database.
  platform::HWND notifyWnd_ = 0;
  IConfigControllerHost* controller_ = nullptr;
  std::string pathName_;
  CVkSystemController* device_ = nullptr;        // the device that delivered the last status message
  IConfigStatusDevice* statusDevice_ = nullptr;  // the same device, as the status handlers use it
  mutable std::recursive_mutex workerLock_;
  uint32_t p2Type_ = 0;  // p2_entity_type of the owning controller
  SC_CONFIGURE_VERSION configureVersion_ = SC_CONFIGURE_NONE;
  int useOldInterface_ = 0;
  uint32_t fileVersion_ = 0;  // written at the head of the file when the variant has one

  Database db_;
  LoadDrops loadDrops_;

  int maxLevelCount_ = 17;
  int maxCompCount_ = 64;
  int maxCatCount_ = 1024;
  int maxSrcCount_ = 4800;
  int maxDestCount_ = 4800;
  int maxReentryCount_ = 256;
  int maxTielineCount_ = 256;
  int maxTielineSrcCount_ = 1024;
  int maxSyncRefCount_ = 4800;
  int maxBlockCount_ = 4800;
  int maxSalvoGrpCount_ = 256;
  int maxSalvoEntryCount_ = 4800;
  int maxLevelListCount_ = 256;
  int maxDatakeyListCount_ = 256;
  int maxSalvoKeyListCount_ = 256;
  int maxFeatKeyListCount_ = 256;
  int maxSalvoIncludeListCount_ = 256;
  int maxSrcIncludeListCount_ = 256;
  int maxDestIncludeListCount_ = 256;
  int maxSoftSourceCount_ = 192;
  int maxSoftDestCount_ = 192;
  int maxSoftFeatCount_ = 32;
  int maxPanelCount_ = 256;
  int maxPanelKeysCount_ = 192;
  int maxPanelAddressCount_ = 1023;

  int enableSysParam_ = 1;
  int enableKrlSysParam_ = 1;
  int enableSyncSysParam_ = 1;
  int enableNetSysParam_ = 1;
  int enableSnmpParam_ = 1;
  int enableLevels_ = 1;
  int enableComponents_ = 1;
  int enableCategories_ = 1;
  int enableSources_ = 1;
  int enableDestinations_ = 1;
  int enableReentries_ = 1;
  int enableTielines_ = 1;
  int enableTielineSrcs_ = 1;
  int enableSyncrefDefs_ = 1;
  int enableBlocks_ = 1;
  int enableSalvoGroups_ = 1;
  int enableSalvoEntries_ = 1;
  int enableLevLists_ = 1;
  int enableDataKeyLists_ = 1;
  int enableSalvoKeyLists_ = 1;
  int enableFeatKeyLists_ = 1;
  int enableSalvoIncLists_ = 1;
  int enableSrcIncLists_ = 1;
  int enableDestIncLists_ = 1;
  int enableSoftSrcs_ = 1;
  int enableSoftDests_ = 1;
  int enableSoftFeats_ = 1;
  int enablePanels_ = 1;

  int startCompType_ = 1;
  int endCompType_ = 6;
  int initialized_ = 0;
  uint32_t zippedSize_ = 0;
  uint32_t unzippedSize_ = 0;
  uint32_t unzippedCrc_ = 0;
  int modified_ = 0;
  int onlineUpdating_ = 0;
  int downloading_ = 0;
  int alarmed_ = 0;
  int loadedFromFile_ = 0;
  int importedFromText_ = 0;
  int matrixSortColumn_ = -1;
  int matrixSortOrder_ = 1;
  int panelSortColumn_ = 0;
  int panelSortOrder_ = 1;

  // The kept image digest (KeptDigest).
  std::mutex digestLock_;
  bool digestKept_ = false;
  uint64_t digestContent_ = 0;
  uint8_t digest_[16] = {};
};
