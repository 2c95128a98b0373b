/*
 * Runs the maintenance dialogs modally and hands their results back as plain values. A restore
 * takes two steps: an Open method reads the chosen file into a new SelectionSettings and passes it
 * out through the base type, and a later selection or restore call gets the concrete type back
 * through Loaded. The Open methods change the caller's name and settings only on success. The
 * dialogs work on pointers into the loaded settings, which must therefore live until the modal
 * call returns.
 */
#include "vorlign/maintenance/ui/ProgramMaintenanceDialogs.h"

#include <QApplication>

#include "vorlign/core/VkException.h"
#include "vorlign/maintenance/RestoreSelection.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/DlgSelBoardSetting.h"
#include "vorlign/maintenance/ui/DlgSelectEdidNEUpload.h"
#include "vorlign/maintenance/ui/DlgSelDownloadDev.h"
#include "vorlign/maintenance/ui/DlgSelFrameSetting.h"
#include "vorlign/maintenance/ui/DlgSelSystemSetting.h"

namespace VkSetting {

namespace programmaintenancedialogs {

// Asked anew for each dialog. Without an active window it is null, and the dialog then has no
// parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// Settings that did not come from here are empty ones.
SelectionSettings& Loaded(LoadedSettings& settings) {
  // One object per thread, emptied on each fallback so that nothing a dialog left in it shows up
  // in the next one. The reference stays valid after the return, but a second fallback on the same
  // thread empties the same object.
  static thread_local SelectionSettings none;
  auto* loaded = dynamic_cast<SelectionSettings*>(&settings);
  if (loaded) return *loaded;
  none = SelectionSettings();
  return none;
}

}  // namespace programmaintenancedialogs

using namespace programmaintenancedialogs;

int CProgramMaintenanceDialogs::OperateSetting(int mode, int saveType, const DeviceList& devices,
                                               const std::string& path) {
  CDlgOperateSetting dialog(mode, saveType, devices, path, Owner());
  return dialog.DoModal();
}

int CProgramMaintenanceDialogs::OperateRestore(int saveType, const DeviceList& devices, LoadedSettings& settings) {
  SelectionSettings& loaded = Loaded(settings);
  // Save types 5 to 8 restore from the boxes, all others from the frames: 5 and 8 take this
  // branch, 4 and 9 do not.
  if (saveType >= 5 && saveType <= 8) {
    CDlgOperateSetting dialog(saveType, devices, &loaded.boxes, Owner());
    return dialog.DoModal();
  }
  CDlgOperateSetting dialog(saveType, devices, &loaded.frames, Owner());
  return dialog.DoModal();
}

// The tree's name is only a proposal: the restore files are always chosen.
bool CProgramMaintenanceDialogs::OpenBoardRestoreFile(const std::string& bdxType, std::string& name,
                                                      LoadedSettingsPtr& settings) {
  auto loaded = std::make_unique<SelectionSettings>();
  std::string path;
  // On failure the partly filled settings are dropped here, and the caller's name and settings
  // stay as they were.
  if (!CDlgSelBoardSetting::OpenRestoreFile(bdxType, path, loaded->frames, loaded->count)) return false;
  // The slot of the first board in the first frame; a file without a frame or board leaves
  // firstSlotNumber at its initial value.
  if (const CVkFrameSetting* frame = loaded->frames.GetFrameSetting(0))
    if (const CVkBoardSetting* board = frame->GetBoardSetting(0)) loaded->firstSlotNumber = board->SlotNum;
  name = path;
  settings = std::move(loaded);
  return true;
}

int CProgramMaintenanceDialogs::SelBoardSetting(const std::string& name, int saveType, const DeviceList& devices,
                                                LoadedSettings& settings) {
  CDlgSelBoardSetting dialog(name, saveType, devices, &Loaded(settings).frames, Owner());
  return dialog.DoModal();
}

bool CProgramMaintenanceDialogs::OpenFrameRestoreFile(std::string& name, LoadedSettingsPtr& settings) {
  auto loaded = std::make_unique<SelectionSettings>();
  std::string path;
  if (!CDlgSelFrameSetting::OpenRestoreFile(path, loaded->frames, loaded->saveType)) return false;
  // The frame reader gives back a save type but no count, so the count is taken from the frames
  // themselves.
  loaded->count = loaded->frames.GetFrameSettingCount();
  name = path;
  settings = std::move(loaded);
  return true;
}

int CProgramMaintenanceDialogs::SelFrameSetting(const std::string& name, int saveType, const DeviceList& devices,
                                                LoadedSettings& settings) {
  SelectionSettings& loaded = Loaded(settings);
  // Two save types go in: the one the caller asks for and the one OpenFrameRestoreFile got from
  // the file.
  CDlgSelFrameSetting dialog(name, saveType, devices, &loaded.frames, loaded.saveType, Owner());
  return dialog.DoModal();
}

bool CProgramMaintenanceDialogs::OpenSystemRestoreFile(std::string& path, LoadedSettingsPtr& settings) {
  auto loaded = std::make_unique<SelectionSettings>();
  std::string chosen;
  // The reader gets the whole SelectionSettings here, not just its frames or boxes.
  if (!CDlgSelSystemSetting::OpenRestoreFile(chosen, *loaded)) return false;
  path = chosen;
  settings = std::move(loaded);
  return true;
}

int CProgramMaintenanceDialogs::SelSystemSetting(const std::string& path, const DeviceList& devices,
                                                 LoadedSettings& settings) {
  CDlgSelSystemSetting dialog(path, 0, devices, &Loaded(settings), Owner());
  return dialog.DoModal();
}

bool CProgramMaintenanceDialogs::OpenBremtRestoreFile(std::string& name, LoadedSettingsPtr& settings, int saveType) {
  auto loaded = std::make_unique<SelectionSettings>();
  std::string path;
  // The qualified name picks the namespace's function; without it the call would look up this
  // class's own method of the same name.
  if (!VkSetting::OpenBremtRestoreFile(path, loaded->boxes, loaded->count, saveType)) return false;
  name = path;
  settings = std::move(loaded);
  return true;
}

void CProgramMaintenanceDialogs::ClearSetting(LoadedSettings& settings) {
  // The cast is made directly rather than through Loaded, which would only offer an empty object
  // to clear. Settings of another type just get their count set to 0.
  if (auto* loaded = dynamic_cast<SelectionSettings*>(&settings)) {
    loaded->frames.ClearFrameSetting();
    loaded->boxes.ClearSetting();
  }
  settings.count = 0;
}

int CProgramMaintenanceDialogs::SelectEdidUpload(bool withLoopMonitor) {
  // The NE dialog derives from CDlgSelectEdidUpload, so one pointer serves both and m_nSel is read
  // the same way.
  std::unique_ptr<CDlgSelectEdidUpload> dialog;
  if (withLoopMonitor)
    dialog = std::make_unique<CDlgSelectEdidUpload>(Owner());
  else
    dialog = std::make_unique<CDlgSelectEdidNEUpload>(Owner());
  // -1 means that nothing was chosen; the selection is read only after OK.
  return dialog->DoModal() == IDOK ? dialog->m_nSel : -1;
}

int CProgramMaintenanceDialogs::SelDownloadDev(const FLASH_IMAGE_INFO& info, const std::string& path) {
  CDlgSelDownloadDev dialog(Owner());
  dialog.SetImage(info, path);
  return dialog.DoModal();
}

}  // namespace VkSetting
