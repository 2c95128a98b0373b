/*
 * Presents a frame controller pair in the user interface and merges a discovered pair into the
 * device registry. AddDeviceIntoList drives the merge: under the registry lock it looks for an
 * address conflict, then finds the known pair through a chain of look-ups from matrix to frame to
 * pair. A known pair is merged with the found controllers; otherwise BuildBranch adds what is
 * missing above the new pair. Notices and pair checks go out after the lock is released. The
 * look-ups and merge helpers take no lock themselves, so a new caller must hold it first.
 */
#include "vorlign/uiinterfaces/VkOrvikHAZarnUIInterface.h"

#include <mutex>

#include "platform/Text.h"
#include "vorlign/core/CheckpointTrace.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSubBoards.h"
#include "vorlign/devices/VkOrvikZarn.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace orvikhazarnui {

// The values are given by position, so a field added in the middle of OrvikUiTable shifts the
// meaning of those after it here.
const OrvikUiTable kTable{"CVkOrvikHAZarnUIInterface",
                          13,
                          13,
                          "Routers",
                          0x10200,
                          1540,
                          true,
                          true,
                          false,
                          16,
                          -1,
                          "_Frame_Controller",
                          "Orvik",
                          vkevent::FrameControllerDiscovered,
                          {1539},
                          false,
                          ""};

}  // namespace orvikhazarnui

namespace {

// BuildBranch sets one of these two on a new Pelto, chosen by IsRedundantPelto.
constexpr uint32_t kPrimaryPosition = 0x8000;
constexpr uint32_t kRedundantPosition = 0x4000;
constexpr int kPeltoBoards = 8;
constexpr int kEPeltoBoards = 24;

// Whether the known controller still answers at its address; asked only
// when the discovered one would be merged into it.
bool Answers(const CVkP2HADeviceUIInterface::ControllerPtr& found,
             const CVkP2HADeviceUIInterface::ControllerPtr& known) {
  // The order matters: the synchronous check can block until its time-out, so it comes last and is
  // skipped when either controller is missing, the found one was not discovered or the known one
  // is already inactive. Only a result of exactly 1 counts as an answer.
  return found && found->IsDiscovered() && known && known->IsActive() && known->CheckActiveBySync() == 1;
}

}  // namespace

CVkOrvikHAZarnUIInterface::CVkOrvikHAZarnUIInterface() : TVkOrvikUICommon(orvikhazarnui::kTable) {}

std::string CVkOrvikHAZarnUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkOrvikHAZarn>(device);
  if (!pair) return {};
  const std::string frame = COrvikUiTools::FrameTitle(pair->GetHAPelto());
  // An empty frame title is returned as it is, so no title starts with a bare dash. With a frame
  // title of "Frame 2", a Saltor1500 pair reads "Frame 2 - Saltor1500 Frame Controller".
  return frame.empty() ? frame : frame + " - " + GetDeviceShowName(device);
}

std::string CVkOrvikHAZarnUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkOrvikHAZarn>(device);
  if (!pair) return {};
  return pair->IsSaltor1500() ? "Saltor1500 Frame Controller" : "Saltor1000 Frame Controller";
}

std::string CVkOrvikHAZarnUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  // The text describes the parent, which for a pair placed by BuildBranch is the Pelto, not the
  // pair itself.
  return device ? COrvikUiTools::ShowNameOf(device->GetParent()) : std::string();
}

int CVkOrvikHAZarnUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int, int,
                                                  int sortOrder) {
  VK_TRY
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    // Two devices of the same type are not compared by any property; the undecided value goes
    // through Directed with the sort order.
    return COrvikUiTools::Directed(UI_COMPARE_UNDECIDED, sortOrder);
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

bool CVkOrvikHAZarnUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                    VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto pair = std::dynamic_pointer_cast<CVkOrvikHAZarn>(device);
  if (!pair) return false;
  // Cleared only after the cast has succeeded, so a device of another class leaves the caller's
  // groups untouched.
  groups.clear();
  const bool saltor = pair->IsSaltor1500();
  auto& group = AddGroup(
      groups, saltor ? "Saltor1500 Frame Controller Properties" : "Saltor1000 Frame Controller Properties", pair, true);
  AddText(group, "Name", pair->GetAlias(), true);
  AddText(group, "Type", saltor ? "Saltor1500" : "Saltor1000", true);
  AddText(group, "Sub Type",
          CVkDBHarnwell::GetEntitySubTypeDescription(pair->GetP2EntityType(), pair->GetP2EntitySubtype()), true);
  // Either controller may be absent; its row is still added, with an empty serial number, so the
  // page keeps the same rows.
  auto primary = pair->GetPrimaryController();
  auto redundant = pair->GetRedundantController();
  AddText(group, "Primary Serial Number", primary ? primary->GetSerialNumber() : std::string(), true);
  AddText(group, "Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string(), true);
  auto& ip = AddGroup(groups, "IP Address", pair, false);
  // The caller's IP item is the matrix's base address, not the address the pair is reached at,
  // which has its own row below.
  ipItem = AddText(ip, "Base IP", pair->GetOrvikBaseIP(), true);
  AddText(ip, "Active IP Address", pair->GetIPAddress(), true);
  AddText(ip, "Subnet Mask", pair->GetSubNet(), true);
  AddText(ip, "Gateway", pair->GetGateway(), true);
  return true;
}

// --- discovery ------------------------------------------------------------------------------

bool CVkOrvikHAZarnUIInterface::IsSameZarn(const CVkDevicePtr& first, const CVkDevicePtr& second) {
  VK_TRY
    return CVkP2HADeviceUIInterface::IsSameSerialNumber(first, second);
  // An exception counts as "not the same", so in CheckZarnIPConflict a matching address is then
  // reported as a conflict.
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::IsSameZarn()", false)
}

CVkDevicePtr CVkOrvikHAZarnUIInterface::CheckZarnIPConflict(const std::shared_ptr<CVkOrvikHAZarn>& pair) {
  VK_TRY
    if (!pair) return nullptr;
    // Both found controllers take part, active or not; on the known side only active ones count.
    const CVkDevicePtr found[] = {pair->GetPrimaryController(), pair->GetRedundantController()};
    for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      if (!device || device->GetDeviceType() != DeviceType::OrvikMatrix) continue;
      // An offline matrix is passed over with its whole branch, unless it is marked as being in
      // conflict.
      if (!device->IsActive() && !device->IsIPConflict()) continue;
      CVkDeviceList frames;
      device->GetChildren(frames);
      for (const auto& child : frames) {
        auto frame = std::dynamic_pointer_cast<CVkOrvikHAPelto>(child);
        if (!frame) continue;
        for (const auto& pelto : {frame->GetPrimaryPelto(), frame->GetStandbyPelto()}) {
          if (!pelto) continue;
          CVkDeviceList zarnPairs;
          pelto->GetChildren(zarnPairs);
          for (const auto& candidate : zarnPairs) {
            auto known = std::dynamic_pointer_cast<CVkOrvikHAZarn>(candidate);
            // The pair itself may already be in the tree and must not be reported as its own
            // conflict.
            if (!known || known == pair) continue;
            const CVkDevicePtr mine[] = {known->GetPrimaryController(), known->GetRedundantController()};
            // Up to four combinations are tried. If the found redundant controller has the address
            // of a known active primary, serial A against serial B is a conflict, while serial A
            // against serial A is the same unit seen again and the search goes on.
            for (const auto& theirs : found)
              for (const auto& ours : mine)
                if (theirs && ours && ours->IsActive() &&
                    platform::EqualsNoCase(theirs->GetIPAddress(), ours->GetIPAddress()) && !IsSameZarn(theirs, ours))
                  return known;
          }
        }
      }
    }
    // Reached only when no known pair clashes, so a conflict between pairs takes precedence over
    // one with another kind of device.
    return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(pair, DeviceType::OrvikMatrix);
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::CheckZarnIPConflict()", nullptr)
}

std::shared_ptr<CVkOrvikMatrix> CVkOrvikHAZarnUIInterface::GetOrvikMatrixByNodeInfo(
    const std::shared_ptr<CVkOrvikHAZarn>& pair) {
  CCheckpointTrace trace(__LINE__);
  VK_TRY
    auto controller = pair ? pair->GetActiveOrStandbyZarn() : nullptr;
    trace.AddCheckpoint(__LINE__, " pController=%p", static_cast<void*>(controller.get()));
    if (!controller) return nullptr;
    const std::string baseIP = controller->GetOrvikBaseIP();
    trace.AddCheckpoint(__LINE__, " IP=%s", baseIP.c_str());
    auto active = pair->GetActiveZarn();
    trace.AddCheckpoint(__LINE__, " pActiveController=%p", static_cast<void*>(active.get()));
    const std::string mac = active ? active->GetMACAddress() : std::string();
    trace.AddCheckpoint(__LINE__, " controllerMAC=%s", mac.c_str());
    const int32_t type = controller->GetDeviceType();
    // A controller of another type gives no matrix, and so no frame or pair in the look-ups built
    // on this one.
    if (type != DeviceType::OrvikZarn && type != DeviceType::OrvikSaltor1500) return nullptr;
    const int enhanced = type == DeviceType::OrvikSaltor1500 ? 1 : 0;
    trace.AddCheckpoint(__LINE__, " IsZarn1500=%i", enhanced);
    const CVkDeviceList devices = CVkDBHarnwell::GetInstance()->GetDeviceList();
    trace.AddCheckpoint(__LINE__, " pDeviceList=%p", static_cast<const void*>(&devices));
    trace.AddCheckpoint(__LINE__, " nDevice=%i", static_cast<int>(devices.size()));
    // Saved before the loop and restored at the start of each pass, so the trace of one device
    // does not pile up on that of the devices before it.
    trace.SaveText();
    int index = 0;
    for (const auto& device : devices) {
      trace.RestoreText();
      trace.AddCheckpoint(__LINE__, " @@ device=%i", index++);
      trace.AddCheckpoint(__LINE__, " pDevice=%p", static_cast<void*>(device.get()));
      if (!device || device->GetDeviceType() != DeviceType::OrvikMatrix) continue;
      auto matrix = std::dynamic_pointer_cast<CVkOrvikMatrix>(device);
      if (!matrix) continue;
      trace.AddCheckpoint(__LINE__, " IsEPelto=%i", matrix->IsEnhanced());
      // IsEnhanced is reduced to 0 or 1 before the comparison, so any nonzero value matches a
      // Saltor1500 pair.
      if ((matrix->IsEnhanced() != 0 ? 1 : 0) != enhanced) continue;
      // Both tests run for one matrix before the next is looked at, so list order decides: a MAC
      // match on the first matrix wins over a base address match on the second. The MAC test still
      // finds a matrix whose base address has changed.
      if (platform::EqualsNoCase(matrix->GetIPAddress(), baseIP)) return matrix;
      // An empty address identifies nothing.
      if (!active || mac.empty()) continue;
      CVkDeviceList frames;
      matrix->GetChildren(frames);
      trace.AddCheckpoint(__LINE__, " pPeltoChildList=%p", static_cast<void*>(&frames));
      trace.AddCheckpoint(__LINE__, " nPelto=%i", static_cast<int>(frames.size()));
      int frameIndex = 0;
      for (const auto& child : frames) {
        trace.AddCheckpoint(__LINE__, " ## Pelto=%i", frameIndex++);
        auto frame = std::dynamic_pointer_cast<CVkOrvikHAPelto>(child);
        trace.AddCheckpoint(__LINE__, " pHAPelto=%p", static_cast<void*>(frame.get()));
        // Only the active Pelto's pair is compared; a null at any step leaves zarn null and moves
        // on to the next frame.
        auto pelto = frame ? frame->GetActivePelto() : nullptr;
        trace.AddCheckpoint(__LINE__, " pPelto=%p", static_cast<void*>(pelto.get()));
        auto zarnPair = pelto ? pelto->GetHAZarn() : nullptr;
        trace.AddCheckpoint(__LINE__, " pHAZarn=%p", static_cast<void*>(zarnPair.get()));
        auto zarn = zarnPair ? zarnPair->GetActiveZarn() : nullptr;
        trace.AddCheckpoint(__LINE__, " pZarn=%p", static_cast<void*>(zarn.get()));
        if (!zarn) continue;
        const std::string knownMac = zarn->GetMACAddress();
        trace.AddCheckpoint(__LINE__, " MACAddress=%p", static_cast<const void*>(knownMac.c_str()));
        if (platform::EqualsNoCase(knownMac, mac)) return matrix;
        trace.AddCheckpoint(__LINE__, " ");
      }
    }
    return nullptr;
  VK_CATCH_RETURN_TRACE("CVkOrvikHAZarnUIInterface::GetOrvikMatrixByNodeInfo()", trace, nullptr)
}

std::shared_ptr<CVkOrvikMatrix> CVkOrvikHAZarnUIInterface::GetOrvikByNodeInfo(
    const std::shared_ptr<CVkOrvikHAZarn>& pair) {
  VK_TRY
    return GetOrvikMatrixByNodeInfo(pair);
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::GetOrvikByNodeInfo()", nullptr)
}

std::shared_ptr<CVkOrvikHAPelto> CVkOrvikHAZarnUIInterface::GetPeltoByNodeInfo(
    const std::shared_ptr<CVkOrvikHAZarn>& pair) {
  VK_TRY
    auto controller = pair ? pair->GetActiveOrStandbyZarn() : nullptr;
    if (!controller) return nullptr;
    auto matrix = GetOrvikMatrixByNodeInfo(pair);
    // The argument is the controller's offset, despite the method's name. GetZarnByNodeInfo uses
    // the same offset again to pick the pair inside the frame.
    return matrix ? matrix->GetHAPeltoDevByIP(controller->GetControllerOffset()) : nullptr;
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::GetPeltoByNodeInfo()", nullptr)
}

std::shared_ptr<CVkOrvikHAZarn> CVkOrvikHAZarnUIInterface::GetZarnByNodeInfo(
    const std::shared_ptr<CVkOrvikHAZarn>& pair) {
  VK_TRY
    auto controller = pair ? pair->GetActiveOrStandbyZarn() : nullptr;
    if (!controller) return nullptr;
    auto frame = GetPeltoByNodeInfo(pair);
    return frame ? frame->GetHAZarn(controller->GetControllerOffset()) : nullptr;
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::GetZarnByNodeInfo()", nullptr)
}

CVkP2HADeviceUIInterface::ControllerPtr CVkOrvikHAZarnUIInterface::CreateZarn() {
  return std::make_shared<CVkOrvikZarn>();
}

void CVkOrvikHAZarnUIInterface::MergeZarn(const CVkP2HADeviceUIInterface::ControllerPtr& found,
                                          const CVkP2HADeviceUIInterface::ControllerPtr& known,
                                          const std::shared_ptr<CVkOrvikHAZarn>& pair, bool knownAnswers) {
  // CreateZarn is passed as a function, so the shared merge code can make a controller of this
  // family without knowing its class.
  CVkP2HADeviceUIInterface::MergeController(found, known, pair, &CreateZarn, knownAnswers);
}

void CVkOrvikHAZarnUIInterface::TakeAddresses(const std::shared_ptr<CVkOrvikHAZarn>& known,
                                              const std::shared_ptr<CVkOrvikHAZarn>& found) {
  auto pelto = known->GetPelto();
  auto frame = known->GetHAPelto();
  auto matrix = known->GetOrvikMatrix();
  const std::string subnet = found->GetSubNet();
  const std::string gateway = found->GetGateway();
  // Each level takes its own address from the found pair, while subnet and gateway are the same
  // for all three. The values are read into the array before any device is written.
  const std::pair<CVkDevicePtr, std::string> steps[] = {
      {pelto, found->GetBaseIP()}, {frame, found->GetPeltoBaseIP()}, {matrix, found->GetOrvikBaseIP()}};
  for (const auto& [device, ip] : steps) {
    // A known pair may lack a level above it; the remaining ones are still updated.
    if (!device) continue;
    device->SetIPAddress(ip);
    device->SetSubNet(subnet);
    device->SetGateway(gateway);
    device->SetDiscovered(true);
  }
}

void CVkOrvikHAZarnUIInterface::BuildBranch(const std::shared_ptr<CVkOrvikHAZarn>& pair) {
  const bool saltor = pair->IsSaltor1500();
  // The frame can be known although the pair is not, when it has no pair at this offset. Then only
  // a Pelto is added; otherwise the matrix is searched for too, and created and registered when
  // that fails.
  auto frame = GetPeltoByNodeInfo(pair);
  if (!frame) {
    auto matrix = GetOrvikByNodeInfo(pair);
    if (!matrix) {
      matrix = std::make_shared<CVkOrvikMatrix>();
      // GetOrvikMatrixByNodeInfo compares this flag with the controller type, so without it a
      // later discovery of a Saltor1500 pair would not find its own matrix.
      matrix->SetEnhanced(saltor ? 1 : 0);
      matrix->SetIPAddress(pair->GetOrvikBaseIP());
      CVkDBHarnwell::GetInstance()->AppendDevice(matrix);
    }
    frame = std::make_shared<CVkOrvikHAPelto>();
    frame->SetIPAddress(pair->GetPeltoBaseIP());
    matrix->AddChildDevice(frame);
  }
  std::shared_ptr<CVkOrvikPelto> pelto =
      saltor ? std::make_shared<CVkOrvikEPelto>() : std::make_shared<CVkOrvikPelto>();
  // A Saltor1500 frame gets 24 boards, others 8. The count is set before InitSubBoards, which
  // takes no count of its own.
  frame->SetBoardCount(saltor ? kEPeltoBoards : kPeltoBoards);
  pelto->SetIPAddress(pair->GetBaseIP());
  pelto->SetPositionBits(pair->IsRedundantPelto() ? kRedundantPosition : kPrimaryPosition);
  pelto->AddChildDevice(pair);
  frame->AddChildDevice(pelto);
  // A known frame keeps the board group it already has.
  if (!frame->GetSubBoards()) frame->InitSubBoards();
  for (CVkDevicePtr device : {CVkDevicePtr(pair), CVkDevicePtr(pelto), CVkDevicePtr(frame)})
    device->SetDiscovered(true);
  // The matrix is fetched through the frame because a known frame skips the block above, where the
  // matrix is looked up or created.
  if (auto matrix = frame->GetOrvikMatrix()) matrix->SetDiscovered(true);
}

int CVkOrvikHAZarnUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                                 std::shared_ptr<VkProtocol::CVkProtocol> /*protocol*/) {
  VK_TRY
    auto pair = std::dynamic_pointer_cast<CVkOrvikHAZarn>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!pair || mainFrame == 0) return 0;
    int result = 1;
    CVkDevicePtr conflict;
    std::shared_ptr<CVkOrvikHAZarn> known;
    {
      // This block bounds the lock, so the notices and pair checks below run without it. An
      // exception inside releases it as well, also when it is thrown while the lock is given up
      // for the checks.
      std::unique_lock<CVkDBHarnwell> lock(*CVkDBHarnwell::GetInstance());
      // Looked up before anything is merged or built, so the found addresses are compared with the
      // registry as it stood.
      conflict = CheckZarnIPConflict(pair);
      known = GetZarnByNodeInfo(pair);
      if (known) {
        // These copies keep the four controllers alive while the lock is released.
        auto primary = pair->GetPrimaryController();
        auto redundant = pair->GetRedundantController();
        auto knownPrimary = known->GetPrimaryController();
        auto knownRedundant = known->GetRedundantController();
        // The checks may wait for their time-out: the registry stays free
        // meanwhile. Merges run on one thread, so the audio tree holds still.
        lock.unlock();
        const bool primaryAnswers = Answers(primary, knownPrimary);
        const bool redundantAnswers = Answers(redundant, knownRedundant);
        lock.lock();
        MergeZarn(primary, knownPrimary, known, primaryAnswers);
        MergeZarn(redundant, knownRedundant, known, redundantAnswers);
        // Without an active controller in the found pair, the known pair's branch keeps its
        // addresses and discovery state.
        if (pair->GetActiveController()) {
          known->SetDiscovered(true);
          TakeAddresses(known, pair);
        }
        result = 2;
      } else {
        BuildBranch(pair);
      }
    }
    if (conflict) {
      // The notice names the device that is in the registry: the found pair after a new branch,
      // the known pair after a merge. A conflict also means that no pair check is queued.
      NotifyIPConflict(mainFrame, result == 1 ? CVkDevicePtr(pair) : CVkDevicePtr(known), conflict);
      // Neither kept nor handed to the pair worker: its connections go with it.
      if (result == 2) pair->Disconnect();
    } else if (result == 1) {
      // A new pair has no counterpart, hence the null; a merged one hands the found pair to the
      // known pair's check.
      pair->QueuePairCheck(nullptr);
    } else {
      known->QueuePairCheck(pair);
    }
    return result;
  VK_CATCH_RETURN("CVkOrvikHAZarnUIInterface::AddDeviceIntoList()", 0)
}
