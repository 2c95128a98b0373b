#pragma once
// What the three restore selections do without their windows: read the
// chosen settings file, set the selected devices against what it holds, and
// gather the matched devices and settings for the save/restore dialog.
//
// The rows point into the settings they were built from: whoever keeps rows
// keeps those settings until the rows are rebuilt.
#include <functional>
#include <string>
#include <vector>

#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/MaintenanceDialogs.h"
#include "vorlign/maintenance/VkSettingData.h"

namespace VkSetting {

// What an open of a restore file read: frames, boxes, the file's save type
// and, for a whole-system file, the names of its index.
struct SelectionSettings : LoadedSettings {
  CVkFrameSettingVector frames;
  CVkBfsSettingVector boxes;
  int saveType = -1;
  std::vector<std::string> entryNames;
};

// Where the restore file dialogs start: the workspace's SavedConfigs folder.
std::string SavedConfigsFolder();

// The card restore's file: the boards of the BDX type, grouped by frame ID
// (copies), added to `out`; `count` grows by the number found. True when the
// file was read, also when nothing matched; false on a cancelled choice or an
// unreadable file. An empty path asks for the file.
bool OpenBoardRestoreFile(const std::string& bdxType, std::string& path, CVkFrameSettingVector& out, int& count);
// The frame restore's file: its frames and save type. An unreadable file
// empties `out`; a cancelled choice leaves it untouched.
bool OpenFrameRestoreFile(std::string& path, CVkFrameSettingVector& out, int& saveType);
// A whole-system file: its frames and boxes (the "@#$" entry, read from
// memory) and the names of its index. A file without "@#$" gives true with
// the lists untouched.
bool OpenSystemRestoreFile(std::string& path, CVkFrameSettingVector& frames, CVkBfsSettingVector& boxes, int& saveType,
                           std::vector<std::string>& entryNames);

// A box restore's file: when its save type is the operation code, copies of
// its boxes are added to `out` and `count` grows by one. True when read.
bool OpenBremtRestoreFile(std::string& path, CVkBfsSettingVector& out, int& count, int operationCode);

// One device of a selection against what the file holds for it.
struct SelectionMatch {
  CVkDevicePtr device;
  const CVkBoardSetting* board = nullptr;  // a card's saved board
  const CVkBfsSetting* box = nullptr;      // a box pair's saved box
  bool matched = false;
  std::string destination;
  std::string source;
};

struct SelectionRow {
  enum class Kind { Frame, Box, Controller };
  Kind kind = Kind::Frame;
  CVkDevicePtr device;
  const CVkFrameSetting* frame = nullptr;  // the saved frame chosen for a frame row
  std::string destination;
  std::string source;
  std::vector<SelectionMatch> children;
};

// The card rows' label: "<frame's IP>-<BDX type>-<slot>"; a frame ID that
// names no registered device gives an empty address part.
std::string BoardLabel(const CVkFrameSetting& frame, const CVkBoardSetting& board);

// Frame rows of the selected frames against the saved frames. `system`:
// the whole-system rule (by GUID for save types 0 and 4, the first frame for
// 3); else save type 3 takes the first frame and 4 looks up by GUID.
std::vector<SelectionRow> BuildFrameRows(const CVkDeviceList& devices, const CVkFrameSettingVector& frames,
                                         int saveType, bool system = false);
// The whole-system rows: frames, box pairs and controller pairs in device order.
std::vector<SelectionRow> BuildSystemRows(const CVkDeviceList& devices, const SelectionSettings& settings);

// What a "Restore" hands on: the real frames (in top-row order) with one
// setting each holding copies of their matched boards under the frame's
// GUID, the matched box pairs with copies of their boxes, the controllers.
struct GatheredRestore {
  CVkDeviceList devices;
  CVkFrameSettingVector frames;
  CVkBfsSettingVector boxes;
  int count = 0;
};

// Asked about an unmatched row (box: a box row, else a card); true for Yes.
using UnmatchedQuestion = std::function<bool(bool box)>;
// Gathers the checked-out rows. An unmatched row asks unless `answeredYes`;
// a Yes is kept there. No empties `out` and returns false.
bool GatherRestore(const std::vector<SelectionRow>& rows, bool& answeredYes, const UnmatchedQuestion& ask,
                   GatheredRestore& out);

}  // namespace VkSetting
