/*
 * Writes the parameters of a slot's automatic-save file back to its card and reports progress
 * through posted messages. The file is loaded and its card type compared first, so a failed load
 * or a wrong type ends the run before a parameter is set. The callbacks in the targets replace the
 * loader, the parameter write and the pause; without them the built-in ones run.
 */
#include "vorlign/maintenance/VkAutoRestore.h"

#include <thread>

#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkSettingData.h"
#include "vorlign/maintenance/VkSettingLoader.h"

namespace VkSetting {
namespace {

constexpr std::chrono::milliseconds kPause{10};

// Gives -1 when the parent is no CVkFrame or the device no CVkSlot. RunAutoRestore ignores the
// result, so one refused parameter does not hold up the rest.
int FrameSetPara(const CVkDevicePtr& slot, const std::string& name, const std::string& value) {
  auto frame = std::dynamic_pointer_cast<CVkFrame>(slot->GetParent());
  auto* card = dynamic_cast<CVkSlot*>(slot.get());
  if (!frame || !card) return -1;
  return frame->SetPara(card, name, value, 1);
}

}  // namespace

int RunAutoRestore(const CVkDevicePtr& slot, const AutoRestoreTargets& targets) {
  VK_TRY
    if (!slot) return 1;
    const auto* card = dynamic_cast<const CVkSlot*>(slot.get());
    CVkBoardSetting board("", card ? card->GetSlotNumber() : 0);
    const std::string path = slot->GetAutoSaveFilePath();
    const bool loaded = targets.load ? targets.load(path, board) : CVkSettingLoader().LoadSetting(path, board);
    if (!loaded) {
      PostDeviceMessage(targets.alarmPane, vkmsg::UM_AUTO_RESTORE_FILE_FAILED, slot);
      return 1;
    }
    if (board.GetBDXType() != slot->GetBDXType()) {
      if (targets.typeMismatch) targets.typeMismatch(slot, board.GetBDXType());
      return 1;
    }
    PostDeviceMessage(targets.alarmPane, vkmsg::UM_AUTO_RESTORE_STARTED, slot);
    const int count = board.GetSettingCount();
    // The range is posted ahead of the bar's display and its first position, which are measured
    // against it.
    platform::PostMessage(targets.mainFrame, vkmsg::UM_SET_PROGRESS_RANGE, static_cast<platform::WPARAM>(count));
    platform::PostMessage(targets.mainFrame, vkmsg::UM_SET_PROGRESS_VISIBLE, 1);
    for (int i = 0; i < count; ++i) {
      if (targets.stopping && targets.stopping()) return 1;
      const CVkSettingData* entry = board.GetSetting(i);
      if (targets.setPara)
        targets.setPara(slot, entry->GetParaName(), entry->GetValue());
      else
        FrameSetPara(slot, entry->GetParaName(), entry->GetValue());
      // Counting from 1 brings the bar to the end of its range: 3 entries give positions 1, 2 and
      // 3.
      platform::PostMessage(targets.mainFrame, vkmsg::UM_SET_PROGRESS_POS, static_cast<platform::WPARAM>(i + 1));
      if (targets.pause)
        targets.pause(kPause);
      else
        std::this_thread::sleep_for(kPause);
    }
    platform::PostMessage(targets.mainFrame, vkmsg::UM_SET_PROGRESS_VISIBLE, 0);
    PostDeviceMessage(targets.alarmPane, vkmsg::UM_AUTO_RESTORE_FINISHED, slot);
    return 0;
  VK_CATCH_RETURN_IN("MainFrm", "CMainFrame::AutoRestoreThreadFunc()", 1)
}

}  // namespace VkSetting
