// The device tree's context menu "Board" and its device commands: block,
// delete, settings save and restore, whole system, firmware revert.
#include <QContextMenuEvent>
#include <QCursor>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/DialogResults.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/EdidDatFile.h"
#include "vorlign/devices/VkBremtBox.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

using T = CVkDeviceTreeCtrl;

// The menu handed to the device's UI interface.
class TreeMenu : public IVkTreeMenu {
 public:
  explicit TreeMenu(std::vector<vkui::MenuItem>& items) : items_(items) {}
  // An id that isn't in the list changes nothing, so a caller may name a command without knowing
  // whether the menu holds it.
  void EnableMenuItem(uint32_t commandId, bool enable) override {
    for (auto& item : items_)
      if (item.id == static_cast<int>(commandId)) item.enabled = enable;
  }
  // Gray turns entries off and never on, so calls add up in whatever order they come. An entry
  // comes back just by EnableMenuItem with true, which the device's UI interface can call.
  void Gray(std::initializer_list<int> ids) {
    for (int id : ids) EnableMenuItem(static_cast<uint32_t>(id), false);
  }
  void SetText(int id, const char* text) {
    for (auto& item : items_)
      if (item.id == id) item.text = text;
  }

 private:
  // A reference to the caller's list: edits land in it at once, and the list must outlive this
  // object.
  std::vector<vkui::MenuItem>& items_;
};

// Null stands both for an item without data and for a group item, whose data has no device, so
// callers test one pointer.
CVkDevicePtr DeviceOf(const CVkDeviceTreeData* data) { return data ? data->device : nullptr; }

void LogInfo(const char* format, const std::string& alias) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, format, alias.c_str());
}

std::string ProgramName() { return kProgramTitle; }

struct SaveFilter {
  const char* filter;
  const char* extension;
};

// Types 9 and 10 use .vks, 12 and 13 use .vds, and any other number falls back to XML.
SaveFilter FilterOf(int saveType) {
  if (saveType == 9 || saveType == 10) return {"VKS Files(*.vks)|*.vks||", "vks"};
  if (saveType == 12 || saveType == 13) return {"VDS Files(*.vds)|*.vds||", "vds"};
  return {"XML Files(*.xml)|*.xml|All Files(*.*)|*.*||", "xml"};
}

// The chosen name with the default extension when it has none, as the
// system's dialog gives it. The proposed names hold addresses
// ("Save_192.0.2.10_Frame"): only letters and digits after the last dot
// make an extension.
std::string WithExtension(const std::string& chosen, const char* extension) {
  std::filesystem::path path(chosen);
  const std::string typed = path.extension().string();
  const bool hasExtension = typed.size() > 1 && std::all_of(typed.begin() + 1, typed.end(),
                                                            [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!hasExtension) path += std::string(".") + extension;
  return path.string();
}

// Every device of the registry that is active and not deleted.
std::vector<CVkDevicePtr> ActiveDevices() {
  std::vector<CVkDevicePtr> out;
  for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
    if (d && d->IsActive() && !d->IsDeleted()) out.push_back(d);
  return out;
}

}  // namespace

const std::vector<T::MenuRow>& CVkDeviceTreeCtrl::BoardMenu() {
  // One table serves both the building of the menu and the running of its commands. Row order is
  // menu order, and a row with id 0 is a separator without a handler.
  static const std::vector<MenuRow> rows = {
      {ID_BLOCK, "Block Alarms", &T::OnBlock},
      {0, nullptr, nullptr},
      {ID_DELETE, "Delete", &T::OnDelItem},
      {ID_DELETE_ALL_INACTIVE, "Delete All Inactive", &T::OnAllDelItem},
      {0, nullptr, nullptr},
      {ID_EDID_DOWNLOAD, "EDID Download", &T::OnEdidDownload},
      {ID_EDID_UPLOAD, "EDID Upload", &T::OnEdidUpload},
      {0, nullptr, nullptr},
      {ID_RESTORE, "Restore", &T::OnRestoreSetting},
      {ID_SAVE, "Save", &T::OnSaveSetting},
      {0, nullptr, nullptr},
      {ID_SAVE_AUTO_RESTORE, "Save for Auto Restore", &T::OnAutoSave},
      {0, nullptr, nullptr},
      {ID_SAVE_SYSTEM, "Save System", &T::OnSaveSystemSetting},
      {ID_RESTORE_SYSTEM, "Restore System", &T::OnResotreSystemSetting},
      {0, nullptr, nullptr},
      {ID_REVERT_DOWNLOAD, "Revert Download", &T::OnRevertDownload},
      {ID_REVERT_LAST_UPDATE, "Revert to Last Update", &T::OnRevertToLastUpdate},
  };
  return rows;
}

void CVkDeviceTreeCtrl::contextMenuEvent(QContextMenuEvent* e) {
  // A menu asked for without the mouse opens at the cursor's place and leaves the selection as it
  // is; a right click first selects the item under the pointer.
  if (e->reason() == QContextMenuEvent::Mouse)
    OnRClick(e->pos());
  else
    OnContextMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

// Without an anchor the old selection is dropped, so the menu acts on the clicked item alone. With
// one, the clicked item joins the selection.
int CVkDeviceTreeCtrl::OnRClick(const QPoint& pos) {
  VK_TRY
    if (!anchor_) ClearSelection();
    HTREEITEM item = itemAt(pos);
    if (item) {
      item->setSelected(true);
      // The clicked device sets blocked_ for the whole selection: it picks the caption in
      // BuildContextMenu and the direction in OnBlock.
      if (CVkDevicePtr device = DeviceOf(GetVkItemData(item))) blocked_ = device->IsBlocked();
    }
    OnContextMenu(pos);
    return 1;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::OnRClick()", 1)
}

// Starts with each entry enabled, then takes entries away: by the first selected device, by that
// device's UI interface, and last by the other selected devices. False means that no menu is to be
// shown.
bool CVkDeviceTreeCtrl::BuildContextMenu(const QPoint& pos, std::vector<vkui::MenuItem>& items) {
  items.clear();
  if (!itemAt(pos)) return false;
  for (const MenuRow& row : BoardMenu()) items.push_back({row.id == 0 ? -1 : row.id, row.caption, true});
  TreeMenu menu(items);
  HTREEITEM first = GetFirstSelectedItem();
  const CVkDevicePtr d = DeviceOf(GetVkItemData(first));
  // No device means a group item or an empty selection. A group without children still gets a
  // menu, in which Delete stays enabled so that the empty group can be chosen for deletion.
  if (!d) {
    if (first && first->childCount() > 0) {
      items.clear();  // a group with children shows no menu
      return false;
    }
    menu.Gray({ID_RESTORE, ID_SAVE, ID_EDID_DOWNLOAD, ID_EDID_UPLOAD, ID_SAVE_AUTO_RESTORE, ID_SAVE_SYSTEM,
               ID_RESTORE_SYSTEM, ID_BLOCK});
    return true;
  }
  if (!CVkAuthority::GetInstance()->IsCommandAllowed())
    menu.Gray({ID_RESTORE, ID_SAVE, ID_EDID_DOWNLOAD, ID_EDID_UPLOAD, ID_SAVE_AUTO_RESTORE, ID_SAVE_SYSTEM,
               ID_RESTORE_SYSTEM});
  const int32_t type = d->GetDeviceType();
  menu.SetText(ID_BLOCK, blocked_ ? "UnBlock Alarms" : "Block Alarms");
  // Both revert entries start gray for a device, so they are offered just when its UI interface
  // enables them further down.
  menu.Gray({ID_REVERT_DOWNLOAD, ID_REVERT_LAST_UPDATE});
  if (type == DeviceType::OrvikMatrix) {
    menu.SetText(ID_SAVE, "Save I/O data");
    menu.SetText(ID_RESTORE, "Load I/O data");
    menu.Gray({ID_EDID_DOWNLOAD, ID_EDID_UPLOAD});
  } else if (type == DeviceType::HAPalvey && d->IsActive()) {
    // For an active pair, the "RX" type loses the EDID download and keeps the upload. An inactive
    // pair falls to the last branch and loses both.
    auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(d);
    if (pair && pair->GetTypeName() == "RX") menu.Gray({ID_EDID_DOWNLOAD});
  } else {
    menu.Gray({ID_EDID_DOWNLOAD, ID_EDID_UPLOAD});
  }
  // The interface comes after the general rules, so it can overrule them, and before the loop, so
  // the limits of a multiple selection still hold over its answer.
  UIInterfaces().For(d).Call(&CVkDeviceUIInterface::ResetTreeMenuItem, &menu);
  for (HTREEITEM next = GetNextSelectedItem(first); next; next = GetNextSelectedItem(next)) {
    menu.Gray({ID_DELETE});
    const CVkDevicePtr e = DeviceOf(GetVkItemData(next));
    // One device of another type, or a group item, ends the check: just the commands that ignore
    // the selection can remain, such as Save System.
    if (!e || e->GetDeviceType() != type) {
      menu.Gray({ID_DELETE, ID_RESTORE, ID_SAVE, ID_EDID_DOWNLOAD, ID_EDID_UPLOAD, ID_SAVE_AUTO_RESTORE, ID_BLOCK});
      break;
    }
    if (blocked_)
      menu.SetText(ID_BLOCK, "UnBlock Alarms");
    else if (!e->IsBlocked())
      menu.SetText(ID_BLOCK, "Block Alarms");
    // A command works on the selection as a whole, so one inactive device takes the transfers away
    // from all of them.
    if (!e->IsActive()) menu.Gray({ID_RESTORE, ID_SAVE, ID_EDID_DOWNLOAD, ID_EDID_UPLOAD, ID_SAVE_AUTO_RESTORE});
    if (!e->IsAutoRestore()) menu.Gray({ID_SAVE_AUTO_RESTORE});
    // OnRestoreSetting opens the file by the first device's BDX type, so a selection of mixed BDX
    // types can't be restored in one go.
    if (e->GetBDXType() != d->GetBDXType()) menu.Gray({ID_RESTORE});
    menu.Gray({ID_REVERT_DOWNLOAD, ID_REVERT_LAST_UPDATE});
  }
  return true;
}

void CVkDeviceTreeCtrl::OnContextMenu(const QPoint& pos) {
  VK_TRY
    std::vector<vkui::MenuItem> items;
    if (!BuildContextMenu(pos, items)) return;
    const int chosen = vkui::Modal().TrackPopupMenu(this, items, viewport()->mapToGlobal(pos));
    // The handler runs only for an enabled entry of this very list, so a result that names none of
    // them does nothing.
    for (const auto& item : items)
      if (item.id == chosen && item.enabled) OnMenuCommand(chosen);
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnContextMenu()")
}

// Runs the row's handler and doesn't look at graying; OnContextMenu has checked that before. False
// means the id isn't in the table.
bool CVkDeviceTreeCtrl::OnMenuCommand(int id) {
  for (const MenuRow& row : BoardMenu()) {
    if (row.id != 0 && row.id == id) {
      (this->*row.handler)();
      return true;
    }
  }
  return false;
}

// Collects the leading run of selected devices that share the first one's type, with the save type
// and the proposed file name. If the interface answers 1 for a single device and 2 for several,
// three equal devices give type 2 and the last one's file name. Callers preset saveType, which
// stays untouched when nothing is selected.
void CVkDeviceTreeCtrl::GetSelectDeviceList(int& saveType, std::vector<CVkDevicePtr>& devices, std::string& fileName) {
  VK_TRY
    CVkDeviceUIInterfaceManager& ui = UIInterfaces();
    HTREEITEM item = GetFirstSelectedItem();
    const CVkDevicePtr d = DeviceOf(GetVkItemData(item));
    if (!d) return;
    devices.push_back(d);
    const DeviceUI first = ui.For(d);
    const int single = first->GetSingleSaveType();
    // The device is already in the list here, while saveType and fileName keep the values the
    // caller set.
    if (single == -1) return;
    saveType = single;
    fileName = first.Call(&CVkDeviceUIInterface::GetFirstSelDevSaveRestoreFileName);
    for (item = GetNextSelectedItem(item); item; item = GetNextSelectedItem(item)) {
      const CVkDevicePtr e = DeviceOf(GetVkItemData(item));
      // The first device of another type ends the list, even if devices of the right type follow
      // it.
      if (!e || e->GetDeviceType() != d->GetDeviceType()) break;
      devices.push_back(e);
      const DeviceUI next = ui.For(e);
      const int multi = next->GetMultiSaveType();
      if (multi == -1) break;
      saveType = multi;
      fileName = next.Call(&CVkDeviceUIInterface::GetMultiSelDevSaveRestoreFileName);
    }
  VK_CATCH_VOID("CVkDeviceTreeCtrl::GetSelectDeviceList()")
}

void CVkDeviceTreeCtrl::OnBlock() {
  VK_TRY
    HTREEITEM item = GetFirstSelectedItem();
    if (!DeviceOf(GetVkItemData(item))) return;
    // The direction is read once, before the loop, so a mixed selection ends with all its devices
    // in the same state.
    const bool unblock = blocked_;
    const platform::HWND alarmPane = DeviceServices().GetAlarmPaneWindow();
    for (; item; item = GetNextSelectedItem(item)) {
      const CVkDevicePtr device = DeviceOf(GetVkItemData(item));
      if (!device) break;
      if (unblock) {
        // Here the flag goes first: by the time the alarm pane gets the posted message, the device
        // already counts as unblocked.
        device->SetBlocked(false);
        PostDeviceMessage(alarmPane, vkmsg::UM_DEVICE_UNBLOCKED, device);
        LogInfo("The device [%s] has been unblocked.", device->GetAlias());
      } else {
        // The alarm pane handles the block before the flag changes.
        platform::SendMessage(alarmPane, vkmsg::UM_DEVICE_BLOCKED, 0, 0, platform::MakePayload(DeviceRef{device}));
        device->SetBlocked(true);
        LogInfo("The device [%s] has been blocked.", device->GetAlias());
      }
    }
    if (owner_) owner_->RefreshPropertyPane();
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnBlock()")
}

void CVkDeviceTreeCtrl::OnDelItem() {
  VK_TRY
    DeleteDeviceItems(GetFirstSelectedItem());
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnDelItem()")
}

void CVkDeviceTreeCtrl::OnAllDelItem() {
  VK_TRY
    if (UiServices().MessageBox("Are you sure to delete all inactive devices?", "Delete All",
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    DeleteKeepingCaret([&] {
      // The inactive devices are gathered before the first delete. Each item is then looked up
      // just before its own turn, since an earlier delete may have taken it along.
      std::vector<CVkDevicePtr> inactive;
      for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList())
        if (device && !device->IsActive()) inactive.push_back(device);
      DeleteShownUnderFirst(inactive);
      for (const CVkDevicePtr& device : inactive)
        if (HTREEITEM item = FindItem(device, TVI_ROOT, 0)) DeleteOneDeviceItem(item);
    });
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnAllDelItem()")
}

// In the calls to OperateSetting the first argument is the mode: 1 saves to a file, 0 restores
// from one and 2 saves for auto restore.
void CVkDeviceTreeCtrl::OnSaveSetting() {
  VK_TRY
    int saveType = 1;
    std::vector<CVkDevicePtr> devices;
    std::string name;
    GetSelectDeviceList(saveType, devices, name);
    if (devices.empty()) return;
    const std::filesystem::path proposed = CVkWorkSpace::GetInstance()->GetSavedConfigsPath() / name;
    const SaveFilter filter = FilterOf(saveType);
    std::string chosen;
    if (!UiServices().SaveFileDialog("", filter.filter, proposed.string(), chosen)) return;
    VkSetting::MaintenanceDialogs().OperateSetting(1, saveType, devices, WithExtension(chosen, filter.extension));
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "The setting has been saved.");
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnSaveSetting()")
}

// The save type from GetSelectDeviceList picks the way: 1 and 2 restore boards, 3 and 4 frames, 5
// to 8 boxes, each through a loader of its own. For 9, 10, 12 and 13 OperateSetting reads the
// chosen file itself. Other types do nothing.
void CVkDeviceTreeCtrl::OnRestoreSetting() {
  VK_TRY
    int saveType = 1;
    std::vector<CVkDevicePtr> devices;
    std::string name;
    GetSelectDeviceList(saveType, devices, name);
    if (devices.empty()) return;
    const CVkDevicePtr first = devices.front();
    auto& dialogs = VkSetting::MaintenanceDialogs();
    VkSetting::LoadedSettingsPtr settings;
    switch (saveType) {
      case 1:
      case 2: {
        // Without a BDX pane on the first device the command ends silently, before a file is asked
        // for.
        if (!first->GetBDXPane()) return;
        if (!dialogs.OpenBoardRestoreFile(first->GetBDXType(), name, settings) || !settings) return;
        // A file with one setting goes straight to a single device. With several settings, or with
        // save type 2, the user picks in a dialog which setting goes where.
        if (settings->count <= 0) {
          UiServices().MessageBox(
              "No " + first->GetBDXType() + " configuration in the file.\nPlease select the right file.", ProgramName(),
              MB_OK);
        } else if (settings->count == 1 && saveType == 1) {
          // The tests run in order, so the question appears just for a card whose slot number
          // differs from the file's, say a setting of slot 3 for a card in slot 5. Any answer but
          // Yes stops the restore.
          auto* slot = dynamic_cast<CVkSlot*>(first.get());
          if (first->GetDeviceType() == DeviceType::Slot && slot &&
              slot->GetSlotNumber() != settings->firstSlotNumber &&
              UiServices().MessageBox(
                  "The slot number isn't the same as card's slot number,\n do you want to continue restore?", "Restore",
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
          dialogs.OperateRestore(saveType, devices, *settings);
        } else {
          dialogs.SelBoardSetting(name, saveType, devices, *settings);
        }
        return;
      }
      case 3:
      case 4: {
        // The question comes at most once for all frames together. No ends the command before a
        // file is opened; after Yes the remaining cards are no longer examined.
        bool asked = false;
        for (const CVkDevicePtr& frame : devices) {
          std::vector<CVkDevicePtr> examined;
          auto* f = dynamic_cast<CVkFrame*>(frame.get());
          // A frame whose slots are ready is judged by its frame slot alone, any other by its
          // active slot children.
          if (f && f->IsSlotsReady()) {
            if (auto slot = f->GetFrameSlot()) examined.push_back(slot);
          } else {
            CVkDeviceList children;
            frame->GetChildren(children);
            for (const CVkDevicePtr& child : children)
              if (child && child->GetDeviceType() == DeviceType::Slot && child->IsActive()) examined.push_back(child);
          }
          for (const CVkDevicePtr& slot : examined) {
            if (asked || slot->GetBDXPane()) continue;
            asked = true;
            if (UiServices().MessageBox("Some cards have no BDX file,\nDo you want to continue restore?", "Restore",
                                        MB_YESNO | MB_ICONQUESTION) != IDYES)
              return;
          }
        }
        if (!dialogs.OpenFrameRestoreFile(name, settings) || !settings) return;
        dialogs.SelFrameSetting(name, saveType, devices, *settings);
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "The setting has been restored.");
        return;
      }
      case 5:
      case 6:
      case 7:
      case 8: {
        if (!first->GetBDXPane()) return;
        if (!dialogs.OpenBremtRestoreFile(name, settings, saveType) || !settings) return;
        if (settings->count > 0) {
          dialogs.OperateRestore(saveType, devices, *settings);
          dialogs.ClearSetting(*settings);
        } else {
          UiServices().MessageBox(saveType <= 6
                                      ? "No Dorrin configuration in this file!\nPlease select the right file."
                                      : "No Palvey configuration in this file.\nPlease select the right file.",
                                  ProgramName(), MB_OK);
        }
        return;
      }
      case 9:
      case 10:
      case 12:
      case 13: {
        const SaveFilter filter = FilterOf(saveType);
        std::string chosen;
        if (!UiServices().OpenFileDialog("", filter.filter, name, chosen)) return;
        // The name is used as chosen: unlike a save, opening a file needs no default extension.
        dialogs.OperateSetting(0, saveType, devices, chosen);
        return;
      }
      default:
        return;
    }
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnRestoreSetting()")
}

void CVkDeviceTreeCtrl::OnAutoSave() {
  VK_TRY
    int saveType = 1;
    std::vector<CVkDevicePtr> devices;
    std::string name;
    GetSelectDeviceList(saveType, devices, name);
    // The path is empty because this save asks for no file.
    VkSetting::MaintenanceDialogs().OperateSetting(2, saveType, devices, "");
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnAutoSave()")
}

// Works on the registry's active devices and ignores the selection, so it can be called without
// the menu. Save type 0 marks the whole system.
void CVkDeviceTreeCtrl::OnSaveSystemSetting() {
  VK_TRY
    const std::vector<CVkDevicePtr> devices = ActiveDevices();
    if (devices.empty()) {
      UiServices().MessageBox("Vorlign hasn't discovered any active frame.", ProgramName(), MB_OK);
      return;
    }
    // The workspace's SavedConfigs folder: the program's own folder is no
    // place for a user's files here.
    const std::filesystem::path proposed =
        CVkWorkSpace::GetInstance()->GetSavedConfigsPath() / "Whole_System_Configure";
    std::string chosen;
    if (!UiServices().SaveFileDialog("", "VWS Files(*.vws)|*.vws||", proposed.string(), chosen)) return;
    VkSetting::MaintenanceDialogs().OperateSetting(1, 0, devices, WithExtension(chosen, "vws"));
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "The system setting has been saved.");
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnSaveSystemSetting()")
}

void CVkDeviceTreeCtrl::OnResotreSystemSetting() {
  VK_TRY
    const std::vector<CVkDevicePtr> devices = ActiveDevices();
    if (devices.empty()) {
      UiServices().MessageBox("Vorlign hasn't discovered any active frame.", ProgramName(), MB_OK);
      return;
    }
    auto& dialogs = VkSetting::MaintenanceDialogs();
    std::string path;
    VkSetting::LoadedSettingsPtr settings;
    // A load that is refused or brings no settings ends here, before the user sees the selection
    // dialog.
    if (!dialogs.OpenSystemRestoreFile(path, settings) || !settings) return;
    dialogs.SelSystemSetting(path, devices, *settings);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "The system setting has been restored.");
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnResotreSystemSetting()")
}

namespace vkdevicetreemenu {

constexpr const char* kEdidFilter = "EDID Data Files(*.dat)|*.dat|All Files(*.*)|*.*||";
constexpr const char* kEdidSaveFilter = "EDID Data Files(*.dat)|*.dat|||";
constexpr uint32_t kEdidBoardType = 52;
constexpr uint32_t kEdidDownload = 128;
constexpr uint32_t kEdidDefaultRead = 129;
constexpr uint32_t kEdidLoopMonitorRead = 131;

// The ping thread stops for a transfer and starts again however it ends.
class PingThreadPause {
 public:
  PingThreadPause() { DeviceServices().StopPingThread(); }
  ~PingThreadPause() { DeviceServices().StartPingThread(); }
  // A copy would start the ping thread a second time when it is destroyed.
  PingThreadPause(const PingThreadPause&) = delete;
  PingThreadPause& operator=(const PingThreadPause&) = delete;
};

// The box whose EDID buffer a transfer of the device uses: a pair's active
// member (its download goes there), or the box itself.
std::shared_ptr<CVkBremtBox> EdidBox(const CVkDevicePtr& device) {
  CVkDevicePtr member = device->GetActiveMember();
  // Null when the device is no CVkBremtBox; both EDID commands then end without a transfer.
  return std::dynamic_pointer_cast<CVkBremtBox>(member ? member : device);
}

// The first selected device of an EDID command: Palvey boxes (save types 7
// and 8) with a description pane only.
CVkDevicePtr EdidTarget(CVkDeviceTreeCtrl& tree) {
  // The start value 1 is neither 7 nor 8, so an empty selection fails the test below and gives
  // null.
  int saveType = 1;
  std::vector<CVkDevicePtr> devices;
  std::string name;
  tree.GetSelectDeviceList(saveType, devices, name);
  if ((saveType != 7 && saveType != 8) || devices.empty() || !devices[0] || !devices[0]->GetBDXPane()) return nullptr;
  return devices[0];
}

}  // namespace vkdevicetreemenu

void CVkDeviceTreeCtrl::OnEdidDownload() {
  using namespace vkdevicetreemenu;
  VK_TRY
    CVkDevicePtr device = EdidTarget(*this);
    if (!device) return;
    std::string path;
    if (!UiServices().OpenFileDialog("Select EDID File", kEdidFilter, "", path)) return;
    std::string text(1000, '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than 1000 bytes puts the stream in a failed state, and gcount tells how much
    // came: 700 bytes leave a text of 700. A file that didn't open leaves an empty text. Longer
    // files are cut at 1000.
    text.resize(file ? text.size() : static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    VkEdid::Block block{};
    if (!VkEdid::ParseDat(text, block) || !VkEdid::ChecksumOk(block)) {
      UiServices().MessageBox("EDID data not valid.\nPlease select the right file.", ProgramName(), MB_OK);
      return;
    }
    auto box = EdidBox(device);
    if (!box) return;
    FLASH_IMAGE_INFO info;
    info.boardType = kEdidBoardType;
    info.imageType = kEdidDownload;
    info.imageLength = static_cast<uint32_t>(block.size());
    // info carries just types and a length, so the checked bytes must be in the box's buffer
    // before the transfer starts.
    box->GetEdidBlock() = block;
    // Made after the checks, so a bad file never interrupts the ping thread.
    PingThreadPause pause;
    device->DoDownload(path, info, true);
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnEdidDownload()")
}

// Reads the EDID from the device, though through DoDownload: the image type asks for a read, and
// the answer arrives in the box's buffer. The block is checked before the user is asked for a file
// name.
void CVkDeviceTreeCtrl::OnEdidUpload() {
  using namespace vkdevicetreemenu;
  VK_TRY
    CVkDevicePtr device = EdidTarget(*this);
    if (!device) return;
    auto box = EdidBox(device);
    if (!box) return;
    FLASH_IMAGE_INFO info;
    info.imageLength = VkEdid::Block().size();
    if (box->GetTypeName() == "TX") {
      auto usb = std::dynamic_pointer_cast<CVkUSBPalvey>(box);
      const bool ne = usb && usb->GetSType() == "NE";
      const int choice = VkSetting::MaintenanceDialogs().SelectEdidUpload(!ne);
      // A negative answer is no choice; it must not reach the sum below.
      if (choice < 0) return;
      // Choice 0 asks for type 129, choice 1 for 130.
      info.imageType = kEdidDefaultRead + static_cast<uint32_t>(choice);
      info.boardType = kEdidBoardType;
    } else {
      info.imageType = kEdidLoopMonitorRead;
    }
    // Zeros have no EDID header, so when the device sends nothing the check after the transfer
    // ends the command. Without this, an older block in the buffer would pass for the answer.
    box->GetEdidBlock().fill(0);
    {
      // The inner scope starts the ping thread again before the message box and the file dialog,
      // which may stay open for long.
      PingThreadPause pause;
      device->DoDownload("", info, true);
    }
    const VkEdid::Block block = box->GetEdidBlock();
    if (!VkEdid::HasHeader(block)) return;
    if (!VkEdid::ChecksumOk(block)) {
      UiServices().MessageBox("EDID data not valid.\nPlease reload from device.", ProgramName(), MB_OK);
      return;
    }
    const std::string text = VkEdid::FormatDat(block);
    std::string chosen;
    if (!UiServices().SaveFileDialog("Select EDID File", kEdidSaveFilter, "", chosen)) return;
    // Binary mode keeps the line ends as FormatDat wrote them, and an existing file is replaced.
    std::ofstream out(WithExtension(chosen, "dat"), std::ios::binary | std::ios::trunc);
    if (!out) {
      UiServices().MessageBox("Could not open file - please retry", ProgramName(), MB_OK);
      return;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnEdidUpload()")
}

// Both revert commands act on the first selected device; BuildContextMenu grays them as soon as a
// second one is selected.
void CVkDeviceTreeCtrl::OnRevertDownload() {
  if (CVkDevicePtr device = DeviceOf(GetVkItemData(GetFirstSelectedItem()))) device->ReadDownloadRecord();
}

void CVkDeviceTreeCtrl::OnRevertToLastUpdate() {
  if (CVkDevicePtr device = DeviceOf(GetVkItemData(GetFirstSelectedItem()))) device->ReadLastUpdateRecord();
}
