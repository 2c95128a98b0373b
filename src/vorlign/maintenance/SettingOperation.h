#pragma once
// What one save/restore dialog works on, without the dialog: the mode, the
// operation code, the devices, the path, the report rows and the settings the
// worker builds. The save worker reads the checked parameters from the
// devices and writes them to a settings file or to the cards' auto-restore
// files, reporting to the dialog's window by posted messages
// (UM_SETTING_PROGRESS after every row change, WM_CLOSE when the dialog is to
// close, UM_SETTING_FETCH_FAILED when a save stopped after failed reads).
//
// The worker asks questions and shows boxes through the UI services, which
// run on the GUI thread: whoever waits for a run (the dialog's OnCancel) must
// keep the GUI event loop running while it waits.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/SettingRow.h"
#include "vorlign/maintenance/VkSettingData.h"

class CVkFrame;
class CVkSlot;

namespace VkSetting {

class SettingContainerReader;
class SettingContainerWriter;

inline constexpr int kSettingModeRestore = 0;
inline constexpr int kSettingModeSave = 1;
inline constexpr int kSettingModeAutoSave = 2;

// A savable parameter of a device's description pane.
struct SavableParameter {
  std::string wenName;
  std::string displayName;
};

class SettingOperation {
 public:
  SettingOperation(int mode, int operationCode, CVkDeviceList devices, std::string path = std::string());
  // Stops a running worker (cancel) and joins it.
  ~SettingOperation();
  SettingOperation(const SettingOperation&) = delete;
  SettingOperation& operator=(const SettingOperation&) = delete;

  // The dialog's window, where progress and the end are posted (0: none).
  void SetDialog(platform::HWND dialog) { dialog_ = dialog; }
  int GetMode() const { return mode_; }
  int GetOperationCode() const { return code_; }
  const CVkDeviceList& GetDevices() const { return devices_; }
  std::string GetPath() const;
  void SetPath(const std::string& path);
  // The caption the listing chose ("Setting" until then).
  std::string GetCaption() const;

  // --- report rows -------------------------------------------------------------
  // Fills the rows for a save (modes 1 and 2) from the devices' panes.
  void AddSaveDeviceInfo();
  // Copies of the rows.
  std::vector<SettingRow> Rows() const;
  // The check box of the row at the path (indices from the top level down);
  // a row with children passes its state to all of them.
  void SetRowChecked(const std::vector<size_t>& path, bool checked);
  // Checked parameter rows the save will read; reports unreachable devices.
  // -1 after an exception.
  int GetSelectParaCount();

  // --- the restore ---------------------------------------------------------------
  // The settings the restore caller read from a file (copied; null: none).
  // From a restore selection, frame setting i carries frame i's GUID and
  // holds only its matched boards: every frame then takes its own by GUID.
  void SetRestoreSettings(const CVkFrameSettingVector* frames, const CVkBfsSettingVector* boxes,
                          bool fromSelection = false);
  bool HasRestoreSettings() const;
  // Copies of the settings given for the restore (empty when none).
  CVkFrameSettingVector GetRestoreFrames() const;
  CVkBfsSettingVector GetRestoreBoxes() const;
  bool IsSettingsFromSelection() const { return settingsFromSelection_; }
  // Fills the rows for a restore (mode 0) from those settings.
  void AddRestoreDeviceInfo();
  // Turns the checked rows into the settings to send; false when a card step
  // failed. Sets the counter to the number of parameters to send.
  bool GetRestoreParaList();
  bool GetRestoreSlotParaList(const std::shared_ptr<CVkSlot>& slot, const SettingRow& slotRow,
                              CVkFrameSetting& frameSetting);
  // Starts the restore worker; false while one runs or outside mode 0.
  // `counted` hears the counter before the worker starts.
  bool StartRestore(const std::function<void(int)>& counted = {});
  int RestoreSettingThreadFunc();
  // The pause after each sent parameter (10 ms).
  void SetParameterPause(std::chrono::milliseconds pause) { pauseMs_ = pause.count(); }
  bool IsAliasRestored() const { return restoreAlias_.load(); }
  // Downloads the pair's configuration model to its active controller and
  // waits for the result; false on a failure or time-out.
  bool DownloadControllerConfiguration(const CVkDevicePtr& pair);
  // Whether a name and value can go out as one Wen command: CR, LF, NUL, SOH
  // and EOT end a Wen line or a USB frame.
  static bool IsSendable(const std::string& name, const std::string& value);

  // --- the save ----------------------------------------------------------------
  // Counts the parameters and starts the worker; false while one runs.
  // `counted` hears the count before the worker starts.
  bool StartSave(const std::function<void(int)>& counted = {});
  // Reads again the checked frame-card parameters whose read failed or was
  // not made; returns how many are still unread.
  int FetchFailedParameters();
  // Runs FetchFailedParameters on a worker; false while one runs.
  bool StartFetchFailed();

  // The upper bound of the progress bar for a run: controllers and audio
  // routers count 100 each, a whole-system save 20 more.
  static int ProgressUpperBound(int mode, int code, int controllerRows, int audioRouterRows, int counter);
  // Top-level rows of redundant system-controller pairs and audio routers.
  int CountSystemControllerRows() const;
  int CountAudioRouterRows() const;
  // The worker's body (its thread runs it; tests may call it directly).
  // 1 after a completed or cancelled run, 0 after an early end.
  int SaveSettingThreadFunc();
  bool GetSaveParaList(int& failures);
  bool GetSaveSlotParaList(int& failures, const std::shared_ptr<CVkSlot>& slot, const std::vector<size_t>& slotPath,
                           CVkFrameSetting& frameSetting);

  // Uploads the configuration of the pair's active controller into the
  // pair's model and waits for it; false on a failure or time-out.
  bool FetchControllerConfiguration(const CVkDevicePtr& pair);
  // The wait for a controller's upload or download (600,000 ms).
  void SetControllerWait(std::chrono::milliseconds wait) { controllerWaitMs_ = wait.count(); }

  // The cancel flag; the worker polls it before each device and parameter.
  void Cancel() { cancel_ = true; }
  bool IsCancelled() const { return cancel_.load(); }
  // Set once at every end of a run: done, error, cancel or the failed-read stop.
  bool WaitDone(int64_t timeoutMs) { return done_.Wait(timeoutMs); }
  bool IsRunning() const { return running_.load(); }
  // Waits for the worker thread to finish.
  void Join();

  // --- what the worker built (copies) ---------------------------------------------
  int GetCounter() const { return counter_.load(); }
  CVkFrameSettingVector GetFrameSettings() const;
  CVkBfsSettingVector GetBfsSettings() const;
  bool IsFailedReadAnswered() const { return failedReadAnswered_.load(); }

  // The savable parameters of a device: pane contents shown by a writable
  // control, not local, not "Special", each code once. False without a pane.
  // Boxes fall back to the BDX parameter name for the display name.
  static bool GetSavableParameters(const CVkDevicePtr& device, bool boxNames, std::vector<SavableParameter>& out);

 private:
  void PostProgress(int position);
  void PostClose();
  // Ends a run: WM_CLOSE to the dialog.
  int End(int result);
  int RunSave();
  int WriteSettings();
  int AutoSave();
  // The container saves (.vws, .vks, .vds) and what they share.
  int SaveSystemContainer();
  int SaveControllerContainer();
  int SaveOrvikContainer();
  int FailSave(const char* event = nullptr);
  // Writes the checked controller pairs' models into the container.
  struct ControllerSteps {
    int fetched, stored, read, bound, compressed, added;
    bool repostBeforeFetch;
  };
  static const ControllerSteps kSystemSteps;
  static const ControllerSteps kControllerSteps;
  static constexpr int kRowsWritten = 1;
  static constexpr int kRowsCancelled = 2;
  static constexpr int kRowsFailed = 0;
  int SaveControllerRows(SettingContainerWriter& writer, int& p, const ControllerSteps& steps);
  // The controller pairs of the checked rows that a container would hold.
  int CountCheckedControllers() const;
  int CountCheckedPeltoPairs() const;
  // The container restores: controllers (codes 0, 9, 10) and audio routers
  // (12, 13), from position p.
  int RestoreContainer(int position);
  // Reads a controller's blob into its pair's model; false when it does not
  // load whole (the model then stays as it was).
  bool LoadControllerBlob(const CVkDevicePtr& pair, const std::string& blob);
  // Restore listing of a controller pair or audio router the container names.
  void AddRestoreContainerRow(const SettingContainerReader& index, const CVkDevicePtr& device);
  // "The restore is complete.", then the count of failed sends.
  int EndRestore();

  // Listing steps.
  void AddSaveSlotInfo(SettingRow& parent, const CVkDevicePtr& slot);
  void AddSaveBoxRow(const CVkDevicePtr& member, const std::string& name);
  void AddSaveFrameRows(const CVkDevicePtr& frame);
  void AddDeviceRow(const CVkDevicePtr& device);

  SettingRow* RowAt(const std::vector<size_t>& path);
  // Empties the maps and the settings built, and the counter.
  void ClearSettings();
  bool StartWorker(const char* name, int (SettingOperation::*body)());
  int RunRestore();
  int FetchFailedThreadFunc();
  // Runs a worker's body: the running flag, the report of an exception and
  // the completion event around it.
  int RunBody(const char* method, int (SettingOperation::*body)());
  // The alias rule: false when the row is the device's alias row and the
  // user chose not to restore aliases (asked once per operation).
  bool KeepAfterAliasRule(const CVkDevicePtr& device, const SettingRow& row);
  void AddRestoreSlotInfo(SettingRow& frameRow, const CVkDevicePtr& slot, const CVkBoardSetting& board);
  void AddRestoreFrameRows(const CVkDevicePtr& frame, const CVkFrameSetting& setting);
  SettingRow RestoreRow(const CVkDevicePtr& device, const std::string& name, const CVkSettingList& settings);
  // One send; false when it was refused or not sendable (logged).
  bool SendParameter(const CVkDevicePtr& target, const CVkDevicePtr& device, const std::string& name,
                     const std::string& value);

  const int mode_;
  const int code_;
  const CVkDeviceList devices_;
  platform::HWND dialog_ = 0;

  mutable std::mutex lock_;
  std::string path_;
  std::string caption_ = "Setting";
  std::vector<SettingRow> rows_;
  std::map<CVkDevice*, CVkBoardSetting*> cardMap_;
  std::map<CVkDevice*, CVkBfsSetting*> boxMap_;
  // Keep the mapped devices alive while the maps name them.
  std::vector<CVkDevicePtr> mapped_;
  CVkFrameSettingVector frameSettings_;
  CVkBfsSettingVector boxSettings_;
  std::unique_ptr<CVkFrameSettingVector> restoreFrames_;
  std::unique_ptr<CVkBfsSettingVector> restoreBoxes_;

  std::atomic<int> counter_{0};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> failedReadAnswered_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> restoreAlias_{true};
  bool settingsFromSelection_ = false;
  std::atomic<bool> aliasAsked_{false};
  std::atomic<int64_t> pauseMs_{10};
  std::atomic<int64_t> controllerWaitMs_{600000};
  // Parameters and audio-router settings the restore could not send.
  std::atomic<int> restoreFailures_{0};
  platform::Event done_{true, false};
  std::thread worker_;
};

}  // namespace VkSetting
