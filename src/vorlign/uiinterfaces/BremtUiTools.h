#pragma once
// What the UI interfaces of the Bremt boxes on Ethernet and on USB share:
// show names, the tree type test, the batch model rule, the SFP cage states
// and alarm filters, the alarm walks and the raise through the repeat filter,
// and the pair's identity taken from a box.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vorlign/devices/VkDevice.h"

namespace VkAlarm {
class CVkAlarmData;
}
class CAlarmRepeatFilter;
class CBremtDownloadSlot;
class CVkBremtBox;
class CVkDeviceUIInterface;
class CVkHABremtDevice;
class CVkWenPDevice;

class CBremtUiTools {
 public:
  // "ip", "alias", "alias (ip)" or "ip (alias)" by the tree sort type; empty
  // for any other sort type or a null device.
  static std::string ShowName(const CVkDevicePtr& device);
  // The tree's type test of the boxes: a frame is compared as it is, a Bremt
  // pair through its active member, any other kind not at all.
  static CVkDevicePtr TreeTypeTest(const CVkDevicePtr& newDevice);
  // Hardware versions without "-PS" and "PS-", compared without regard to case.
  static bool IsSameHardware(const std::string& first, const std::string& second);
  // A box application image, for which the download dialog asks the box
  // for the image's address: TranslateImageType gives 25, 29 or 52.
  static bool IsApplicationImage(int32_t imageType);

  // --- SFP cages and alarms ----------------------------------------------------------
  // The value of a parameter name read as hexadecimal; 0 when it is none.
  static uint32_t CodeOf(const std::string& wenName);
  enum class CageRule { EthernetDorrin, EthernetPalvey, UsbDorrin, UsbOther };
  // Notes what a value read at the start of the reports says of the cages.
  static void NoteCageValue(CVkWenPDevice& box, CageRule rule, uint32_t code, const std::string& value);
  // Whether an alarm whose condition holds does not apply to the box: its
  // hardware ("C" boxes), a cage's module or a missing module. With a gate
  // (0 or more) the vendor alarms of cages 2 and 3 apply only when it is 4.
  static bool IsDropped(uint32_t code, bool hwVersionC, const std::array<std::string, 4>& cages, int32_t fourCageGate);
  static std::array<std::string, 4> Cages(const CVkWenPDevice& box);

  // How a family reads, asks for reports of and sets a parameter on the
  // connection it keeps to a box while the box is online.
  struct Connection {
    std::function<int(const std::string& name, std::string& value)> read;
    std::function<void(const std::string& name)> request;
    // A set the box is to take (CVkBremtBox::SetParaAnswered): S_OK once
    // it confirmed the value, S_FALSE when it went out without that answer
    // (keep follows it), E_FAIL when it could not go out.
    std::function<int(const std::string& name, const std::string& value, const std::string& keep)> set;
  };
  // With enable: asks for the reports of the pane's parameters, reads them and
  // stores the values in the pane. Nothing offline or without a pane.
  static void SwitchPaneReports(CVkDevice& box, bool enable, const Connection& connection);
  // Every definition of the box's board alarms in order: with judge and a type
  // other than 0 the current value is read, trimmed, noted and judged; its
  // reports are asked for in every case. Stops once the program is closing.
  static void StartDefinitionReports(
      CVkDevice& box, bool judge, const Connection& connection,
      const std::function<void(uint32_t, const std::string&)>& note,
      const std::function<void(const VkAlarm::CVkAlarmData&, const std::string&)>& judgeOne);
  // Judges a report against every definition of its name whose type is not 0.
  static void JudgeReport(CVkDevice& box, const std::string& name, const std::string& value,
                          const std::function<void(const VkAlarm::CVkAlarmData&, const std::string&)>& judgeOne);
  // Posts the alarm of a box to the alarm pane, unless the filter holds it
  // back as a repeat or there is no main frame or alarm pane. The pane's
  // record names the box's pair and the texts the UI object gives for the box.
  static bool Raise(CAlarmRepeatFilter& filter, CVkDeviceUIInterface& ui, const CVkDevicePtr& box,
                    const VkAlarm::CVkAlarmData& definition, const std::string& key);

  // The tab titles, the device's tree item and the properties pane's name:
  // 0 done, 1 without a device or main frame.
  static int RefreshTree(const CVkDevicePtr& device);
  // Whether the running download serves the port of the USB member of the
  // device's pair (the active one first).
  static bool IsPairPortBusy(const CBremtDownloadSlot& download, const CVkDevicePtr& device);

  // --- pairs -----------------------------------------------------------------------------
  // A new pair of the type with the box's identity and addresses (a Palvey
  // pair also its DHCP text and device index) and a new GUID.
  static std::shared_ptr<CVkHABremtDevice> MakePair(int32_t pairType, CVkBremtBox& box);
  // Address, subnet, gateway and MAC (a Palvey pair also DHCP and index).
  static void CopyPairAttributes(CVkHABremtDevice& pair, const CVkBremtBox& box);
  // The first pair of the type whose serial number equals the text without
  // regard to case; deleted pairs too unless skipDeleted. Takes the registry lock.
  static std::shared_ptr<CVkHABremtDevice> FindPair(int32_t pairType, const std::string& serial, bool skipDeleted);
};
