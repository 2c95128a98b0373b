#pragma once
// Simulated discovery (type 0, the only one of demonstration mode): one
// device for every template file (".tml") of the template folder, wired to
// the device simulator instead of the network, and handed to the registry as
// a real discovery would. Every start builds every device again; the
// registry decides whether it is new.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/communication/VkDiscovery.h"
#include "vorlign/maintenance/VkDeviceTemplate.h"

namespace VkDiscovery {

class CVkDiscoveryWenPSimulate : public CVkDiscovery {
 public:
  // 0 after walking the folder; E_FAIL when it holds no template file.
  HRESULT StartDiscovery() override;
  HRESULT StopDiscoveryThread() override { return 0; }
  HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>&) override { return 0; }

  // The template files of the folder: regular files whose names end in
  // ".tml" in any letter case, in name order.
  static std::vector<std::filesystem::path> TemplateFiles(const std::filesystem::path& folder);
  // The address up to and including its last "." followed by "1".
  static std::string GatewayOf(const std::string& ip);
  // A renamed simulated device keeps its name when it is made again: the
  // template it is made from (the one whose ID is the identity of the device
  // or of one of its members) takes the name and is written; a card's name
  // goes into its slot's record of its frame's template. 1 when a template
  // took it, 0 when the device comes from none.
  static int KeepDeviceName(const std::shared_ptr<CVkDevice>& device, const std::string& name);
  // The name of the card a slot record makes: the one the user gave it, else
  // its mode.
  static std::string SlotName(const VkTemplate::CVkTemplateSlot& record);

 private:
  static void AddBox(const VkTemplate::CVkDeviceTemplate& deviceTemplate);
  static void AddPanel(const VkTemplate::CVkDeviceTemplate& deviceTemplate);
  static void AddFrame(const VkTemplate::CVkDeviceTemplate& deviceTemplate);
};

}  // namespace VkDiscovery
