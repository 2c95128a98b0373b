/*
 * Builds the tree of device and parameter rows for a settings dialog, then saves the checked
 * parameters to a file or sends saved ones back to the devices on a worker thread. The listing
 * methods fill rows_, and the start methods then launch a worker. Collecting turns checked rows
 * into setting objects owned by frameSettings_ and boxSettings_, while cardMap_ and boxMap_ hold
 * plain pointers to them by device. A save collects inside the worker, whereas a restore collects
 * before the worker starts. The plain mutex lock_ guards rows and settings, so a method that holds
 * it must not call one that takes it.
 */
#include "vorlign/maintenance/SettingOperation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <set>
#include <utility>

#include "platform/DialogResults.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/devices/VkBremtBox.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkSlot.h"
#include "vkshared/messages.h"
#include "vorlign/maintenance/SettingContainerReader.h"
#include "vorlign/maintenance/VkSettingLoader.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkSetting {

namespace {

// A null pointer counts as not connected, so the result of a failed cast can be passed straight
// in.
bool IsConnected(const CVkDevicePtr& device) { return device && device->IsActive(); }
// A different test from IsConnected: the listing applies this one to frames, pairs and pair
// members, while slots and the workers' targets go by IsActive.
bool IsValid(const CVkDevicePtr& device) { return device && device->IsConnectionValid() != 0; }

std::string ShowName(const CVkDevicePtr& device) {
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName);
}

// The types whose rows hold box parameters directly. The pair types HADorrin and HAPalvey are not
// among them, which is why the listing stores the active member in the row: a row holding the pair
// would be passed over when counting and collecting.
bool IsBoxMember(int32_t type) {
  return type == DeviceType::Dorrin || type == DeviceType::EthernetDorrin || type == DeviceType::USBPalvey ||
         type == DeviceType::EthernetPalvey;
}

// These two are read with GetParaByAlarm and written with SetParaByAlarm; the other box members go
// through GetPara and SetPara.
bool IsEthernetBox(int32_t type) { return type == DeviceType::EthernetDorrin || type == DeviceType::EthernetPalvey; }

// The caption of a save by operation code (an index of the caption table);
// -1 where the title stays.
constexpr std::array<int, 14> kSaveCaptions = {1, 3, 3, 5, 1, 7, 7, 9, 9, 11, 11, -1, 13, 13};

// Goes through two tables: code 5 finds 7 in kSaveCaptions and returns SettingDialogCaptions[7],
// while code 11 finds -1 and returns an empty string. The range tests must stay in front, as they
// guard the lookup in the same condition.
std::string SaveCaption(int code) {
  if (code < 0 || code >= static_cast<int>(kSaveCaptions.size()) || kSaveCaptions[static_cast<size_t>(code)] < 0)
    return std::string();
  return std::string(SettingDialogCaptions[static_cast<size_t>(kSaveCaptions[static_cast<size_t>(code)])]);
}

// A device row; it gets its caption with its first child.
SettingRow DeviceRow(const CVkDevicePtr& device, const std::string& name) {
  SettingRow row;
  row.name = name;
  row.device = device;
  return row;
}

// Only a row with children offers to check or uncheck them all: a device
// row without any has nothing for that caption to act on.
void AddChild(SettingRow& parent, SettingRow child) {
  // The caption offers the opposite of the present state: a checked parent offers to uncheck. It
  // is set again with each child, so parent.checked has to be right before the children are added.
  parent.caption = std::string(parent.checked ? SettingUnCheckAllText : SettingCheckAllText);
  parent.children.push_back(std::move(child));
}

// The format must take its arguments in the order string, string, int; one that uses fewer ignores
// the rest. Longer results are cut to 1023 characters.
std::string Format(const char* format, const std::string& a, const std::string& b = {}, int n = 0) {
  char text[1024];
  std::snprintf(text, sizeof(text), format, a.c_str(), b.c_str(), n);
  return text;
}

// Works down through all levels below the row, so checking a frame row also checks its slots and
// their parameters.
void CheckAll(SettingRow& row, bool checked) {
  row.checked = checked;
  // A row without children keeps its caption. For a parameter row that is the display name, which
  // the check-all text would overwrite.
  if (row.children.empty()) return;
  row.caption = std::string(checked ? SettingUnCheckAllText : SettingCheckAllText);
  for (auto& child : row.children) CheckAll(child, checked);
}

}  // namespace

SettingOperation::SettingOperation(int mode, int operationCode, CVkDeviceList devices, std::string path)
    : mode_(mode), code_(operationCode), devices_(std::move(devices)), path_(std::move(path)) {}

// The flag is set before the wait so that a collecting or sending loop stops at its next test. The
// wait itself is needed because the worker uses this object through a plain pointer.
SettingOperation::~SettingOperation() {
  cancel_ = true;
  Join();
}

// Returns a copy made under the lock, because the worker may ask for the path while another thread
// sets it.
std::string SettingOperation::GetPath() const {
  std::lock_guard<std::mutex> g(lock_);
  return path_;
}

void SettingOperation::SetPath(const std::string& path) {
  std::lock_guard<std::mutex> g(lock_);
  path_ = path;
}

std::string SettingOperation::GetCaption() const {
  std::lock_guard<std::mutex> g(lock_);
  return caption_;
}

// A snapshot: the workers walk it without holding the lock during slow device reads. Changes made
// to it don't reach rows_; those go through RowAt.
std::vector<SettingRow> SettingOperation::Rows() const {
  std::lock_guard<std::mutex> g(lock_);
  return rows_;
}

// Each index picks a child one level further down: {2, 0, 5} is the sixth child of the first child
// of the third row. An index out of range gives null, and so does an empty path. The caller must
// hold lock_ and drop the pointer before releasing it, since a change of rows_ can move the rows.
SettingRow* SettingOperation::RowAt(const std::vector<size_t>& path) {
  std::vector<SettingRow>* level = &rows_;
  SettingRow* row = nullptr;
  for (size_t index : path) {
    if (index >= level->size()) return nullptr;
    row = &(*level)[index];
    level = &row->children;
  }
  return row;
}

// A path that no longer leads to a row is ignored.
void SettingOperation::SetRowChecked(const std::vector<size_t>& path, bool checked) {
  std::lock_guard<std::mutex> g(lock_);
  if (SettingRow* row = RowAt(path)) CheckAll(*row, checked);
}

// The copy lets WriteSettings work on the file without holding the lock.
CVkFrameSettingVector SettingOperation::GetFrameSettings() const {
  std::lock_guard<std::mutex> g(lock_);
  return frameSettings_;
}

CVkBfsSettingVector SettingOperation::GetBfsSettings() const {
  std::lock_guard<std::mutex> g(lock_);
  return boxSettings_;
}

// --- listing ---------------------------------------------------------------------

bool SettingOperation::GetSavableParameters(const CVkDevicePtr& device, bool boxNames,
                                            std::vector<SavableParameter>& out) {
  // False means that there is no device or no description pane. A pane without one savable content
  // still gives true, with an empty list.
  VK_TRY
    out.clear();
    if (!device) return false;
    auto pane = device->GetBDXPane();
    if (!pane) return false;
    std::set<std::string> listed;
    for (int i = 0; i < pane->GetContentCount(); ++i) {
      VkBDXData::CVkBDXContent* content = nullptr;
      if (!pane->GetContent(i, content) || content == nullptr) continue;
      // The name is what a value is later read and stored under, so a content without one could
      // not be addressed.
      if (!content->IsSettable() || content->IsLocal() || content->IsSpecial() || content->GetWenName().empty())
        continue;
      // Several contents may share a name. The first one wins, so the parameter is listed, read
      // and saved once.
      if (!listed.insert(content->GetWenName()).second) continue;
      std::string display = content->GetLabel();
      // For boxes an empty label falls back to the parameter text and then to the fixed text; for
      // slots it goes to the fixed text directly.
      if (display.empty() && boxNames) display = content->GetParameter();
      if (display.empty()) display = std::string(SettingNoDefineText);
      out.push_back({content->GetWenName(), display});
    }
    return true;
  VK_CATCH_RETURN("CDlgOperateSetting::AddSaveSlotInfo()", false)
}

namespace {

// A device row with one save parameter row per savable parameter; false
// without a description pane.
bool SaveDeviceRow(const CVkDevicePtr& device, const std::string& name, bool boxNames, SettingRow& row) {
  // The row is filled in either case. The two callers treat false differently: AddSaveSlotInfo
  // drops the slot, while AddSaveBoxRow ignores the result and lists the box without parameters.
  std::vector<SavableParameter> params;
  const bool hasPane = SettingOperation::GetSavableParameters(device, boxNames, params);
  row = DeviceRow(device, name);
  for (const auto& p : params) {
    SettingRow para;
    para.caption = p.displayName;
    para.para = p.wenName;
    para.saveRow = true;
    AddChild(row, std::move(para));
  }
  row.expanded = !row.children.empty();
  return hasPane;
}

}  // namespace

// A slot without a pane leaves the parent untouched, so a frame with no other slots keeps an empty
// caption and stays collapsed.
void SettingOperation::AddSaveSlotInfo(SettingRow& parent, const CVkDevicePtr& slot) {
  SettingRow row;
  if (!SaveDeviceRow(slot, ShowName(slot), false, row)) return;
  AddChild(parent, std::move(row));
  parent.expanded = true;
}

// Like the other row helpers, this changes rows_ without locking: AddSaveDeviceInfo already holds
// lock_, and taking a std::mutex twice in one thread is not allowed.
void SettingOperation::AddSaveBoxRow(const CVkDevicePtr& member, const std::string& name) {
  SettingRow row;
  SaveDeviceRow(member, name, true, row);
  rows_.push_back(std::move(row));
}

// The frame gets its row even when none of its slots qualifies. A device that is not a CVkFrame
// gets none.
void SettingOperation::AddSaveFrameRows(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return;
  SettingRow row = DeviceRow(frame, ShowName(frame));
  // When the frame reports its slots ready, the single slot from GetFrameSlot is listed; otherwise
  // the children are searched for connected slots.
  if (frame->IsSlotsReady()) {
    auto slot = frame->GetFrameSlot();
    if (IsConnected(slot)) AddSaveSlotInfo(row, slot);
  } else {
    CVkDeviceList children;
    frame->GetChildren(children);
    for (const auto& child : children)
      if (child && child->GetDeviceType() == DeviceType::Slot && IsConnected(child)) AddSaveSlotInfo(row, child);
  }
  rows_.push_back(std::move(row));
}

// A row without children, used for controllers: they are saved as a whole, and ProgressUpperBound
// gives each such row 100 steps instead of a parameter count.
void SettingOperation::AddDeviceRow(const CVkDevicePtr& device) {
  rows_.push_back(DeviceRow(device, ShowName(device)));
}

// Rebuilds the tree from nothing, with code_ deciding which device types are taken and how. The
// lock is held for the whole listing, so readers see either the old rows or the finished new ones.
void SettingOperation::AddSaveDeviceInfo() {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    rows_.clear();
    const std::string caption = SaveCaption(code_);
    if (!caption.empty()) caption_ = caption;
    for (const auto& device : devices_) {
      if (!device) continue;
      const int32_t type = device->GetDeviceType();
      switch (code_) {
        // The mixed selection: boxes by their active member, frames with their slots, and system
        // controllers as plain rows.
        case 0:
          if (type == DeviceType::HADorrin || type == DeviceType::HAPalvey) {
            auto member = device->GetActiveMember();
            if (IsValid(member)) AddSaveBoxRow(member, ShowName(member));
          } else if (type == DeviceType::Frame && IsValid(device)) {
            AddSaveFrameRows(device);
          } else if (type == DeviceType::HASystemController && IsValid(device)) {
            AddDeviceRow(device);
          }
          break;
        case 1:
        case 2: {
          if (type != DeviceType::Slot) break;
          auto frame = device->GetParent();
          // This ends the listing as a whole and not just this slot; rows added before it stay.
          if (!IsValid(frame)) return;
          const std::string guid = frame->GetGUID();
          // Slots of one frame share a row: two slots whose parent has the same GUID give one
          // frame row with two children. The pointer is looked up anew for each device, because a
          // later push_back on rows_ can move the rows and leave an older pointer dangling.
          SettingRow* frameRow = nullptr;
          for (auto& row : rows_) {
            auto rowDevice = row.Device();
            if (rowDevice && rowDevice->GetGUID() == guid) {
              frameRow = &row;
              break;
            }
          }
          if (frameRow == nullptr) {
            rows_.push_back(DeviceRow(frame, ShowName(frame)));
            frameRow = &rows_.back();
            frameRow->expanded = true;
          }
          // The frame row exists by now even if this slot turns out not to be connected.
          if (IsConnected(device)) AddSaveSlotInfo(*frameRow, device);
          break;
        }
        case 3:
        case 4:
          if (type == DeviceType::Frame && IsValid(device)) AddSaveFrameRows(device);
          break;
        case 5:
        case 6:
        case 7:
        case 8: {
          // Within this case the code lies between 5 and 8, so 5 and 6 mean Dorrin, and 7 and 8
          // mean Palvey.
          const bool dorrin = code_ <= 6;
          if (type != (dorrin ? DeviceType::HADorrin : DeviceType::HAPalvey)) break;
          auto member = device->GetActiveMember();
          // The row's device is the active member for both kinds; the displayed name is the
          // member's for a Dorrin and the pair's for a Palvey.
          if (IsValid(member)) AddSaveBoxRow(member, ShowName(dorrin ? member : device));
          break;
        }
        case 9:
        case 10: {
          CVkDevicePtr pair = device;
          // A single controller is replaced by its pair device. If the cast fails, pair is null
          // and the IsValid test below drops it.
          if (type == DeviceType::SystemController) {
            auto controller = std::dynamic_pointer_cast<CVkP2Controller>(device);
            pair = controller ? controller->GetPairDevice() : nullptr;
          } else if (type != DeviceType::HASystemController) {
            break;
          }
          if (IsValid(pair)) AddDeviceRow(pair);
          break;
        }
        case 12:
        case 13: {
          auto matrix = std::dynamic_pointer_cast<CVkOrvikMatrix>(device);
          // The type is tested besides the cast, since a cast also succeeds for a derived class.
          if (!matrix || type != DeviceType::OrvikMatrix || !IsConnected(device)) break;
          SettingRow row = DeviceRow(device, ShowName(device));
          // The pairs are numbered from 1, not 0. Those not connected are left out, and the matrix
          // keeps its row even without a child.
          for (int n = 1; n <= 8; ++n) {
            auto pair = matrix->GetHAPeltoDev(n);
            if (IsConnected(pair)) AddChild(row, DeviceRow(pair, ShowName(pair)));
          }
          row.expanded = !row.children.empty();
          rows_.push_back(std::move(row));
          break;
        }
        // Codes without a case, 11 among them, end the listing with no rows.
        default:
          return;
      }
    }
  VK_CATCH_VOID("CDlgOperateSetting::AddSaveDeviceInfo()")
}

// Counts the checked parameters that a save can reach and tells the user about devices that are
// offline. It works on a snapshot, so lock_ is free while a message box waits. Controller rows add
// nothing here.
int SettingOperation::GetSelectParaCount() {
  VK_TRY
    std::vector<SettingRow> rows = Rows();
    int count = 0;
    auto checkedChildren = [](const SettingRow& row) {
      int n = 0;
      for (const auto& child : row.children)
        if (child.checked) ++n;
      return n;
    };
    for (const auto& row : rows) {
      auto device = row.Device();
      if (!device) continue;
      const int32_t type = device->GetDeviceType();
      if (type == DeviceType::Frame) {
        if (!IsConnected(device)) {
          UiServices().MessageBox(Format("Device [%s-%s] is disconnected.", device->GetAlias(), device->GetIPAddress()),
                                  "", MB_OK);
          continue;
        }
        for (const auto& slotRow : row.children) {
          auto slot = std::dynamic_pointer_cast<CVkSlot>(slotRow.Device());
          if (IsConnected(slot)) {
            // Just the parameter rows' own check marks count; the mark on the slot row is not
            // looked at.
            count += checkedChildren(slotRow);
          } else if (slot) {
            UiServices().MessageBox(
                Format("Device [%s-%s-%d] is offline.", device->GetGUID(), slot->GetBDXType(), slot->GetSlotNumber()),
                "", MB_OK);
          }
        }
      } else if (IsBoxMember(type)) {
        if (IsConnected(device))
          count += checkedChildren(row);
        else
          UiServices().MessageBox(Format("Device [%s] is disconnected.", ShowName(device)), "", MB_OK);
      }
    }
    return count;
  VK_CATCH_RETURN("CDlgOperateSetting::GetSelectParaCount()", -1)
}

// --- the save worker ------------------------------------------------------------

void SettingOperation::PostProgress(int position) {
  // With no dialog window set, nothing is posted, so a run does not depend on one.
  if (dialog_ != 0) platform::PostMessage(dialog_, vkmsg::UM_SETTING_PROGRESS, static_cast<platform::WPARAM>(position));
}

void SettingOperation::PostClose() {
  if (dialog_ != 0) platform::PostMessage(dialog_, vkmsg::WM_CLOSE);
}

// Ends a run that should also close the dialog. Runs that are cancelled, or that wait for failed
// reads to be fetched again, return without it and leave the dialog open.
int SettingOperation::End(int result) {
  PostClose();
  return result;
}

// Starts one worker at a time and reports false while another is running.
bool SettingOperation::StartWorker(const char* name, int (SettingOperation::*body)()) {
  if (running_.load()) return false;
  // Collects the previous, already finished thread. Assigning a new thread over a std::thread that
  // is still joinable would terminate the program.
  Join();
  // Both flags are set before the thread exists. Otherwise a caller waiting right after the start
  // could see the signal of the previous run, or a second start could slip in before the thread
  // gets going.
  done_.Reset();
  running_ = true;
  const std::string threadName = name;
  // The name is captured by value because the caller's text need not outlive the start; the object
  // is captured by pointer, and its destructor joins the thread.
  worker_ = platform::StartThread(threadName, [this, threadName, body] {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s started, thread ID: 0x%04x", threadName.c_str(),
                                      platform::CurrentThreadId());
    (this->*body)();
  });
  return true;
}

// The count is handed to the callback before the worker starts, so the progress range can be set
// before the first position arrives. GetSaveParaList later sets counter_ back to 0 and counts it
// up as the position.
bool SettingOperation::StartSave(const std::function<void(int)>& counted) {
  if (running_.load() || mode_ == kSettingModeRestore) return false;
  // Without this a cancel from an earlier run would stop the new one at its first test.
  cancel_ = false;
  counter_ = GetSelectParaCount();
  if (counted) counted(counter_.load());
  return StartWorker("SaveSettingThread", &SettingOperation::SaveSettingThreadFunc);
}

// Unlike a save, this collects the parameters in the calling thread, including any questions to
// the user; the worker then just sends. After collecting, counter_ holds the total.
bool SettingOperation::StartRestore(const std::function<void(int)>& counted) {
  if (running_.load() || mode_ != kSettingModeRestore) return false;
  cancel_ = false;
  if (!GetRestoreParaList()) return false;
  if (counted) counted(counter_.load());
  return StartWorker("RestoreSettingThread", &SettingOperation::RestoreSettingThreadFunc);
}

// Reads again what has no value yet. The values go into the rows, where the next StartSave finds
// them and doesn't ask the device a second time.
bool SettingOperation::StartFetchFailed() {
  if (running_.load() || mode_ == kSettingModeRestore) return false;
  return StartWorker("FetchFailedParaThread", &SettingOperation::FetchFailedThreadFunc);
}

int SettingOperation::FetchFailedThreadFunc() {
  return RunBody("CDlgOperateSetting::OnButtonFetchPara()", &SettingOperation::FetchFailedParameters);
}

// The common frame of the three thread functions. If the body throws, the result stays 0. Setting
// the flags again here covers a thread function that is called without StartWorker.
int SettingOperation::RunBody(const char* method, int (SettingOperation::*body)()) {
  running_ = true;
  done_.Reset();
  int result = 0;
  VK_TRY
    result = (this->*body)();
    VK_CATCH_REPORT_(method, nullptr)
    // Every end of a run, whichever, signals once.
    running_ = false;
    // Comes after running_ is cleared, so that whoever wakes on this signal can start the next run
    // at once and is not refused as still running.
    done_.Set();
    return result;
}

// Walks a snapshot but keeps the indexes, so that each result can be stored in the live row. Rows
// that are not frames are passed over. Returns how many reads failed again.
int SettingOperation::FetchFailedParameters() {
  const std::vector<SettingRow> rows = Rows();
  int unread = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    auto frame = std::dynamic_pointer_cast<CVkFrame>(rows[r].Device());
    if (!frame || !IsConnected(frame)) continue;
    for (size_t s = 0; s < rows[r].children.size(); ++s) {
      const SettingRow& slotRow = rows[r].children[s];
      auto slot = std::dynamic_pointer_cast<CVkSlot>(slotRow.Device());
      if (!IsConnected(slot)) continue;
      for (size_t p = 0; p < slotRow.children.size(); ++p) {
        const SettingRow& para = slotRow.children[p];
        // Both untried and failed parameters are read; those with a value are left as they are.
        if (!para.checked || para.fetchState == kFetchRead) continue;
        // Each read waits for the frame's answer: no lock is held across it.
        std::string value;
        const int result = frame->GetPara(slot.get(), para.para, value);
        std::lock_guard<std::mutex> g(lock_);
        // The tree may have been rebuilt during the read, so the row is looked up again; if it is
        // gone, the result is dropped.
        SettingRow* live = RowAt({r, s, p});
        if (live == nullptr) continue;
        if (result >= 0) {
          live->value = value;
          live->fetchState = kFetchRead;
        } else {
          live->fetchState = kFetchFailed;
          ++unread;
        }
      }
    }
  }
  return unread;
}

// A controller or matrix row counts 100 steps, a parameter one. For code 0 with 2 controller rows
// and 30 parameters, a save gives 200 + 30 + 20 = 250 and a restore 230. For codes 9, 10, 12 and
// 13 the counter plays no part.
int SettingOperation::ProgressUpperBound(int mode, int code, int controllerRows, int audioRouterRows, int counter) {
  if (code == 9 || code == 10) return 100 * controllerRows;
  if (code == 12 || code == 13) return 100 * audioRouterRows;
  if (code == 0) return 100 * controllerRows + counter + (mode == kSettingModeRestore ? 0 : 20);
  return counter;
}

// Looks at the top level alone, which is where both listings put controller rows. The result fits
// the controllerRows argument of ProgressUpperBound.
int SettingOperation::CountSystemControllerRows() const {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const auto& row : rows_)
    if (auto device = row.Device(); device && device->GetDeviceType() == DeviceType::HASystemController) ++n;
  return n;
}

int SettingOperation::CountAudioRouterRows() const {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const auto& row : rows_)
    if (auto device = row.Device(); device && device->GetDeviceType() == DeviceType::OrvikMatrix) ++n;
  return n;
}

void SettingOperation::Join() {
  // The id test keeps a worker from waiting for itself, which could never finish.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

int SettingOperation::SaveSettingThreadFunc() {
  return RunBody("CDlgOperateSetting::SaveSettingThreadFunc()", &SettingOperation::RunSave);
}

// Codes 9, 10, 12 and 13 go straight to a container; the others first collect values from the
// devices. Returning 0 means the user declined to go on with missing values, 1 that the save was
// cancelled or ended.
int SettingOperation::RunSave() {
  if (code_ == 9 || code_ == 10) return SaveControllerContainer();
  if (code_ == 12 || code_ == 13) return SaveOrvikContainer();
  int failures = 0;
  if (!GetSaveParaList(failures)) return 1;  // cancelled
  if (failures > 0 && !failedReadAnswered_.load()) {
    char question[160];
    std::snprintf(question, sizeof(question), "Failed to get value of [%d] parameters, continue save operation?",
                  failures);
    if (UiServices().MessageBox(question, "Save", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // The dialog stays open for the failed reads to be fetched again.
      if (dialog_ != 0) platform::PostMessage(dialog_, vkmsg::UM_SETTING_FETCH_FAILED);
      return 0;
    }
    // A yes holds for later saves of this object, which then don't ask again. After a no the flag
    // stays false and the next save asks once more.
    failedReadAnswered_ = true;
  }
  // Tested before the code, so an automatic save writes one file per card even for code 0.
  if (mode_ == kSettingModeAutoSave) return AutoSave();
  if (code_ == 0) return SaveSystemContainer();
  return WriteSettings();
}

// False means cancelled and nothing else. Failed reads are counted in failures, and their
// parameters stay in the settings with an empty value.
bool SettingOperation::GetSaveParaList(int& failures) {
  // A save can be started again after failed reads, so the previous run's settings must go first.
  // This also sets counter_ to 0, which makes the first progress position 1.
  ClearSettings();
  const std::vector<SettingRow> rows = Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (cancel_.load()) return false;
    const SettingRow& row = rows[r];
    auto device = row.Device();
    if (!IsConnected(device)) continue;
    const int32_t type = device->GetDeviceType();
    if (type == DeviceType::Frame) {
      // Filled without the lock while the slots are read, and handed to frameSettings_ once the
      // frame is complete.
      auto frameSetting = std::make_unique<CVkFrameSetting>(device->GetGUID());
      for (size_t s = 0; s < row.children.size(); ++s) {
        auto slot = std::dynamic_pointer_cast<CVkSlot>(row.children[s].Device());
        if (!GetSaveSlotParaList(failures, slot, {r, s}, *frameSetting)) return false;
      }
      std::lock_guard<std::mutex> g(lock_);
      frameSettings_.AddFrameSetting(std::move(frameSetting));
    } else if (IsBoxMember(type)) {
      auto box = std::dynamic_pointer_cast<CVkBremtBox>(device);
      if (!box) continue;
      auto boxSetting =
          std::make_unique<CVkBfsSetting>(box->GetTypeCode(), box->GetSerialNumberText(), box->GetHWVersion());
      for (size_t p = 0; p < row.children.size(); ++p) {
        if (cancel_.load()) return false;
        const SettingRow& para = row.children[p];
        if (!para.checked) continue;
        std::string value;
        // A value from an earlier read is reused, so a repeated save asks the devices just for
        // what is still missing.
        if (para.fetchState == kFetchRead) {
          value = para.value;
        } else {
          std::string read;
          // Stays negative if the cast below fails, so that case counts as a failed read.
          int result = -1;
          if (IsEthernetBox(type)) {
            if (auto ethernet = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device))
              result = ethernet->GetParaByAlarm(para.para, read);
          } else {
            result = box->GetPara(para.para, read);
          }
          // Taken after the read, which can be slow, and released at the end of this block before
          // progress is posted.
          std::lock_guard<std::mutex> g(lock_);
          SettingRow* live = RowAt({r, p});
          if (result >= 0) {
            value = read;
            if (live != nullptr) {
              live->value = read;
              live->fetchState = kFetchRead;
            }
          } else {
            ++failures;
            if (live != nullptr) live->fetchState = kFetchFailed;
          }
        }
        // A failed read arrives here with an empty value, so the parameter keeps its place in the
        // file.
        boxSetting->AddSetting(para.para, value);
        // Moves on for failed reads too, so the bar still reaches the total counted at the start.
        PostProgress(++counter_);
      }
      std::lock_guard<std::mutex> g(lock_);
      // The plain pointer has to be taken before the move below, which can leave boxSetting null.
      // mapped_ holds the device as well, because the map's key does not keep it alive.
      boxMap_[device.get()] = boxSetting.get();
      mapped_.push_back(device);
      boxSettings_.AddDorrinSetting(std::move(boxSetting));
    }
  }
  return true;
}

bool SettingOperation::GetSaveSlotParaList(int& failures, const std::shared_ptr<CVkSlot>& slot,
                                           const std::vector<size_t>& slotPath, CVkFrameSetting& frameSetting) {
  // A slot that can't be read is skipped with true, since false would stop the whole save as
  // cancelled.
  if (!slot || !slot->GetBDXPane() || !IsConnected(slot)) return true;
  auto frame = slot->GetFrame();
  std::vector<SettingRow> paras;
  {
    // Copies the live parameter rows and lets the lock go, so the reads in the loop below run
    // without it.
    std::lock_guard<std::mutex> g(lock_);
    if (SettingRow* row = RowAt(slotPath)) paras = row->children;
  }
  auto board = std::make_unique<CVkBoardSetting>(slot->GetBDXType(), slot->GetSlotNumber());
  for (size_t p = 0; p < paras.size(); ++p) {
    if (cancel_.load()) return false;
    const SettingRow& para = paras[p];
    if (!para.checked) continue;
    if (para.fetchState == kFetchRead) {
      board->AddSetting(para.para, para.value);
    } else {
      // The entry is added before the read, so a failed read still leaves the parameter in the
      // board. On success its value is filled in through the last index, count - 1.
      board->AddSetting(para.para, "");
      std::string value;
      const int result = frame ? frame->GetPara(slot.get(), para.para, value) : -1;
      // The parameter's own path: slot path {1, 0} with p = 4 becomes {1, 0, 4}.
      std::vector<size_t> path = slotPath;
      path.push_back(p);
      std::lock_guard<std::mutex> g(lock_);
      SettingRow* live = RowAt(path);
      if (result < 0) {
        ++failures;
        if (live != nullptr) live->fetchState = kFetchFailed;
      } else {
        board->GetSetting(board->GetSettingCount() - 1)->SetValue(value);
        if (live != nullptr) {
          live->value = value;
          live->fetchState = kFetchRead;
        }
      }
    }
    PostProgress(++counter_);
  }
  // A slot with nothing checked leaves no board behind.
  if (board->GetSettingCount() > 0) {
    std::lock_guard<std::mutex> g(lock_);
    cardMap_[slot.get()] = board.get();
    mapped_.push_back(slot);
    frameSetting.AddBoardSetting(std::move(board));
  }
  return true;
}

// The maps point into the two setting vectors, so they are emptied together under one lock; a map
// left filled would point to destroyed settings.
void SettingOperation::ClearSettings() {
  {
    std::lock_guard<std::mutex> g(lock_);
    cardMap_.clear();
    boxMap_.clear();
    mapped_.clear();
    frameSettings_.ClearFrameSetting();
    boxSettings_.ClearSetting();
  }
  counter_ = 0;
}

// Writes each card to its own file, at the path the slot supplies. The boards are copied under the
// lock, so writing and the message run without it.
int SettingOperation::AutoSave() {
  std::vector<std::pair<CVkDevicePtr, CVkBoardSetting>> cards;
  {
    std::lock_guard<std::mutex> g(lock_);
    // mapped_ gives the order in which the devices were collected. Boxes have no entry in cardMap_
    // and drop out here.
    for (const auto& device : mapped_) {
      auto it = cardMap_.find(device.get());
      if (it != cardMap_.end()) cards.emplace_back(device, *it->second);
    }
  }
  int failed = 0;
  for (const auto& [slot, board] : cards) {
    // A card that went offline after its values were read is skipped and not counted as failed.
    if (!IsConnected(slot)) continue;
    const std::string path = slot->GetAutoSaveFilePath();
    // A missing path counts as a failure, and the loader is then not called.
    if (path.empty() || !CVkSettingLoader().WriteSetting(path, board)) ++failed;
  }
  UiServices().MessageBox(failed > 0 ? "The file was not saved successfully." : "The file has been autosaved.", "",
                          MB_OK);
  return End(1);
}

// Writes one file with frames, boxes or both, choosing the loader overload by what was collected.
// The code must be an index of SettingSaveTypeNames.
int SettingOperation::WriteSettings() {
  const std::string path = GetPath();
  const CVkFrameSettingVector frames = GetFrameSettings();
  const CVkBfsSettingVector boxes = GetBfsSettings();
  const std::string saveType(SettingSaveTypeNames[static_cast<size_t>(code_)]);
  const bool haveFrames = frames.GetFrameSettingCount() > 0;
  const bool haveBoxes = boxes.GetDorrinSettingCount() > 0;
  // With nothing collected no file is written and no message shown; the dialog just closes.
  if (!haveFrames && !haveBoxes) return End(1);
  bool written = false;
  if (haveFrames && haveBoxes)
    written = CVkSettingLoader().WriteSetting(path, frames, boxes, saveType);
  else if (haveFrames)
    written = CVkSettingLoader().WriteSetting(path, frames, saveType);
  else
    written = CVkSettingLoader().WriteSetting(path, boxes, saveType);
  UiServices().MessageBox(written ? "The file has been saved." : "The file was not saved successfully.", "", MB_OK);
  return End(1);
}

// --- the restore ------------------------------------------------------------

void SettingOperation::SetRestoreSettings(const CVkFrameSettingVector* frames, const CVkBfsSettingVector* boxes,
                                          bool fromSelection) {
  // Keeps copies, so the caller's objects may go away afterwards. A null argument is stored as
  // null and means that there are no settings of that kind.
  std::lock_guard<std::mutex> g(lock_);
  settingsFromSelection_ = fromSelection;
  restoreFrames_ = frames ? std::make_unique<CVkFrameSettingVector>(*frames) : nullptr;
  restoreBoxes_ = boxes ? std::make_unique<CVkBfsSettingVector>(*boxes) : nullptr;
}

// Tells whether settings were given, not whether they contain something: an empty vector counts as
// present.
bool SettingOperation::HasRestoreSettings() const {
  std::lock_guard<std::mutex> g(lock_);
  return restoreFrames_ != nullptr || restoreBoxes_ != nullptr;
}

// Null and empty look the same in the result; HasRestoreSettings tells them apart.
CVkFrameSettingVector SettingOperation::GetRestoreFrames() const {
  std::lock_guard<std::mutex> g(lock_);
  return restoreFrames_ ? *restoreFrames_ : CVkFrameSettingVector();
}

CVkBfsSettingVector SettingOperation::GetRestoreBoxes() const {
  std::lock_guard<std::mutex> g(lock_);
  return restoreBoxes_ ? *restoreBoxes_ : CVkBfsSettingVector();
}

SettingRow SettingOperation::RestoreRow(const CVkDevicePtr& device, const std::string& name,
                                        const CVkSettingList& settings) {
  // Gives one parameter row per saved entry, with the value from the file and the caption from the
  // device's pane. Without a pane, or when it has no name for the parameter, the fixed text is
  // shown.
  SettingRow row = DeviceRow(device, name);
  auto pane = device->GetBDXPane();
  for (int i = 0; i < settings.GetSettingCount(); ++i) {
    const CVkSettingData& entry = *settings.GetSetting(i);
    SettingRow para;
    if (pane) para.caption = pane->GetControlName(entry.GetParaName());
    if (para.caption.empty()) para.caption = std::string(SettingNoDefineText);
    para.para = entry.GetParaName();
    para.value = entry.GetValue();
    AddChild(row, std::move(para));
  }
  row.expanded = !row.children.empty();
  return row;
}

void SettingOperation::AddRestoreSlotInfo(SettingRow& frameRow, const CVkDevicePtr& slot,
                                          const CVkBoardSetting& board) {
  // No pane, no row; the frame row stays as it was.
  if (!slot->GetBDXPane()) return;
  AddChild(frameRow, RestoreRow(slot, ShowName(slot), board));
  frameRow.expanded = true;
}

// Goes by the slots connected now and looks up a saved board for each by type and slot number, so
// a board saved from slot 4 is not offered to slot 5. The frame row is added even if nothing
// matches.
void SettingOperation::AddRestoreFrameRows(const CVkDevicePtr& frame, const CVkFrameSetting& setting) {
  SettingRow row = DeviceRow(frame, ShowName(frame));
  CVkDeviceList children;
  frame->GetChildren(children);
  for (const auto& child : children) {
    auto slot = std::dynamic_pointer_cast<CVkSlot>(child);
    if (!slot || !IsConnected(slot)) continue;
    if (const CVkBoardSetting* board = setting.GetBoardSetting(slot->GetBDXType(), slot->GetSlotNumber()))
      AddRestoreSlotInfo(row, slot, *board);
  }
  rows_.push_back(std::move(row));
}

void SettingOperation::AddRestoreDeviceInfo() {
  VK_TRY
    std::lock_guard<std::mutex> g(lock_);
    rows_.clear();
    // Laid out like kSaveCaptions: code 3 gives caption 4 here and 5 for a save. A code outside
    // the table, or one with -1, leaves the caption as it is.
    static constexpr std::array<int, 14> kCaptions = {0, 2, 2, 4, 0, 6, 0, 8, 0, 10, 10, -1, 12, 12};
    if (code_ >= 0 && code_ < static_cast<int>(kCaptions.size()) && kCaptions[static_cast<size_t>(code_)] >= 0)
      caption_ = std::string(SettingDialogCaptions[static_cast<size_t>(kCaptions[static_cast<size_t>(code_)])]);
    // The container's index, read once (unreadable or empty: no rows).
    SettingContainerReader index;
    bool indexRead = false;
    auto readIndex = [&] {
      // Uses path_ directly, because lock_ is already held and GetPath would try to take it again.
      // After one successful read later calls reuse the index.
      if (!indexRead) indexRead = index.Open(path_, false) && index.Count() > 0;
      return indexRead;
    };
    // For these codes the rows come from the container's index, and the settings given to
    // SetRestoreSettings are not used.
    if (code_ == 9 || code_ == 10 || code_ == 12 || code_ == 13) {
      if (!readIndex()) return;
      for (const auto& device : devices_)
        if (device) AddRestoreContainerRow(index, device);
      return;
    }
    const CVkFrameSettingVector* frames = restoreFrames_.get();
    const CVkBfsSettingVector* boxes = restoreBoxes_.get();
    for (const auto& device : devices_) {
      if (!device) continue;
      const int32_t type = device->GetDeviceType();
      if (code_ == 1 || code_ == 2) {
        // One saved card: only the first listed slot.
        const CVkFrameSetting* first = frames ? frames->GetFrameSetting(0) : nullptr;
        const CVkBoardSetting* board = first ? first->GetBoardSetting(0) : nullptr;
        auto frame = device->GetParent();
        if (type == DeviceType::Slot && board != nullptr && IsValid(frame) && IsConnected(device)) {
          SettingRow row = DeviceRow(frame, ShowName(frame));
          AddRestoreSlotInfo(row, device, *board);
          rows_.push_back(std::move(row));
        }
        // One row stands for the whole selection: GetRestoreSlotParaList later maps its settings
        // to the devices in devices_.
        return;
      }
      if (type == DeviceType::Frame && (code_ == 0 || code_ == 3 || code_ == 4)) {
        CVkDeviceList children;
        device->GetChildren(children);
        if (children.empty() || children[0]->GetDeviceType() != DeviceType::Slot || !IsValid(device) || !frames)
          continue;
        // For code 3 with settings that are not from the selection, the first saved frame is used
        // whatever its GUID, so one frame's settings can be put onto another. Otherwise the frame
        // must find its own entry by GUID.
        const CVkFrameSetting* setting = code_ == 3 && !settingsFromSelection_
                                             ? frames->GetFrameSetting(0)
                                             : frames->GetFrameSetting(device->GetGUID());
        if (setting != nullptr) AddRestoreFrameRows(device, *setting);
      } else if ((type == DeviceType::HADorrin && (code_ == 0 || code_ == 5 || code_ == 6)) ||
                 (type == DeviceType::HAPalvey && (code_ == 0 || code_ == 7 || code_ == 8))) {
        auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(device);
        auto member = device->GetActiveMember();
        if (!pair || !IsValid(member) || !boxes || boxes->GetDorrinSettingCount() == 0) return;
        // Codes 5 and 7 take the first saved box, whichever device it came from; codes 0, 6 and 8
        // look for the pair's own serial number.
        const bool first = code_ == 5 || code_ == 7;
        const CVkBfsSetting* box =
            first ? boxes->GetDorrinSetting(0) : boxes->GetDorrinSetting(pair->GetSerialNumberText());
        if (box == nullptr) return;
        // A box saved from another hardware version is refused with a message, and the listing
        // ends. Code 0 skips this test.
        if (code_ != 0 && pair->GetHWVersion() != box->GetDorrinModel()) {
          UiServices().MessageBox(
              Format(type == DeviceType::HADorrin ? "The model of the Dorrin [%s] doesn't match with [%s]."
                                                  : "The model of the Palvey [%s] doesn't match with [%s].",
                     pair->GetHWVersion(), box->GetDorrinModel()),
              "", MB_OK);
          return;
        }
        // The settings are found through the pair, but the row holds the active member, as in the
        // save listing, so that IsBoxMember accepts it later.
        rows_.push_back(RestoreRow(member, ShowName(member), *box));
      } else if (type == DeviceType::HASystemController && code_ == 0) {
        if (!readIndex()) return;
        AddRestoreContainerRow(index, device);
      }
    }
  VK_CATCH_VOID("CDlgOperateSetting::AddRestoreDeviceInfo()")
}

void SettingOperation::AddRestoreContainerRow(const SettingContainerReader& index, const CVkDevicePtr& device) {
  const int32_t type = device->GetDeviceType();
  if (code_ == 12 || code_ == 13) {
    auto matrix = std::dynamic_pointer_cast<CVkOrvikMatrix>(device);
    if (!matrix || type != DeviceType::OrvikMatrix || !IsConnected(device)) return;
    const std::string ip = matrix->GetIPAddress();
    // The matrix needs an entry matching its IP address before its pairs are looked at. Each pair
    // then needs an entry of its own, found by base IP and frame number.
    if (index.FindEntry([&](const std::string& entry) { return SettingContainerReader::OrvikIpMatches(entry, ip); }) <
        0)
      return;
    SettingRow row = DeviceRow(device, ShowName(device));
    for (int n = 1; n <= 8; ++n) {
      auto pair = matrix->GetHAPeltoDev(n);
      if (IsConnected(pair) && index.FindOrvik(pair->GetBaseIPText(), pair->GetFrameNumber()) >= 0)
        AddChild(row, DeviceRow(pair, ShowName(pair)));
    }
    row.expanded = !row.children.empty();
    rows_.push_back(std::move(row));
    return;
  }
  CVkDevicePtr pair = device;
  // For code 0 a single controller gets no row; for 9 and 10 it stands for its pair device, as in
  // the save listing.
  if (type == DeviceType::SystemController && code_ != 0) {
    auto controller = std::dynamic_pointer_cast<CVkP2Controller>(device);
    pair = controller ? controller->GetPairDevice() : nullptr;
  } else if (type != DeviceType::HASystemController) {
    return;
  }
  // The container entry is looked up by the pair's serial number; a pair without an entry is not
  // listed.
  if (pair && index.FindName(pair->GetSerialNumber()) >= 0) rows_.push_back(DeviceRow(pair, ShowName(pair)));
}

// Decides whether a checked parameter is restored. Just the one whose name equals the pane's own
// name needs the user's consent; without a pane or such a name everything passes.
bool SettingOperation::KeepAfterAliasRule(const CVkDevicePtr& device, const SettingRow& row) {
  auto pane = device ? device->GetBDXPane() : nullptr;
  if (!pane) return true;
  const std::string alias = pane->GetWenName();
  if (alias.empty() || row.para != alias) return true;
  // exchange returns the old value, so the first alias parameter asks and later ones reuse the
  // answer: restoring ten cards brings up one question, not ten.
  if (!aliasAsked_.exchange(true)) {
    restoreAlias_ = UiServices().MessageBox("Do you want to restore the alias of the board?", "Restore",
                                            MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  return restoreAlias_.load();
}

bool SettingOperation::GetRestoreSlotParaList(const std::shared_ptr<CVkSlot>& slot, const SettingRow& slotRow,
                                              CVkFrameSetting& frameSetting) {
  VK_TRY
    if (!slot || !slot->GetBDXPane()) return true;
    // An offline slot is reported and skipped with true, so the remaining slots are still
    // collected.
    if (!IsConnected(slot)) {
      auto frame = slot->GetParent();
      UiServices().MessageBox(Format("Device [%s-%s-%d] is offline.", frame ? frame->GetGUID() : std::string(),
                                     slot->GetBDXType(), slot->GetSlotNumber()),
                              "", MB_OK);
      return true;
    }
    auto board = std::make_unique<CVkBoardSetting>(slot->GetBDXType(), slot->GetSlotNumber());
    // May ask the alias question, so it runs before lock_ is taken; the lock would otherwise be
    // held until the user answers.
    for (const auto& para : slotRow.children)
      if (para.checked && KeepAfterAliasRule(slot, para)) board->AddSetting(para.para, para.value);
    const int n = board->GetSettingCount();
    std::lock_guard<std::mutex> g(lock_);
    if (code_ == 1 || code_ == 2) {
      // One saved card onto every listed card.
      for (const auto& device : devices_) {
        if (!device) continue;
        // The devices share one board object here, which frameSetting comes to own below.
        cardMap_[device.get()] = board.get();
        mapped_.push_back(device);
      }
      // With three listed cards and 12 checked parameters this adds 36, matching one progress step
      // for each parameter sent to each card.
      counter_ += static_cast<int>(devices_.size()) * n;
    } else {
      cardMap_[slot.get()] = board.get();
      mapped_.push_back(slot);
      counter_ += n;
    }
    frameSetting.AddBoardSetting(std::move(board));
    return true;
  VK_CATCH_RETURN("CDlgOperateSetting::GetRestoreSlotParaList()", false)
}

// Turns the checked rows into settings and counts them in counter_; false makes StartRestore give
// up. Controller and matrix rows add nothing, as their data comes from the container.
bool SettingOperation::GetRestoreParaList() {
  VK_TRY
    ClearSettings();
    for (const SettingRow& row : Rows()) {
      auto device = row.Device();
      if (!device) continue;
      if (!IsConnected(device)) {
        UiServices().MessageBox(Format("Device [%s] is disconnected.", ShowName(device)), "", MB_OK);
        continue;
      }
      const int32_t type = device->GetDeviceType();
      if (type == DeviceType::Frame) {
        auto frameSetting = std::make_unique<CVkFrameSetting>(device->GetGUID());
        for (const auto& slotRow : row.children)
          if (!GetRestoreSlotParaList(std::dynamic_pointer_cast<CVkSlot>(slotRow.Device()), slotRow, *frameSetting))
            return false;
        std::lock_guard<std::mutex> g(lock_);
        frameSettings_.AddFrameSetting(std::move(frameSetting));
      } else if (IsBoxMember(type)) {
        // The row holds the member, but the setting carries the identity of its parent pair. The
        // map below is keyed by the member, because that is the device the values are sent to.
        auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(device->GetParent());
        if (!pair) continue;
        auto box =
            std::make_unique<CVkBfsSetting>(pair->GetTypeCode(), pair->GetSerialNumberText(), pair->GetHWVersion());
        for (const auto& para : row.children) {
          if (!para.checked || !KeepAfterAliasRule(device, para)) continue;
          box->AddSetting(para.para, para.value);
          ++counter_;
        }
        std::lock_guard<std::mutex> g(lock_);
        boxMap_[device.get()] = box.get();
        mapped_.push_back(device);
        boxSettings_.AddDorrinSetting(std::move(box));
      }
    }
    return true;
  VK_CATCH_RETURN("CDlgOperateSetting::GetRestoreParaList()", false)
}

// Refuses a name or value containing one of the listed control characters instead of removing
// them. A value with a line feed in it is thus counted as a failed parameter, while an empty one
// passes.
bool SettingOperation::IsSendable(const std::string& name, const std::string& value) {
  // The length is given because the list contains a zero character; without it the view would end
  // after the first two.
  static constexpr std::string_view kLineEnds("\r\n\0\x01\x04", 5);
  return name.find_first_of(kLineEnds) == std::string::npos && value.find_first_of(kLineEnds) == std::string::npos;
}

bool SettingOperation::SendParameter(const CVkDevicePtr& target, const CVkDevicePtr& device, const std::string& name,
                                     const std::string& value) {
  // Stays negative for unsendable text and for a failed cast, so these are logged and reported
  // just like a refusal by the device.
  int result = -1;
  if (IsSendable(name, value)) {
    const int32_t type = device->GetDeviceType();
    if (type == DeviceType::Slot) {
      auto frame = std::dynamic_pointer_cast<CVkFrame>(target);
      // The type test above justifies the unchecked cast. A card is written through its frame,
      // which is what target holds; the box branches work on device and don't use target.
      if (frame) result = frame->SetPara(static_cast<CVkSlot*>(device.get()), name, value, 1);
    } else if (IsEthernetBox(type)) {
      if (auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device))
        result = box->SetParaByAlarm(name, value, 1);
    } else if (auto box = std::dynamic_pointer_cast<CVkWenPDevice>(device)) {
      result = box->SetPara(name, value, 1);
    }
  }
  if (result >= 0) return true;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "Failed to restore parameter [%s] of [%s]", name.c_str(),
                                    ShowName(device).c_str());
  return false;
}

int SettingOperation::RestoreSettingThreadFunc() {
  return RunBody("CDlgOperateSetting::RestoreSettingThreadFunc()", &SettingOperation::RunRestore);
}

// Sends in three stages: cards, then boxes, then for code 0 the container.
int SettingOperation::RunRestore() {
  restoreFailures_ = 0;
  if (code_ == 9 || code_ == 10 || code_ == 12 || code_ == 13) return RestoreContainer(counter_.load());
  // A copy of what one device is to receive, so that the slow sending needs neither the lock nor
  // the setting objects. card tells whether the values go through the parent frame.
  struct Target {
    CVkDevicePtr device;
    bool card;
    std::vector<std::pair<std::string, std::string>> paras;
  };
  std::vector<Target> targets;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& device : mapped_) {
      Target t{device, true, {}};
      const CVkSettingList* list = nullptr;
      // A device is looked up as a card first and as a box second; one found in neither map is
      // left out.
      if (auto it = cardMap_.find(device.get()); it != cardMap_.end()) {
        list = it->second;
      } else if (auto box = boxMap_.find(device.get()); box != boxMap_.end()) {
        list = box->second;
        t.card = false;
      }
      if (list == nullptr) continue;
      for (int i = 0; i < list->GetSettingCount(); ++i)
        t.paras.emplace_back(list->GetSetting(i)->GetParaName(), list->GetSetting(i)->GetValue());
      targets.push_back(std::move(t));
    }
  }
  // Cards first, then boxes.
  std::stable_partition(targets.begin(), targets.end(), [](const Target& t) { return t.card; });
  int position = 0;
  for (const auto& target : targets) {
    // A cancelled restore returns without EndRestore, so there is no closing message and the
    // dialog is not closed.
    if (cancel_.load()) return 1;
    // The device may have gone offline since collecting; its parameters are then skipped and not
    // counted as failures.
    if (!IsConnected(target.device)) continue;
    CVkDevicePtr via = target.card ? target.device->GetParent() : target.device;
    for (const auto& [name, value] : target.paras) {
      if (cancel_.load()) return 1;
      if (!SendParameter(via, target.device, name, value)) ++restoreFailures_;
      // Waits after each parameter, whether it was accepted or not. The pause is loaded anew each
      // time, so a changed value takes effect during the run.
      platform::SleepMs(pauseMs_.load());
      PostProgress(++position);
    }
  }
  // Passes on the position reached: after 40 parameters the container stage is given 40, not 0.
  if (code_ == 0) return RestoreContainer(position);
  return EndRestore();
}

// Reports the end first and then, if there were any, the number of failed parameters. The dialog
// is closed after the user has answered both messages.
int SettingOperation::EndRestore() {
  UiServices().MessageBox("The restore is complete.", "", MB_OK);
  if (const int failed = restoreFailures_.load(); failed > 0) {
    char text[96];
    std::snprintf(text, sizeof(text), "Failed to restore [%d] parameters.", failed);
    UiServices().MessageBox(text, "", MB_OK);
  }
  return End(1);
}

}  // namespace VkSetting
