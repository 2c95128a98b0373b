#pragma once
// The rows of the firmware download selection: every connected device a
// firmware image fits, with its current version and what the download would
// be ("Upgrade", "Reload" or "Backrev"). Plain code over the registry's root
// devices; the dialog only shows the rows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkDevice.h"

namespace VkSetting {

struct DownloadDeviceRow {
  std::string type;     // "Device Type", with "[Active] " or "[Standby] " for pair members
  std::string name;     // "Device Name"
  std::string address;  // "IP Address"
  std::string version;  // "Version"
  std::string action;   // "Select Action"
  CVkDevicePtr device;  // what the download addresses
};

// What the rows ask of the user-interface objects; the program's answers by
// default (CVkDeviceUIInterfaceManager).
struct DownloadRowRules {
  // Whether the image (board type, image type) fits the device.
  std::function<bool(const CVkDevicePtr& device, int boardType, int imageType)> fits;
  // Whether the device is a pair whose members are offered as separate rows.
  std::function<bool(const CVkDevicePtr& device)> hasRedundantControllers;
  static DownloadRowRules Program();
};

class DownloadRowBuilder {
 public:
  DownloadRowBuilder(const FLASH_IMAGE_INFO& image, DownloadRowRules rules = DownloadRowRules::Program());

  // The rows of every root device, in the order found.
  std::vector<DownloadDeviceRow> Build(const CVkDeviceList& roots);
  // The rows of one device (or of its children when the image does not fit it).
  void AddDeviceRows(const CVkDevicePtr& device, std::vector<DownloadDeviceRow>& rows);

  // "Backrev" when the device is newer, "Reload" when equal, else "Upgrade".
  static std::string GetActionText(const CVkDevicePtr& device, const std::string& deviceVersion,
                                   const std::string& imageVersion);

 private:
  void AddRow(std::vector<DownloadDeviceRow>& rows, const CVkDevicePtr& owner, const CVkDevicePtr& member,
              const std::string& type);
  // The member's description, or the controller family's text.
  std::string Describe(const CVkDevicePtr& owner, const CVkDevicePtr& member, bool single) const;

  FLASH_IMAGE_INFO image_;
  DownloadRowRules rules_;
};

// Row order of a column: texts, the address column as addresses (the first
// number weighs most). Negative, 0 or positive.
int CompareDownloadRows(const DownloadDeviceRow& a, const DownloadDeviceRow& b, int column);
// The address as one number, first part highest; 0 for a text that is none.
uint32_t DownloadAddressValue(const std::string& address);

// The entity type of the system-controller pair that a chassis board, the
// chassis, or a pair belongs to (13 Saltor1500, 9 Lunet); 0 when none.
int ControllerEntityTypeOf(const CVkDevicePtr& device);

}  // namespace VkSetting
