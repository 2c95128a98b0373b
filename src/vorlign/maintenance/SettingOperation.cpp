#include "vorlign/maintenance/SettingOperation.h"

#include <cstdio>
#include <set>
#include <utility>

#include "platform/DialogResults.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkBremtBox.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkSettingLoader.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkSetting {

namespace {

bool IsConnected(const CVkDevicePtr& device) { return device && device->IsActive(); }
bool IsValid(const CVkDevicePtr& device) { return device && device->IsConnectionValid() != 0; }

std::string ShowName(const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->GetDeviceShowName(device);
}

bool IsBoxMember(int32_t type) {
  return type == DeviceType::Dorrin || type == DeviceType::EthernetDorrin || type == DeviceType::USBPalvey ||
         type == DeviceType::EthernetPalvey;
}

bool IsEthernetBox(int32_t type) { return type == DeviceType::EthernetDorrin || type == DeviceType::EthernetPalvey; }

// The caption of a save by operation code; empty where the title stays.
std::string SaveCaption(int code) {
  auto at = [](size_t i) { return std::string(SettingDialogCaptions[i]); };
  switch (code) {
    case 0:
    case 4:
      return at(1);
    case 1:
    case 2:
      return at(3);
    case 3:
      return at(5);
    case 5:
    case 6:
      return at(7);
    case 7:
    case 8:
      return at(9);
    case 9:
    case 10:
      return at(11);
    case 12:
    case 13:
      return at(13);
    default:
      return std::string();
  }
}

SettingRow DeviceRow(const CVkDevicePtr& device, const std::string& name) {
  SettingRow row;
  row.name = name;
  row.caption = std::string(SettingUnCheckAllText);
  row.device = device;
  return row;
}

std::string Format(const char* format, const std::string& a, const std::string& b = {}, int n = 0) {
  char text[1024];
  std::snprintf(text, sizeof(text), format, a.c_str(), b.c_str(), n);
  return text;
}

void CheckAll(SettingRow& row, bool checked) {
  row.checked = checked;
  if (row.children.empty()) return;
  row.caption = std::string(checked ? SettingUnCheckAllText : SettingCheckAllText);
  for (auto& child : row.children) CheckAll(child, checked);
}

}  // namespace

SettingOperation::SettingOperation(int mode, int operationCode, CVkDeviceList devices, std::string path)
    : mode_(mode), code_(operationCode), devices_(std::move(devices)), path_(std::move(path)) {}

SettingOperation::~SettingOperation() {
  cancel_ = true;
  Join();
}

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

std::vector<SettingRow> SettingOperation::Rows() const {
  std::lock_guard<std::mutex> g(lock_);
  return rows_;
}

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

void SettingOperation::SetRowChecked(const std::vector<size_t>& path, bool checked) {
  std::lock_guard<std::mutex> g(lock_);
  if (SettingRow* row = RowAt(path)) CheckAll(*row, checked);
}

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
  VK_TRY
    out.clear();
    if (!device) return false;
    auto pane = device->GetBDXPane();
    if (!pane) return false;
    std::set<std::string> listed;
    for (const BDXContentInfo& content : DeviceServices().GetContents(*pane)) {
      if (!content.settable || content.local || content.special || content.wenName.empty()) continue;
      if (!listed.insert(content.wenName).second) continue;
      std::string display = content.label;
      if (display.empty() && boxNames) display = content.parameter;
      if (display.empty()) display = std::string(SettingNoDefineText);
      out.push_back({content.wenName, display});
    }
    return true;
  VK_CATCH_RETURN("CDlgOperateSetting::AddSaveSlotInfo()", false)
}

void SettingOperation::AddSaveSlotInfo(SettingRow& parent, const CVkDevicePtr& slot) {
  std::vector<SavableParameter> params;
  if (!GetSavableParameters(slot, false, params)) return;
  SettingRow row = DeviceRow(slot, ShowName(slot));
  for (const auto& p : params) {
    SettingRow para;
    para.caption = p.displayName;
    para.para = p.wenName;
    para.saveRow = true;
    row.children.push_back(std::move(para));
  }
  row.expanded = !row.children.empty();
  parent.children.push_back(std::move(row));
  parent.expanded = true;
}

void SettingOperation::AddSaveBoxRow(const CVkDevicePtr& member, const std::string& name) {
  SettingRow row = DeviceRow(member, name);
  std::vector<SavableParameter> params;
  GetSavableParameters(member, true, params);
  for (const auto& p : params) {
    SettingRow para;
    para.caption = p.displayName;
    para.para = p.wenName;
    para.saveRow = true;
    row.children.push_back(std::move(para));
  }
  row.expanded = !row.children.empty();
  rows_.push_back(std::move(row));
}

void SettingOperation::AddSaveFrameRows(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (!frame) return;
  SettingRow row = DeviceRow(frame, ShowName(frame));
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

void SettingOperation::AddDeviceRow(const CVkDevicePtr& device) { rows_.push_back(DeviceRow(device, ShowName(device))); }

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
          if (!IsValid(frame)) return;
          const std::string guid = frame->GetGUID();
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
          const bool dorrin = code_ <= 6;
          if (type != (dorrin ? DeviceType::HADorrin : DeviceType::HAPalvey)) break;
          auto member = device->GetActiveMember();
          if (IsValid(member)) AddSaveBoxRow(member, ShowName(dorrin ? member : device));
          break;
        }
        case 9:
        case 10: {
          CVkDevicePtr pair = device;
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
          if (!matrix || type != DeviceType::OrvikMatrix || !IsConnected(device)) break;
          SettingRow row = DeviceRow(device, ShowName(device));
          for (int n = 1; n <= 8; ++n) {
            auto pair = matrix->GetHAPeltoDev(n);
            if (IsConnected(pair)) row.children.push_back(DeviceRow(pair, ShowName(pair)));
          }
          row.expanded = !row.children.empty();
          rows_.push_back(std::move(row));
          break;
        }
        default:
          return;
      }
    }
  VK_CATCH_VOID("CDlgOperateSetting::AddSaveDeviceInfo()")
}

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
  if (dialog_ != 0) platform::PostMessage(dialog_, vkmsg::UM_SETTING_PROGRESS, static_cast<platform::WPARAM>(position));
}

void SettingOperation::PostClose() {
  if (dialog_ != 0) platform::PostMessage(dialog_, vkmsg::WM_CLOSE);
}

int SettingOperation::End(int result) {
  PostClose();
  return result;
}

bool SettingOperation::StartSave() {
  if (running_.load() || mode_ == kSettingModeRestore) return false;
  Join();
  cancel_ = false;
  counter_ = GetSelectParaCount();
  done_.Reset();
  running_ = true;
  worker_ = platform::StartThread("SaveSettingThread", [this] {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "SaveSettingThread started, thread ID: 0x%04x",
                                      platform::CurrentThreadId());
    SaveSettingThreadFunc();
  });
  return true;
}

void SettingOperation::Join() {
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

int SettingOperation::SaveSettingThreadFunc() {
  running_ = true;
  done_.Reset();
  int result = 0;
  VK_TRY
    result = RunSave();
  VK_CATCH_REPORT_("CDlgOperateSetting::SaveSettingThreadFunc()", nullptr)
  // Every end of a run, whichever, signals once.
  running_ = false;
  done_.Set();
  return result;
}

int SettingOperation::RunSave() {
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
    failedReadAnswered_ = true;
  }
  if (mode_ == kSettingModeAutoSave) return AutoSave();
  return WriteSettings();
}

bool SettingOperation::GetSaveParaList(int& failures) {
  {
    std::lock_guard<std::mutex> g(lock_);
    cardMap_.clear();
    boxMap_.clear();
    mapped_.clear();
    frameSettings_.ClearFrameSetting();
    boxSettings_.ClearSetting();
  }
  counter_ = 0;
  const std::vector<SettingRow> rows = Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (cancel_.load()) return false;
    const SettingRow& row = rows[r];
    auto device = row.Device();
    if (!IsConnected(device)) continue;
    const int32_t type = device->GetDeviceType();
    if (type == DeviceType::Frame) {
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
      auto boxSetting = std::make_unique<CVkBfsSetting>(box->GetTypeCode(), box->GetSerialNumberText(),
                                                        box->GetHWVersion());
      for (size_t p = 0; p < row.children.size(); ++p) {
        if (cancel_.load()) return false;
        const SettingRow& para = row.children[p];
        if (!para.checked) continue;
        std::string value;
        if (para.fetchState == kFetchRead) {
          value = para.value;
        } else {
          std::string read;
          int result = -1;
          if (IsEthernetBox(type)) {
            if (auto ethernet = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(device))
              result = ethernet->GetParaByAlarm(para.para, read);
          } else {
            result = box->GetPara(para.para, read);
          }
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
        boxSetting->AddSetting(para.para, value);
        PostProgress(++counter_);
      }
      std::lock_guard<std::mutex> g(lock_);
      boxMap_[device.get()] = boxSetting.get();
      mapped_.push_back(device);
      boxSettings_.AddDorrinSetting(std::move(boxSetting));
    }
  }
  return true;
}

bool SettingOperation::GetSaveSlotParaList(int& failures, const std::shared_ptr<CVkSlot>& slot,
                                           const std::vector<size_t>& slotPath, CVkFrameSetting& frameSetting) {
  if (!slot || !slot->GetBDXPane() || !IsConnected(slot)) return true;
  auto frame = slot->GetFrame();
  std::vector<SettingRow> paras;
  {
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
      board->AddSetting(para.para, "");
      std::string value;
      const int result = frame ? frame->GetPara(slot.get(), para.para, value) : -1;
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
  if (board->GetSettingCount() > 0) {
    std::lock_guard<std::mutex> g(lock_);
    cardMap_[slot.get()] = board.get();
    mapped_.push_back(slot);
    frameSetting.AddBoardSetting(std::move(board));
  }
  return true;
}

int SettingOperation::AutoSave() {
  std::vector<std::pair<CVkDevicePtr, CVkBoardSetting>> cards;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& device : mapped_) {
      auto it = cardMap_.find(device.get());
      if (it != cardMap_.end()) cards.emplace_back(device, *it->second);
    }
  }
  int failed = 0;
  for (const auto& [slot, board] : cards) {
    if (!IsConnected(slot)) continue;
    const std::string path = slot->GetAutoSaveFilePath();
    if (path.empty() || !CVkSettingLoader().WriteSetting(path, board)) ++failed;
  }
  UiServices().MessageBox(failed > 0 ? "The file was not saved successfully." : "The file has been autosaved.", "",
                          MB_OK);
  return End(1);
}

int SettingOperation::WriteSettings() {
  const std::string path = GetPath();
  const CVkFrameSettingVector frames = GetFrameSettings();
  const CVkBfsSettingVector boxes = GetBfsSettings();
  const std::string saveType(SettingSaveTypeNames[static_cast<size_t>(code_)]);
  const bool haveFrames = frames.GetFrameSettingCount() > 0;
  const bool haveBoxes = boxes.GetDorrinSettingCount() > 0;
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

}  // namespace VkSetting
