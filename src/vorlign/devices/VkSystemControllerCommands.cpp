// Router commands of a system controller (take, salvo, locks) and the
// redundancy controls of its pair (pairing, automatic switch-over, power-off).
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

// Number of source slots in a take. It sizes the payload and bounds both loops of TakeSwitch, so
// request.sources must hold at least this many entries.
constexpr int kLevels = 17;
constexpr uint16_t kMaxLoggedSource = 4800;  // sources 1 to 4,799 are named in the log

// Bytes 1 to 4 of a controller record as a dotted quad.
std::string RecordAddress(const P2PairControllerRecord& record) { return platform::net::AddressTextAt(&record[1]); }

// Payload of the lock commands: 16-bit destination, 32-bit owner.
std::array<uint8_t, 6> DestinationOwner(uint16_t destination, uint32_t owner) {
  std::array<uint8_t, 6> p{};
  // Destination in bytes 0 and 1, owner in bytes 2 to 5, both big-endian: destination 5 with owner
  // 0x0A000001 gives 00 05 0A 00 00 01.
  platform::PutBE16(p.data(), destination);
  platform::PutBE32(p.data() + 2, owner);
  return p;
}

}  // namespace

int CVkSystemController::TakeSwitch(const P2TakeRequest& request) {
  // 40 bytes: the request's head in 0 to 3, the destination in 4 and 5, then one 16-bit source per
  // level, from level 1 at byte 6 to level 17 at byte 38.
  uint8_t p[4 + 2 + 2 * kLevels];
  std::memcpy(p, request.head.data(), 4);
  platform::PutBE16(p + 4, request.destination);
  for (int i = 0; i < kLevels; ++i) platform::PutBE16(p + 6 + 2 * i, request.sources[i]);

  std::string lines;
  for (int level = 1; level <= kLevels; ++level) {
    const uint16_t source = request.sources[level - 1];
    // Affects the log text alone: a level skipped here, or below for want of a name, has already
    // been put into the payload with its source.
    if (source < 1 || source >= kMaxLoggedSource) continue;
    const std::string levelName = GetLevelName(static_cast<uint16_t>(level));
    const std::string sourceName = GetSourceName(source);
    if (levelName.empty() || sourceName.empty()) continue;
    lines += "Level Name: " + levelName + " -> Source Name: " + sourceName + "\r\n";
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Take Switch on controller [%s/%s], Destination Name: %s,\r\n%s \n",
                                    GetAlias().c_str(), GetIPAddress().c_str(),
                                    GetDestinationName(request.destination).c_str(), lines.c_str());
  return SendPayload(P2Msg::TakeSwitch, p, sizeof p);
}

// The controller is sent only the salvo's number; salvoName serves the log entry.
int CVkSystemController::TakeSalvo(const P2SalvoRequest& request, const std::string& salvoName) {
  uint8_t p[6];
  std::memcpy(p, request.head.data(), 4);
  platform::PutBE16(p + 4, request.salvo);
  const int sent = SendPayload(P2Msg::TakeSalvo, p, sizeof p);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Take Salvo on controller [%s/%s], Salvo Name: %s\n",
                                    GetAlias().c_str(), GetIPAddress().c_str(), salvoName.c_str());
  return sent;
}

// Differs from UnlockDestination in the message type alone; the payload is the same, so the type
// decides whether the owner locks or releases. The result is that of SendPayload, negative when
// the send failed.
int CVkSystemController::LockDestination(uint16_t destination, uint32_t owner) {
  const auto p = DestinationOwner(destination, owner);
  return SendPayload(P2Msg::LockDest, p.data(), static_cast<uint32_t>(p.size()));
}

int CVkSystemController::UnlockDestination(uint16_t destination, uint32_t owner) {
  const auto p = DestinationOwner(destination, owner);
  return SendPayload(P2Msg::UnlockDest, p.data(), static_cast<uint32_t>(p.size()));
}

// Sends the pairing, then drops this controller's present pair from the program if the second MAC
// is its own. Returns -1 when a pointer is null, before anything is logged or sent, otherwise the
// send's result on every path.
int CVkSystemController::PairControllers(const P2PairControllerRecord* first, const P2MacAddress* firstMac,
                                         const P2PairControllerRecord* second, const P2MacAddress* secondMac,
                                         bool autoSwitch) {
  if (first == nullptr || firstMac == nullptr || second == nullptr || secondMac == nullptr) return -1;
  // The pair status record: each controller's record and MAC, then the switch.
  constexpr size_t kRecordSize = sizeof(P2PairControllerRecord), kMacSize = sizeof(P2MacAddress);
  // Keeps the copies below and the switch byte in step: if a record or MAC type changes size, the
  // build stops here instead of the switch landing on the wrong byte.
  static_assert(2 * (kRecordSize + kMacSize) == kAutoSwitchByte);
  uint8_t p[kPairStatusSize];
  std::memcpy(p, first->data(), kRecordSize);
  std::memcpy(p + kRecordSize, firstMac->data(), kMacSize);
  std::memcpy(p + kRecordSize + kMacSize, second->data(), kRecordSize);
  std::memcpy(p + 2 * kRecordSize + kMacSize, secondMac->data(), kMacSize);
  p[kAutoSwitchByte] = autoSwitch ? 1 : 0;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Pair controllers [%s] and [%s], Enable Auto Switch: %d \n",
                                    RecordAddress(*first).c_str(), RecordAddress(*second).c_str(), autoSwitch ? 1 : 0);
  const int sent = SendPayload(P2Msg::PairControllers, p, sizeof p);

  // This controller joins another pair: its present pair goes away.
  P2EntityRecord entity;
  GetEntityRecord(entity);
  // With another controller's MAC in second place, the local pair stays as it is.
  if (std::memcmp(secondMac->data(), entity.data() + kMac, kMacSize) != 0) return sent;
  // This local pointer keeps the pair alive to the end of the function, through its removal from
  // the display and up to the message that carries it.
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  if (!pair) return sent;
  pair->Disconnect();
  auto& ui = DeviceUiCalls();
  ui.RemoveDeviceItem(pair);
  Disconnect();
  // shared_from_this() needs this controller to be owned by a shared_ptr already; otherwise it
  // throws.
  ui.CloseDeviceViews(shared_from_this());
  PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, pair);
  return sent;
}

// Payload is the two 57-byte records back to back, primary first, 114 bytes in all. Unlike pairing
// it carries neither MACs nor a switch byte, and it leaves the local pair untouched.
int CVkSystemController::UnpairControllers(const P2PairControllerRecord& primary,
                                           const P2PairControllerRecord& redundant) {
  uint8_t p[114];
  std::memcpy(p, primary.data(), 57);
  std::memcpy(p + 57, redundant.data(), 57);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Unpair primary controller [%s], and redundant controller [%s] \n",
                                    RecordAddress(primary).c_str(), RecordAddress(redundant).c_str());
  return SendPayload(P2Msg::UnpairControllers, p, sizeof p);
}

// The value goes out as the single payload byte just as given, without being reduced to 0 or 1.
int CVkSystemController::SetAutoSwitchOver(uint8_t enable) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Set auto switch over for controller [%s]\n",
                                    GetIPAddress().c_str());
  return SendPayload(P2Msg::SetAutoSwitchOver, &enable, 1);
}

// Sends the opposite of the switch byte in the pair status: 0 sends 1, any other value sends 0.
// The status is not written here, so a second call before it changes sends the same value again.
int CVkSystemController::ToggleAutoSwitchOver() {
  return SetAutoSwitchOver(GetPairStatus()[kAutoSwitchByte] != 0 ? 0 : 1);
}

// The message type is the whole request, hence the null payload of length 0.
int CVkSystemController::RequestAutoSwitchOver() {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Request auto switch over for controller [%s]\n",
                                    GetIPAddress().c_str());
  return SendPayload(P2Msg::RequestAutoSwitchOver, nullptr, 0);
}

// Sends at once without asking the user, so a caller that wants a confirmation must get it first.
int CVkSystemController::PowerOffController() {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Power off the controller [%s]\n", GetIPAddress().c_str());
  return SendPayload(P2Msg::PowerOffController, nullptr, 0);
}
