#pragma once
// The redundant system-controller pair. Its members are the two system
// controllers; the pair, not a member, owns the installation's router
// database: the configuration model and the id-keyed record maps that the
// members' status rounds and the model fill and the dialogs read. Almost
// every operation goes to the active member.
//
// This declaration is shared with Corvane's model, which reaches the router
// maps through the inline accessors below: keep the order of the bases and of
// the maps.
//
// The model is held in a shared_ptr: whoever works on it (an editor, a
// change item, a transfer) holds it, so a model replaced meanwhile lives on
// until its last holder lets go. A new model may be built on any thread, but
// it is put in place on the user-interface thread (the UI thread executor).
// What needs the model a member's sub information is having built (the
// next status request, a reply to be applied) waits until it is in place.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vorlign/devices/ConfigurationState.h"
#include "vorlign/devices/IPanelDevice.h"
#include "vorlign/devices/VkP2HADevice.h"
#include "vorlign/devices/VkSystemController.h"

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/SCCommonCfg.h"

class CVkHASystemcontroller : public CVkP2HADevice, public IPanelDevice, public IConfigControllerHost {
 public:
  using SystemControllerPtr = std::shared_ptr<CVkSystemController>;
  using ModelPtr = std::shared_ptr<CSCCommonCfg>;
  using UpdateItemStack = std::deque<std::shared_ptr<COnlineUpdateItem>>;

  static constexpr const char* kDefaultAlias = "System Controller";

  CVkHASystemcontroller();
  ~CVkHASystemcontroller() override;

  // --- identity --------------------------------------------------------------------
  int32_t GetEntityClass() const { return entityClass_.load(); }
  void SetEntityClass(int32_t entityClass) { entityClass_ = entityClass; }
  int32_t GetSortNamesState() const { return sortNamesState_.load(); }
  void SetSortNamesState(int32_t value) { sortNamesState_ = value; }
  bool IsLunetOrSaltor1500() const;
  bool IsActiveModel62Flagged() const;

  // --- router maps (Corvane reads them) ----------------------------------------------
  CMapIdToPtr<p2_com_level_data>& GetLevelMap() { return levelMap_; }
  CMapIdToPtr<p2_com_destination_data>& GetDestinationMap() { return destinationMap_; }
  CMapIdToPtr<p2_com_source_data>& GetSourceMap() { return sourceMap_; }
  CMapIdToPtr<ComDstStatus>& GetDestStatusMap() { return destStatusMap_; }
  CMapIdToPtr<p2_salvo_group_data>& GetSalvoGroupMap() { return salvoGroupMap_; }
  CMapIdToPtr<p2_com_salvo_entry_data>& GetSalvoEntryMap() { return salvoEntryMap_; }
  CMapIdToPtr<p2_present_board_data>& GetBoardDataMap() { return boardDataMap_; }
  CMapIdToPtr<p2_present_board_parameter_data>& GetBoardParameterMap() { return boardParameterMap_; }
  // Empties the seven router maps.
  void ClearRecordMaps();

  // --- members -----------------------------------------------------------------------
  SystemControllerPtr GetPrimarySystemController() const;
  SystemControllerPtr GetRedundantSystemController() const;
  SystemControllerPtr GetActiveSystemController() const;
  SystemControllerPtr GetStandbySystemController() const;
  int GetMaxLevelNumber() const;
  int GetMaxSourceNumber() const;
  int GetMaxDestinationNumber() const;
  int GetMaxPanelNumber() const;

  // --- configuration model -------------------------------------------------------------
  int32_t GetConfigureVersion() const { return configureVersion_.load(); }
  ModelPtr GetConfiguration() const;
  // Replaces the model by a new one of the version, sized from the capability
  // file and capped by the active member's limits; see the source.
  void CreateConfiguration(int version);
  // Re-reads the limits of a small-scale model from the compact record.
  void InitSmallScaleConfiguration();
  // Class 4: sets the model up and fetches the configuration without a
  // dialog; 0 on failure, else the transfer result.
  int InitializeConfiguration();
  // The folder of the capability files: the workspace's BDX folder unless set.
  void SetCapabilityFolder(const std::filesystem::path& folder);
  std::filesystem::path GetCapabilityFolder() const;
  // Builds the I/O boards of the small-scale chassis above the pair from the
  // member's sub information and entity record (VkHASystemcontrollerChassis.cpp).
  virtual void BuildChassisBoards(const SystemControllerPtr& member);
  // The chassis's I/O board of a board key; null without a chassis.
  virtual CVkDevicePtr FindChassisSubBoard(uint16_t key) const;
  // Runs the work at once when no model built is on its way to the UI thread;
  // otherwise right after the last one built so far is put in place, on the
  // UI thread, in the order given (work given meanwhile waits behind it).
  void RunWhenModelInPlace(std::function<void()> work);
  // Whether a model built is still to be put in place, or work waits for one.
  bool IsModelOnItsWay() const;
  // Wait of InitializeConfiguration for the upload (600,000 ms).
  void SetInitializeTimeout(std::chrono::milliseconds timeout) { initializeTimeoutMs_ = timeout.count(); }

  // --- configuration transfer (to the active member) ------------------------------
  int RequestConfiguration(int mode);
  int RequestConfigNoDlg();
  int DownloadConfiguration();
  int DownloadConfigurationNoDlg();
  int LoadConfiguration();
  intptr_t IsUploadingConfigure() const;
  void SetUploadingConfigure(intptr_t marker);
  void PromptLoadConfiguration();
  // While one is held, PromptLoadConfiguration offers nothing: the pages are
  // being built again on a model put in place (UI thread).
  class LoadPromptHold {
   public:
    explicit LoadPromptHold(CVkHASystemcontroller& pair) : pair_(pair) { ++pair_.loadPromptHeld_; }
    ~LoadPromptHold() { --pair_.loadPromptHeld_; }
    LoadPromptHold(const LoadPromptHold&) = delete;
    LoadPromptHold& operator=(const LoadPromptHold&) = delete;

   private:
    CVkHASystemcontroller& pair_;
  };
  bool IsLoadPromptHeld() const { return loadPromptHeld_ > 0; }
  void CopyConfigurationFrom(const CSCCommonCfg* model);

  // --- sub-entity status and chassis boards ---------------------------------------------
  void RequestAllSubStatusData(uint16_t id, uint32_t value);
  bool GetSubStatusData(uint16_t id, p2_present_subentity_status_data* out) const;
  bool GetBoardData(uint16_t key, p2_present_board_data* out);
  bool GetBoardParameterData(uint16_t key, p2_present_board_parameter_data* out);
  void SendBoardData(const p2_present_board_data& record);
  void SendBoardParameterData(const p2_present_board_parameter_data& record);
  int GetBoardCount() const;
  // The board key of a record: the board number, plus the subtype times 256
  // for subtypes 56 and 57.
  static uint16_t BoardKey(const uint8_t* record);

  // --- the state the controller is known to hold (UI thread) --------------------------
  // Takes the model's sections as the controller's: when online update starts
  // and when the controller has read a send.
  void MarkControllerState();
  // Marks, for the current model, the sections of `state` as the
  // controller's: a copy of the model with the changes the controller did
  // not take undone.
  void MarkControllerState(CSCCommonCfg& state);
  // A pair of its own that holds a copy of this pair's model and nothing
  // else, for working out a state without touching the model shown; null
  // without a model.
  std::shared_ptr<CVkHASystemcontroller> CopyWithModel() const;
  // The sections in which the model differs from the state marked for it;
  // false when none was marked for the current model.
  bool SectionsChangedSinceMark(std::vector<std::string>& differing) const;
  // Whether the controller took changes of the current model that were sent
  // is not known (it has not answered, or the connection went first); a
  // model replaced meanwhile keeps its changes without calling them unsent.
  void SetSendOutcomeUnknown(bool unknown);
  bool IsSendOutcomeUnknown() const;

  // The active member keeps the answers to the change messages that follow
  // (CVkSystemController::BeginUpdateBatch); false without one.
  bool BeginUpdateBatch();
  void CancelUpdateBatch();
  // Commit config through the active member, its outcome awaited
  // (CVkSystemController::SendCommitAwaitingDelivery); negative without one.
  int SendCommitAwaitingDelivery(CVkSystemController::DeliveryDone done);

  // --- online-update stacks kept while another controller is shown ---------------------
  UpdateItemStack& GetSavedUndoStack() { return savedUndo_; }
  UpdateItemStack& GetSavedRedoStack() { return savedRedo_; }
  // Deletes the stored change items of both stacks.
  void ClearStoredUpdateStacks() {
    savedUndo_.clear();
    savedRedo_.clear();
  }

  // --- overrides ---------------------------------------------------------------------------
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  bool IsMatchedRootItemName(const std::string&) override { return true; }
  bool IsSystemControllerPair() override { return true; }
  bool IsChildOrvikComponent(const CVkDevicePtr& device) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  int GetRedundancyKind() const override { return 6; }
  virtual void FetchParamData();

  // --- IPanelDevice ----------------------------------------------------------------------
  void ResetAllPanels() override;
  void RequestPanelStatusData() override;
  void ResetPanel(uint16_t panel, uint32_t value) override;
  CfgRecordArray<p2_com_panel_data>* GetPanels() override;
  CMapIdToPtr<p2_com_present_panel_status_data>& GetPanelStatusMap() override { return panelStatusMap_; }

  // --- IConfigControllerHost (VkSystemControllerModelHost.cpp) ---------------------------
  CMapIdToPtr<p2_com_level_data>& ConfigLevelMap() override;
  CMapIdToPtr<p2_com_destination_data>& ConfigDestinationMap() override;
  CMapIdToPtr<p2_com_source_data>& ConfigSourceMap() override;
  CMapIdToPtr<ComDstStatus>& ConfigDestStatusMap() override;
  CMapIdToPtr<p2_salvo_group_data>& ConfigSalvoGroupMap() override;
  CMapIdToPtr<p2_com_salvo_entry_data>& ConfigSalvoEntryMap() override;
  CMapIdToPtr<p2_com_present_panel_status_data>& ConfigPanelStatusMap() override;

 private:
  // Puts the model in place (on the UI thread) and shows what its set-up
  // asked to show.
  struct ModelSetup;
  void InstallConfiguration(int version, ModelPtr model, const std::shared_ptr<ModelSetup>& setup, uint64_t number);
  // The model of the number is in place (or never comes): runs the work
  // waiting for it.
  void RunWorkWaitingForModel(uint64_t number);
  // The model being replaced holds changes: they go to a configuration file
  // before the model is deleted. What to tell the user: the box's text and
  // type.
  struct KeptNotice {
    std::string text;
    unsigned type = 0;
  };
  KeptNotice KeepChangesOf(CSCCommonCfg& old);

  std::atomic<int32_t> entityClass_{0};
  std::atomic<int32_t> sortNamesState_{0};
  CMapIdToPtr<p2_com_level_data> levelMap_;
  CMapIdToPtr<p2_com_destination_data> destinationMap_;
  CMapIdToPtr<p2_com_source_data> sourceMap_;
  CMapIdToPtr<ComDstStatus> destStatusMap_;
  CMapIdToPtr<p2_com_present_panel_status_data> panelStatusMap_;
  CMapIdToPtr<p2_salvo_group_data> salvoGroupMap_;
  CMapIdToPtr<p2_com_salvo_entry_data> salvoEntryMap_;
  CMapIdToPtr<p2_present_board_data> boardDataMap_;
  CMapIdToPtr<p2_present_board_parameter_data> boardParameterMap_;
  std::atomic<int32_t> configureVersion_{1};
  ModelPtr model_;                        // guarded by the state lock
  std::weak_ptr<CSCCommonCfg> declined_;  // the model whose load prompt was declined
  int loadPromptHeld_ = 0;                // LoadPromptHold's count
  UpdateItemStack savedUndo_;
  UpdateItemStack savedRedo_;
  // The controller's state, and the model it was marked for (UI thread).
  std::weak_ptr<CSCCommonCfg> markedModel_;
  vkconfig::SectionImages markedState_;
  std::weak_ptr<CSCCommonCfg> unknownOutcome_;  // the model of SetSendOutcomeUnknown
  std::filesystem::path capabilityFolder_;      // guarded by the state lock
  std::atomic<int64_t> initializeTimeoutMs_{600000};
  // Models built and put in place, numbered in building order, and the work
  // waiting for one (with the number it waits for).
  mutable std::mutex installLock_;
  uint64_t modelsBuilt_ = 0;
  uint64_t modelsInstalled_ = 0;
  bool runningWaitingWork_ = false;
  std::deque<std::pair<uint64_t, std::function<void()>>> waitingForModel_;
};
