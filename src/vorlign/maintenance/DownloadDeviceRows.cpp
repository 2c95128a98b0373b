/*
 * Turns a device tree into the flat list of rows offered for one image. Build walks the roots, and
 * AddDeviceRows asks the fits rule about a device, then either goes down to its children or hands
 * the chosen members to AddRow. AddRow fills the texts and compares the versions last, since the
 * action depends on the version found. The finished rows are ordered by CompareDownloadRows, which
 * works on their texts alone.
 */
#include "vorlign/maintenance/DownloadDeviceRows.h"

#include <cstdio>

#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkSetting {

namespace downloaddevicerows {

constexpr int kSaltor1500 = 13;
constexpr int kLunet = 9;
// Words of a chassis board-data record.
constexpr size_t kFirstInput = P2BoardRecord::kInputStart;
constexpr size_t kFirstOutput = P2BoardRecord::kOutputStart;
constexpr size_t kInputCount = P2BoardRecord::kInputCount;
constexpr size_t kOutputCount = P2BoardRecord::kOutputCount;

std::shared_ptr<CVkSSSC> ChassisOf(const CVkDevicePtr& board) {
  return board ? std::dynamic_pointer_cast<CVkSSSC>(board->GetParent()) : nullptr;
}

bool IsSaltor1500Board(const CVkDevicePtr& device) {
  return device && device->GetDeviceType() == DeviceType::SSSCSubBoard && ControllerEntityTypeOf(device) == kSaltor1500;
}

// The board's input and output range as the name column shows it; empty
// when the chassis holds no record for it.
std::string BoardRange(const CVkDevicePtr& device) {
  auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(device);
  auto chassis = ChassisOf(device);
  if (!board || !chassis) return {};
  const bool melko = ControllerEntityTypeOf(device) == kSaltor1500;
  // A Saltor1500 board's record is looked up one above its board key, so key 4 reads record 5;
  // other boards use the key unchanged.
  const int key = board->GetBoardKey() + (melko ? 1 : 0);
  // Checked before the cast below, which would otherwise wrap 65536 to 0 and fetch another board's
  // record.
  if (key < 0 || key > 0xFFFF) return {};
  p2_present_board_data record{};
  if (!chassis->GetBoardData(&record, static_cast<uint16_t>(key))) return {};
  const platform::PayloadReader in(record.bytes);
  const int inputs = in.BE16(kInputCount);
  const int outputs = in.BE16(kOutputCount);
  char text[96];
  if (melko) {
    // The record counts from zero and the text from one: a first input of 16 with 8 inputs reads
    // In[17-24].
    const int in0 = in.BE16(kFirstInput) + 1;
    const int out0 = in.BE16(kFirstOutput) + 1;
    std::snprintf(text, sizeof text, " [Melko] In[%d-%d] Out[%d-%d]", in0, in0 + inputs - 1, out0, out0 + outputs - 1);
  } else {
    std::snprintf(text, sizeof text, " [Tarvo 3] In[1-%d] Out[1-%d]", inputs, outputs);
  }
  return text;
}

}  // namespace downloaddevicerows

using namespace downloaddevicerows;

// Looks for the controller pair in the device itself, then in the device as a chassis, then in its
// parent chassis. The result is 0 when none of these leads to a pair.
int ControllerEntityTypeOf(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return 0;
    std::shared_ptr<CVkHASystemcontroller> pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
    if (!pair) {
      auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
      if (!chassis) chassis = ChassisOf(device);
      if (chassis) pair = chassis->GetHASystemController();
    }
    return pair ? pair->GetP2EntityType() : 0;
  VK_CATCH_RETURN("ControllerEntityTypeOf()", 0)
}

DownloadRowRules DownloadRowRules::Program() {
  DownloadRowRules rules;
  rules.fits = [](const CVkDevicePtr& device, int boardType, int imageType) {
    return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::IsMatchedFileType, boardType, imageType);
  };
  rules.hasRedundantControllers = [](const CVkDevicePtr& device) {
    return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::HasRedundantControllers);
  };
  return rules;
}

DownloadRowBuilder::DownloadRowBuilder(const FLASH_IMAGE_INFO& image, DownloadRowRules rules)
    : image_(image), rules_(std::move(rules)) {}

// Rows come out depth first in the order of the roots; a null root adds nothing.
std::vector<DownloadDeviceRow> DownloadRowBuilder::Build(const CVkDeviceList& roots) {
  std::vector<DownloadDeviceRow> rows;
  for (const auto& device : roots) AddDeviceRows(device, rows);
  return rows;
}

std::string DownloadRowBuilder::GetActionText(const CVkDevicePtr& device, const std::string& deviceVersion,
                                              const std::string& imageVersion) {
  // Without a device the result is 1, so the text falls through to Upgrade, as for any result
  // other than -1 and 0.
  const int result = device ? device->CompareVersion(deviceVersion, imageVersion) : 1;
  if (result == -1) return "Backrev";
  if (result == 0) return "Reload";
  return "Upgrade";
}

std::string DownloadRowBuilder::Describe(const CVkDevicePtr& owner, const CVkDevicePtr& member, bool single) const {
  if (owner->GetDeviceType() == DeviceType::HASystemController) {
    const int entity = ControllerEntityTypeOf(owner);
    if (entity == kSaltor1500) return "System Controller in Saltor1500";
    if (entity == kLunet) return "System Controller in Lunet";
  }
  // The caller sets single only when no active standby exists, so a board listed as one of two
  // keeps its own description.
  if (single && IsSaltor1500Board(member)) return "Saltor1500 I/O Board";
  return member->GetDescriptionInfo();
}

// The member must not be null. The owner only lends its alias when the member has none.
void DownloadRowBuilder::AddRow(std::vector<DownloadDeviceRow>& rows, const CVkDevicePtr& owner,
                                const CVkDevicePtr& member, const std::string& type) {
  DownloadDeviceRow row;
  row.type = type;
  row.device = member;
  row.name = member->GetAlias();
  if (row.name.empty()) row.name = owner->GetAlias();
  if (member->GetDeviceType() == DeviceType::SSSCSubBoard) {
    const std::string range = BoardRange(member);
    // A known range replaces even an alias that was set.
    if (!range.empty()) row.name = range;
  }
  row.address = member->GetIPAddress();
  if (IsSaltor1500Board(member)) {
    if (auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(member)) row.version = board->GetFPGAVersionString();
  } else {
    member->GetVersionInfo(row.version, TranslateImageType(static_cast<int>(image_.imageType)));
  }
  row.action = GetActionText(member, row.version, image_.version);
  rows.push_back(std::move(row));
}

void DownloadRowBuilder::AddDeviceRows(const CVkDevicePtr& d, std::vector<DownloadDeviceRow>& rows) {
  VK_TRY
    if (!d) return;
    const int32_t type = d->GetDeviceType();
    // An inactive device hides its whole subtree, because the return comes before the children are
    // visited; Drelm is exempt.
    if (!d->IsActive() && type != DeviceType::Drelm) return;
    // With no fits rule set nothing fits, so the walk reaches the leaves and yields no rows.
    const bool fits =
        rules_.fits && rules_.fits(d, static_cast<int>(image_.boardType), static_cast<int>(image_.imageType));

    // These two types never descend to children, and their standby member gets no row.
    if (type == DeviceType::HADorrin || type == DeviceType::HAPalvey) {
      if (!fits) return;
      CVkDevicePtr active = d->GetActiveMember();
      if (active && active->IsActive()) AddRow(rows, d, active, "[Active] " + active->GetDescriptionInfo());
      return;
    }
    // A device that does not fit serves only as a container. One that fits returns further down
    // without descending, so its children are not listed beside it.
    if (!fits) {
      CVkDeviceList children;
      d->GetChildren(children);
      for (const auto& child : children) AddDeviceRows(child, rows);
      return;
    }

    if (type == DeviceType::OrvikSubBoard) {
      // The board's redundant Pelto pair sits two levels above it.
      CVkDevicePtr group = d->GetParent();
      CVkDevicePtr p = group ? group->GetParent() : nullptr;
      auto pelto = std::dynamic_pointer_cast<CVkOrvikHAPelto>(p);
      auto standby = pelto ? pelto->GetStandbyController() : nullptr;
      const std::string description = d->GetDescriptionInfo();
      // Marks where this board's rows begin, so the loop below leaves earlier devices' rows
      // untouched: with 5 rows present, a pair changes only rows 5 and 6.
      const size_t first = rows.size();
      if (standby && standby->IsActive()) {
        // Both rows carry the same board and version; only the type text tells them apart.
        AddRow(rows, d, d, "[Active] " + description);
        AddRow(rows, d, d, "[Standby] " + description);
      } else {
        AddRow(rows, d, d, description);
      }
      std::string matrixAlias;
      if (pelto)
        if (auto matrix = pelto->GetOrvikMatrix()) matrixAlias = matrix->GetAlias();
      for (size_t i = first; i < rows.size(); ++i) {
        if (d->GetAlias().empty()) rows[i].name = matrixAlias;
        // The address comes from the device two levels up, even when that is not a Pelto pair.
        if (p) rows[i].address = p->GetIPAddress();
      }
      return;
    }

    CVkDevicePtr active = d->GetActiveMember();
    CVkDevicePtr standby = d->GetStandbyMember();
    // An active standby is listed even if the active member is missing or inactive.
    if (standby && standby->IsActive()) {
      if (active && active->IsActive()) AddRow(rows, d, active, "[Active] " + Describe(d, active, false));
      AddRow(rows, d, standby, "[Standby] " + Describe(d, standby, false));
      return;
    }
    if (!active || !active->IsActive()) return;
    AddRow(rows, d, active, Describe(d, active, true));
  VK_CATCH_VOID("CDlgSelDownloadDev::AddDeviceRows()")
}

uint32_t DownloadAddressValue(const std::string& address) {
  // Text that does not parse counts as 0 and so sorts first.
  return platform::net::ParseHostOrderAddress(address).value_or(0);
}

int CompareDownloadRows(const DownloadDeviceRow& a, const DownloadDeviceRow& b, int column) {
  // Addresses compare as numbers, so one ending in 9 precedes one ending in 10, which a text
  // comparison would reverse.
  if (column == 2) {
    const uint32_t x = DownloadAddressValue(a.address), y = DownloadAddressValue(b.address);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const std::string* texts[2] = {nullptr, nullptr};
  const DownloadDeviceRow* rows[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    switch (column) {
      case 0:
        texts[i] = &rows[i]->type;
        break;
      case 1:
        texts[i] = &rows[i]->name;
        break;
      case 3:
        texts[i] = &rows[i]->version;
        break;
      // Any other column falls back to the action, so both pointers are set before they are
      // dereferenced below.
      default:
        texts[i] = &rows[i]->action;
        break;
    }
  }
  return texts[0]->compare(*texts[1]);
}

}  // namespace VkSetting
