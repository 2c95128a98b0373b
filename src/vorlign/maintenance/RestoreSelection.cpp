/*
 * Turns a saved settings file and a list of devices into the matched set that a restore works on.
 * The open functions take a path or ask for one, and load the file into setting containers. The
 * build functions then pair the selected devices with those settings as rows, and the gather step
 * walks the rows and copies out what matched. A match is decided by comparing two display texts,
 * one made from the device and one from the saved setting, so both sides must be formatted the
 * same way. Rows carry raw pointers into the loaded settings, while the gathered result owns
 * copies and can outlive them.
 */
#include "vorlign/maintenance/RestoreSelection.h"

#include <cstdio>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/SettingContainerReader.h"
#include "vorlign/maintenance/VkSettingLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkSetting {

namespace restoreselection {

constexpr const char* kXmlFilter = "XML Files(*.xml)|*.xml|All Files(*.*)|*.*||";
constexpr const char* kXmlTitle = "XML Files (*XML)";
constexpr const char* kVwsFilter = "VWS Files(*.vws)|*.vws||";
constexpr const char* kVwsTitle = "Kova Whole System Setting Files (*VWS)";

// An empty path asks for the file; false when the user cancels.
bool ChooseFile(const char* title, const char* filter, std::string& path) {
  // A path given by the caller skips the dialog. Otherwise the path is assigned after a non-empty
  // choice, so a cancel leaves it as it was.
  if (!path.empty()) return true;
  std::string chosen;
  if (!UiServices().OpenFileDialog(title, filter, SavedConfigsFolder(), chosen) || chosen.empty()) return false;
  path = chosen;
  return true;
}

// Formats both sides of a card comparison: slot 3 with type "ABC" gives "Slot:3-ABC". FrameRow
// compares these texts for equality, so a change of format here must go on serving the device and
// the saved board alike.
std::string SlotText(int slot, const std::string& type) {
  char text[64];
  std::snprintf(text, sizeof(text), "Slot:%d-", slot);
  return text + type;
}

std::string SelectionShowName(const CVkDevicePtr& device) {
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName);
}

// The cards of a frame that take part in its restore.
CVkDeviceList RestorableCards(const CVkDevicePtr& device) {
  CVkDeviceList cards;
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  if (frame && frame->IsSlotsReady()) {
    if (auto slot = frame->GetFrameSlot()) cards.push_back(slot);
  } else {
    CVkDeviceList children;
    device->GetChildren(children);
    for (const auto& child : children)
      if (child && child->GetDeviceType() == DeviceType::Slot) cards.push_back(child);
  }
  // Whichever way the cards were found, just the active ones that have a BDX pane take part; the
  // others get no child row and so never raise the unmatched question.
  CVkDeviceList taking;
  for (const auto& card : cards)
    if (card->IsActive() && card->GetBDXPane()) taking.push_back(card);
  return taking;
}

// Pairs each restorable card with the saved board of the same slot number. The slot finds the
// board and the text comparison then also checks the type: a card "Slot:3-ABC" against a saved
// "Slot:3-XYZ" gets its board pointer but stays unmatched.
SelectionRow FrameRow(const CVkDevicePtr& device, const CVkFrameSetting& setting) {
  SelectionRow row;
  row.kind = SelectionRow::Kind::Frame;
  row.device = device;
  row.frame = &setting;
  row.destination = device->GetIPAddress();
  for (const auto& card : RestorableCards(device)) {
    SelectionMatch match;
    match.device = card;
    auto slot = std::dynamic_pointer_cast<CVkSlot>(card);
    if (slot) match.destination = SlotText(slot->GetSlotNumber(), slot->GetBDXType());
    // With no saved board for the slot, the source text stays empty and differs from the
    // destination, so the card counts as unmatched.
    match.board = slot ? setting.FindtBoardSetting(slot->GetSlotNumber()) : nullptr;
    if (match.board != nullptr) match.source = SlotText(match.board->SlotNum, match.board->GetBDXType());
    // A card that is no CVkSlot has two empty texts, which compare equal while its board is null.
    // GatherRestore therefore tests the board pointer as well as this flag.
    match.matched = match.destination == match.source;
    row.children.push_back(std::move(match));
  }
  return row;
}

// Save type 3 gives every device the file's first frame, whatever its GUID, so one saved frame can
// be set against several devices. Type 4 looks the device up by GUID, and type 0 does so for a
// whole-system restore. A null result means that the device gets no row.
const CVkFrameSetting* ChooseFrame(const CVkDevicePtr& device, const CVkFrameSettingVector& frames, int saveType,
                                   bool system) {
  if (saveType == 3) return frames.GetFrameSetting(0);
  if (saveType == 4 || (system && saveType == 0)) return frames.GetFrameSetting(device->GetGUID());
  return nullptr;
}

}  // namespace restoreselection

using namespace restoreselection;

std::string SavedConfigsFolder() { return CVkWorkSpace::GetInstance()->GetSavedConfigsPath().string(); }

bool OpenBoardRestoreFile(const std::string& bdxType, std::string& path, CVkFrameSettingVector& out, int& count) {
  VK_TRY
    if (!ChooseFile(kXmlTitle, kXmlFilter, path)) return false;
    // The file is loaded into a local container, so boards of other types never reach the caller's
    // list and a failed load leaves that list alone.
    CVkFrameSettingVector read;
    int saveType = -1;
    if (!CVkSettingLoader().LoadSetting(path, read, saveType)) return false;
    for (int f = 0; f < read.GetFrameSettingCount(); ++f) {
      const CVkFrameSetting& frame = *read.GetFrameSetting(f);
      for (int b = 0; b < frame.GetBoardSettingCount(); ++b) {
        const CVkBoardSetting& board = *frame.GetBoardSetting(b);
        if (board.GetBDXType() != bdxType) continue;
        // Counts boards, not frames, and adds to what the caller passed in, so a count kept over
        // several files keeps growing.
        ++count;
        // Boards of one frame share one target. The frame is created at its first matching board,
        // so a frame without a board of this type is not added. The new target is then fetched as
        // the last element, which relies on additions going to the end.
        CVkFrameSetting* target = out.GetFrameSetting(frame.GetID());
        if (target == nullptr) {
          out.AddFrameSetting(std::make_unique<CVkFrameSetting>(frame.GetID()));
          target = out.GetFrameSetting(out.GetFrameSettingCount() - 1);
        }
        target->AddBoardSetting(std::make_unique<CVkBoardSetting>(board));
      }
    }
    return true;
  VK_CATCH_RETURN("CDlgSelBoardSetting::OpenRestoreFile()", false)
}

bool OpenFrameRestoreFile(std::string& path, CVkFrameSettingVector& out, int& saveType) {
  VK_TRY
    if (!ChooseFile(kXmlTitle, kXmlFilter, path)) return false;
    if (CVkSettingLoader().LoadSetting(path, out, saveType)) return true;
    // The load writes straight into the caller's container, so whatever it left there before
    // failing is dropped.
    out.ClearFrameSetting();
    return false;
  VK_CATCH_RETURN("CDlgSelFrameSetting::OpenRestoreFile()", false)
}

bool OpenSystemRestoreFile(std::string& path, CVkFrameSettingVector& frames, CVkBfsSettingVector& boxes, int& saveType,
                           std::vector<std::string>& entryNames) {
  VK_TRY
    if (!ChooseFile(kVwsTitle, kVwsFilter, path)) return false;
    // Read-write, as a restore may have to: a write-protected file is refused.
    SettingContainerReader index;
    if (!index.Open(path, true) || index.Count() <= 0) return false;
    // The names are collected locally and moved out just before a successful return, so the
    // caller's list is unchanged when a later step fails.
    std::vector<std::string> names;
    for (int i = 0; i < index.Count(); ++i) names.push_back(index.EntryName(i));
    const int entry = index.FindName(kVwsSettingEntryName);
    // The settings entry is optional. Without it the call still succeeds, and the index names
    // alone let BuildSystemRows find the controllers.
    if (entry < 0) {
      // A system of controllers only.
      entryNames = std::move(names);
      return true;
    }
    std::string xml;
    switch (index.ReadEntry(entry, xml)) {
      case SettingContainerReader::ReadResult::Ok:
        break;
      case SettingContainerReader::ReadResult::InflateFailed:
        CLogFile::GetInstance()->WriteLog(
            LOG_TYPE_EVENT, "Restore System Controller Error: Errors during de-compression of configuration.");
        return false;
      case SettingContainerReader::ReadResult::ReadFailed:
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                          "Restore System Controller Error: Failed open the configuration file.");
        return false;
    }
    if (!CVkSettingLoader().LoadSettingFromMemory(xml, path, frames, boxes, saveType)) {
      frames.ClearFrameSetting();
      return false;
    }
    entryNames = std::move(names);
    return true;
  VK_CATCH_RETURN("CDlgSelSystemSetting::OpenRestoreFile()", false)
}

bool OpenBremtRestoreFile(std::string& path, CVkBfsSettingVector& out, int& count, int operationCode) {
  VK_TRY
    if (!ChooseFile(kXmlTitle, kXmlFilter, path)) return false;
    CVkBfsSettingVector read;
    int saveType = -1;
    if (!CVkSettingLoader().LoadSetting(path, read, saveType)) return false;
    // A file of another save type still returns true, with nothing added. The caller tells the two
    // cases apart by the count, which grows by one for a fitting file however many boxes it holds.
    if (saveType == operationCode) {
      for (int i = 0; i < read.GetDorrinSettingCount(); ++i)
        out.AddDorrinSetting(std::make_unique<CVkBfsSetting>(*read.GetDorrinSetting(i)));
      ++count;
    }
    return true;
  VK_CATCH_RETURN("CDlgOperateSetting::OpenRestoreBremtFile()", false)
}

std::string BoardLabel(const CVkFrameSetting& frame, const CVkBoardSetting& board) {
  const CVkDevicePtr device = CVkDBHarnwell::GetInstance()->GetDevice(frame.GetID());
  char slot[32];
  std::snprintf(slot, sizeof(slot), "-%d", board.SlotNum);
  return (device ? device->GetIPAddress() : std::string()) + "-" + board.GetBDXType() + slot;
}

std::vector<SelectionRow> BuildFrameRows(const CVkDeviceList& devices, const CVkFrameSettingVector& frames,
                                         int saveType, bool system) {
  // Declared outside the guarded block because it is returned after it: rows finished before an
  // exception are still handed back.
  std::vector<SelectionRow> rows;
  VK_TRY
    for (const auto& device : devices) {
      if (!device || device->GetDeviceType() != DeviceType::Frame) continue;
      if (const CVkFrameSetting* setting = ChooseFrame(device, frames, saveType, system))
        rows.push_back(FrameRow(device, *setting));
    }
  VK_CATCH_VOID("CDlgSelFrameSetting::AddFrameSetting()")
  return rows;
}

std::vector<SelectionRow> BuildSystemRows(const CVkDeviceList& devices, const SelectionSettings& settings) {
  std::vector<SelectionRow> rows;
  VK_TRY
    const int saveType = settings.saveType;
    for (const auto& device : devices) {
      if (!device) continue;
      const int32_t type = device->GetDeviceType();
      if (type == DeviceType::Frame) {
        if (const CVkFrameSetting* setting = ChooseFrame(device, settings.frames, saveType, true))
          rows.push_back(FrameRow(device, *setting));
      } else if (type == DeviceType::HADorrin || type == DeviceType::HAPalvey) {
        const bool dorrin = type == DeviceType::HADorrin;
        auto pair = std::dynamic_pointer_cast<CVkHABremtDevice>(device);
        if (!pair) continue;
        // Box pairs have their own save types. For HADorrin, 6 looks the box up by serial number
        // and 5 takes the file's first box; for HAPalvey the two are 8 and 7. Type 0 looks up by
        // serial number for both.
        const int bySerialType = dorrin ? 6 : 8;
        const int firstType = dorrin ? 5 : 7;
        const CVkBfsSetting* box = nullptr;
        if (saveType == 0 || saveType == bySerialType)
          box = settings.boxes.GetDorrinSetting(pair->GetSerialNumberText());
        else if (saveType == firstType)
          box = settings.boxes.GetDorrinSetting(0);
        if (box == nullptr) continue;
        const std::string prefix = dorrin ? "Dorrin: " : "Palvey: ";
        SelectionRow row;
        row.kind = SelectionRow::Kind::Box;
        row.device = device;
        row.destination = SelectionShowName(device);
        SelectionMatch match;
        match.device = device;
        match.box = box;
        // Both texts get the same prefix, so the comparison comes down to the serial numbers. This
        // matters for types 5 and 7, where the first box is taken whatever its serial: a pair
        // numbered 12 against a saved box 15 is shown but unmatched.
        match.destination = prefix + pair->GetSerialNumberText();
        match.source = prefix + box->GetDorrinSerialNum();
        match.matched = match.destination == match.source;
        row.children.push_back(std::move(match));
        rows.push_back(std::move(row));
      } else if (type == DeviceType::HASystemController) {
        const std::string serial = device->GetSerialNumber();
        // A controller has no settings record; it is recognised by its serial number among the
        // index names. The first fitting name makes the row and ends the search, so a controller
        // appears at most once.
        for (const auto& name : settings.entryNames) {
          if (!SettingContainerReader::NameMatches(name, serial)) continue;
          SelectionRow row;
          row.kind = SelectionRow::Kind::Controller;
          row.device = device;
          row.destination = SelectionShowName(device) + " (" + serial + ")";
          row.source = name;
          rows.push_back(std::move(row));
          break;
        }
      }
    }
  VK_CATCH_VOID("CDlgSelSystemSetting::AddFrameSetting()")
  return rows;
}

bool GatherRestore(const std::vector<SelectionRow>& rows, bool& answeredYes, const UnmatchedQuestion& ask,
                   GatheredRestore& out) {
  out = GatheredRestore();
  // Asks at the first unmatched item. A Yes is stored in the caller's variable, so it covers the
  // remaining items and also later calls that pass the same variable; a No ends the gathering.
  auto goOn = [&](bool box) {
    if (answeredYes) return true;
    if (!ask(box)) return false;
    answeredYes = true;
    return true;
  };
  for (const auto& row : rows) {
    switch (row.kind) {
      case SelectionRow::Kind::Frame: {
        // The setting is filed under the GUID of the real device, not the ID of the saved frame,
        // so a frame saved from one device can be restored to another.
        auto setting = std::make_unique<CVkFrameSetting>(row.device->GetGUID());
        for (const auto& match : row.children) {
          if (match.matched && match.board != nullptr) {
            setting->AddBoardSetting(std::make_unique<CVkBoardSetting>(*match.board));
            ++out.count;
          } else if (!goOn(false)) {
            out = GatheredRestore();
            return false;
          }
        }
        // The frame is handed on even when none of its cards matched; the count, which grows per
        // board, tells whether it carries anything.
        out.frames.AddFrameSetting(std::move(setting));
        out.devices.push_back(row.device);
        break;
      }
      case SelectionRow::Kind::Box: {
        if (row.children.empty()) break;
        const SelectionMatch& match = row.children.front();
        if (match.matched && match.box != nullptr) {
          out.boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>(*match.box));
          out.devices.push_back(row.device);
          // Unlike a frame, an unmatched box pair that was answered with Yes is left out of the
          // devices altogether.
          ++out.count;
        } else if (!goOn(true)) {
          out = GatheredRestore();
          return false;
        }
        break;
      }
      case SelectionRow::Kind::Controller:
        out.devices.push_back(row.device);
        ++out.count;
        break;
    }
  }
  return true;
}

}  // namespace VkSetting
