/*
 * Creates one UI object per device type code from a table of factories and finds the object that
 * serves a given device. A lookup swaps a redundant pair for its active member, checks the code's
 * range and searches the map under the lock; the answer leaves as a DeviceUI with the object and
 * the device to pass to it. Where the search finds nothing, a shared null object stands in, so
 * callers need no null test. The map is filled in the constructor and emptied in the destructor,
 * so the plain pointer in a DeviceUI stays valid while its manager lives.
 */
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

#include <atomic>

#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/uiinterfaces/VkFrameUIInterface.h"
#include "vorlign/uiinterfaces/VkSlotUIInterface.h"
// Bremt converter boxes
#include "vorlign/uiinterfaces/VkDorrinUIInterface.h"
#include "vorlign/uiinterfaces/VkEthernetDorrinUIInterface.h"
#include "vorlign/uiinterfaces/VkEthernetPalveyUIInterface.h"
#include "vorlign/uiinterfaces/VkUSBPalveyUIInterface.h"
// System controllers
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlVTUIInterface.h"
#include "vorlign/uiinterfaces/VkSystemCtrlUIInterface.h"
// Panels, panel networks and the small-scale chassis
#include "vorlign/uiinterfaces/VkDrelmUIInterface.h"
#include "vorlign/uiinterfaces/VkPanelUIInterface.h"
#include "vorlign/uiinterfaces/VkSSSCSubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkSSSCUIInterface.h"
// Video matrix frames
#include "vorlign/uiinterfaces/VkFrameCtrlBoardsUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlInputUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlOutputUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlPowerUIInterface.h"
#include "vorlign/uiinterfaces/VkFrameCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkHAFrameCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkTellanInterface.h"
// Audio routing systems
#include "vorlign/uiinterfaces/VkOrvikHAPeltoUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikHAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikPeltoUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAHAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSASubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSubBoardsUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikZarnUIInterface.h"

namespace {

// Null while no manager is installed. Atomic, since lookups on other threads may coincide with
// Install.
std::atomic<CVkDeviceUIInterfaceManager*> g_installed{nullptr};

// Serves a device no object serves: the neutral answers, no events, no
// action; a view does not refresh on its word, and it has nothing that could
// refuse a close.
class CVkNoDeviceUIInterface final : public CVkDeviceUIInterface {
 public:
  // Passes the row without events, so a caller that tests Alarms() for an unserved device finds
  // nothing to log.
  CVkNoDeviceUIInterface() : CVkDeviceUIInterface(uialarms::kNone) {}
  void DoPingFail(const CVkDevicePtr&) override {}
  bool CanRefreshView(const CVkDevicePtr&) override { return false; }
};

// The program's UI objects, one per type code, in order of creation. Each
// device kind adds its row here with its UI class.
const std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow>& ProgramUIInterfaces() {
  // Built once, on the first call. The rows hold factories, not objects, so each manager that runs
  // them gets objects of its own. A class listed under two codes yields two separate objects,
  // which share no member data.
  static const std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows = {
      {DeviceType::Frame, [] { return std::make_unique<CVkFrameUIInterface>(); }},
      {DeviceType::Slot, [] { return std::make_unique<CVkSlotUIInterface>(); }},
      // Control panels found by the Wen discovery
      {DeviceType::Panel, [] { return std::make_unique<CVkPanelUIInterface>(); }},
      // Bremt converter boxes; their pairs are served by the active member
      {DeviceType::Dorrin, [] { return std::make_unique<CVkDorrinUIInterface>(); }},
      {DeviceType::EthernetDorrin, [] { return std::make_unique<CVkEthernetDorrinUIInterface>(); }},
      {DeviceType::USBPalvey, [] { return std::make_unique<CVkUSBPalveyUIInterface>(); }},
      {DeviceType::EthernetPalvey, [] { return std::make_unique<CVkEthernetPalveyUIInterface>(); }},
      // System controllers: the pair, the offline pair, each controller
      {DeviceType::HASystemController, [] { return std::make_unique<CVkHASystemCtrlUIInterface>(); }},
      {DeviceType::HASystemControllerVT, [] { return std::make_unique<CVkHASystemCtrlVTUIInterface>(); }},
      {DeviceType::SystemController, [] { return std::make_unique<CVkSystemCtrlUIInterface>(); }},
      // The small-scale chassis and its I/O boards, the panel networks
      {DeviceType::SSSC, [] { return std::make_unique<CVkSSSCUIInterface>(); }},
      {DeviceType::SSSCSubBoard, [] { return std::make_unique<CVkSSSCSubBoardUIInterface>(); }},
      {DeviceType::Drelm, [] { return std::make_unique<CVkDrelmUIInterface>(); }},
      // Video matrix frames: the frame, its frame-controller pair, each
      // controller, the card containers and the cards (option and monitor
      // cards have no object)
      {DeviceType::MatrixFrame, [] { return std::make_unique<CVkTellanInterface>(); }},
      {DeviceType::HAFrameController, [] { return std::make_unique<CVkHAFrameCtrlUIInterface>(); }},
      {DeviceType::FrameController, [] { return std::make_unique<CVkFrameCtrlUIInterface>(); }},
      {DeviceType::FrameControllerSubBoards, [] { return std::make_unique<CVkFrameCtrlBoardsUIInterface>(); }},
      {DeviceType::FrameControllerInput, [] { return std::make_unique<CVkFrameCtrlInputUIInterface>(); }},
      {DeviceType::FrameControllerOutput, [] { return std::make_unique<CVkFrameCtrlOutputUIInterface>(); }},
      {DeviceType::FrameControllerMatrix, [] { return std::make_unique<CVkFrameCtrlMatrixUIInterface>(); }},
      {DeviceType::FrameControllerPower, [] { return std::make_unique<CVkFrameCtrlPowerUIInterface>(); }},
      // Audio routing systems, framed and standalone; 41 and 42 get second objects
      {DeviceType::OrvikMatrix, [] { return std::make_unique<CVkOrvikMatrixUIInterface>(); }},
      {DeviceType::OrvikHAPelto, [] { return std::make_unique<CVkOrvikHAPeltoUIInterface>(); }},
      {DeviceType::OrvikPelto, [] { return std::make_unique<CVkOrvikPeltoUIInterface>(); }},
      {DeviceType::OrvikHAZarn, [] { return std::make_unique<CVkOrvikHAZarnUIInterface>(); }},
      {DeviceType::OrvikZarn, [] { return std::make_unique<CVkOrvikZarnUIInterface>(); }},
      {DeviceType::OrvikSubBoard, [] { return std::make_unique<CVkOrvikSubBoardUIInterface>(); }},
      {DeviceType::OrvikSubBoards, [] { return std::make_unique<CVkOrvikSubBoardsUIInterface>(); }},
      {DeviceType::OrvikEPelto, [] { return std::make_unique<CVkOrvikPeltoUIInterface>(); }},
      {DeviceType::OrvikSaltor1500, [] { return std::make_unique<CVkOrvikZarnUIInterface>(); }},
      {DeviceType::OrvikSAMatrix, [] { return std::make_unique<CVkOrvikSAMatrixUIInterface>(); }},
      {DeviceType::OrvikSAHAZarn, [] { return std::make_unique<CVkOrvikSAHAZarnUIInterface>(); }},
      {DeviceType::OrvikSAZarn, [] { return std::make_unique<CVkOrvikSAZarnUIInterface>(); }},
      {DeviceType::OrvikSASubBoard, [] { return std::make_unique<CVkOrvikSASubBoardUIInterface>(); }},
  };
  return rows;
}

}  // namespace

// Reads the installed pointer once, so the test and the returned value can't disagree. The
// program's manager is built only when a call finds none installed; the language makes that first
// construction safe against concurrent callers.
CVkDeviceUIInterfaceManager* CVkDeviceUIInterfaceManager::GetInstance() {
  if (CVkDeviceUIInterfaceManager* installed = g_installed.load()) return installed;
  static CVkDeviceUIInterfaceManager program;
  return &program;
}

// Swaps only the pointer: an installed manager must stay alive until another one or null replaces
// it, and a DeviceUI obtained earlier still points into the manager it came from.
void CVkDeviceUIInterfaceManager::Install(CVkDeviceUIInterfaceManager* manager) { g_installed = manager; }

// Runs every factory while GetInstance may still be initialising its static, so a kind's
// constructor must not call UIInterfaces(): re-entering that initialisation is undefined
// behaviour.
CVkDeviceUIInterfaceManager::CVkDeviceUIInterfaceManager() { CreateUIInterfaces(ProgramUIInterfaces()); }

CVkDeviceUIInterfaceManager::CVkDeviceUIInterfaceManager(const std::vector<UIInterfaceRow>& rows) {
  CreateUIInterfaces(rows);
}

// Destroys the objects, after which a DeviceUI taken from this manager must not be used. The null
// object is not in the map and is unaffected.
CVkDeviceUIInterfaceManager::~CVkDeviceUIInterfaceManager() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  interfaces_.clear();
}

// A row with an empty factory is skipped and its code stays unserved. When two rows name the same
// code, the later object replaces and destroys the earlier one.
void CVkDeviceUIInterfaceManager::CreateUIInterfaces(const std::vector<UIInterfaceRow>& rows) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  interfaces_.reserve(rows.size());
  for (const auto& row : rows)
    if (row.create) interfaces_[row.deviceType] = row.create();
}

CVkDeviceUIInterface* CVkDeviceUIInterfaceManager::GetUIInterfaceByType(int32_t deviceType) {
  // Must come before the cast to the 16-bit key, which would wrap: 65557 (0x10015) would become 21
  // and find another kind's object.
  if (deviceType < 0 || deviceType > 0xFFFF) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto it = interfaces_.find(static_cast<uint16_t>(deviceType));
  return it == interfaces_.end() ? nullptr : it->second.get();
}

// The argument is in and out: on success it holds the device the operations must receive. It may
// also have been changed when the result is null, so callers pass a copy and keep the original.
CVkDeviceUIInterface* CVkDeviceUIInterfaceManager::GetUIInterface(CVkDevicePtr& device) {
  if (!device) return nullptr;
  int32_t type = device->GetDeviceType();
  // The pair codes have no row in the program's table, so the member's own type code selects the
  // object.
  if (type == DeviceType::HADorrin || type == DeviceType::HAPalvey) {
    CVkDevicePtr member = device->GetActiveMember();
    if (!member) return nullptr;
    // The replacement happens before the member's type is looked up, so a member of an unserved
    // type leaves the caller with a null object and the member in device.
    device = std::move(member);
    return GetUIInterfaceByType(device->GetDeviceType());
  }
  return GetUIInterfaceByType(type);
}

DeviceUI CVkDeviceUIInterfaceManager::None(const CVkDevicePtr& device) {
  // One object serves all managers and threads, which works because it has no data that changes.
  static CVkNoDeviceUIInterface none;
  // The false flag makes Get() return null, while -> and Call still reach the neutral answers.
  return DeviceUI(none, device, false);
}

DeviceUI CVkDeviceUIInterfaceManager::For(const CVkDevicePtr& device) {
  CVkDevicePtr served = device;
  CVkDeviceUIInterface* ui = GetUIInterface(served);
  // Passes on the device as asked, not served, which may already hold a pair's member.
  if (ui == nullptr) return None(device);
  return DeviceUI(*ui, std::move(served));
}

DeviceUI CVkDeviceUIInterfaceManager::ForType(int32_t deviceType) {
  CVkDeviceUIInterface* ui = GetUIInterfaceByType(deviceType);
  return ui ? DeviceUI(*ui, nullptr) : None(nullptr);
}

// A null device also ends at the Dorrin object, since GetUIInterface finds nothing for it; the
// DeviceUI then carries a null device.
DeviceUI CVkDeviceUIInterfaceManager::ForSerialBox(const CVkDevicePtr& device) {
  CVkDevicePtr served = device;
  if (CVkDeviceUIInterface* ui = GetUIInterface(served)) return DeviceUI(*ui, std::move(served));
  CVkDeviceUIInterface* dorrin = GetUIInterfaceByType(DeviceType::Dorrin);
  return dorrin ? DeviceUI(*dorrin, device) : None(device);
}

DeviceUI CVkDeviceUIInterfaceManager::ForBatchOf(const CVkDevicePtr& device, const CVkDevicePtr& other) {
  // Compares the codes as given, before a pair is replaced by its member, so a pair and a single
  // box of its member's type do not match.
  if (!device || !other || device->GetDeviceType() != other->GetDeviceType()) return None(device);
  return For(device);
}

// Runs in no fixed order, as the map is unordered. The operations run with the lock held: an
// override may look up objects on the same thread because the mutex is recursive, but lookups on
// other threads wait until all are done.
void CVkDeviceUIInterfaceManager::ClearAllAlarmParaMaps() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (auto& entry : interfaces_)
    if (entry.second) entry.second->ClearAlarmParaMap();
}
