/*
 * Keeps a private entity record in network byte order and answers identity and status queries by
 * decoding fields from it on demand. Writers and readers share the state lock, which is recursive,
 * so a method holding it may call another that takes it. Loading a record also refreshes the MAC
 * and GUID texts derived from it.
 */
#include "vorlign/devices/VkSSP2Controller.h"

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vorlign/devices/P2SerialText.h"
#include "vorlign/core/VkException.h"

CVkSSP2Controller::CVkSSP2Controller() { SetMissLimit(kMissLimit); }

CVkSSP2Controller::~CVkSSP2Controller() = default;

uint32_t CVkSSP2Controller::OwnBE32(size_t offset) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return platform::PayloadReader(own_).BE32(offset);
}

std::string CVkSSP2Controller::GetSerialNumber() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return P2SerialText(own_.data() + kSerial, kSerialWidth);
}

int CVkSSP2Controller::GetP2EntityType() const { return static_cast<int>(OwnBE32(kEntityType)); }
int CVkSSP2Controller::GetP2EntitySubtype() const { return static_cast<int>(OwnBE32(kEntitySubtype)); }
uint32_t CVkSSP2Controller::GetStatusWord() const { return OwnBE32(kStatus); }
int CVkSSP2Controller::GetEntityField50() const { return static_cast<int>(OwnBE32(kProtocols)); }
int CVkSSP2Controller::GetEntityField54() const { return static_cast<int>(OwnBE32(kMaxMessageLength)); }

uint16_t CVkSSP2Controller::GetEntityField58() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return platform::PayloadReader(own_).BE16(kSubEntityCount);
}

void CVkSSP2Controller::SetStatusWord(uint32_t word) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  platform::PutBE32(own_.data() + kStatus, word);
}

// Read and write happen under one lock, so bits added by two threads are both kept. Bits are only
// set here: 0x01 with 0x04 added gives 0x05.
void CVkSSP2Controller::AddStatusBits(uint32_t bits) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  platform::PutBE32(own_.data() + kStatus, platform::PayloadReader(own_).BE32(kStatus) | bits);
}

void CVkSSP2Controller::SetEntityRecord(const P2EntityRecord& record) {
  VK_TRY
    {
      std::lock_guard<std::recursive_mutex> g(StateLock());
      own_ = record;
    }
    // These texts follow the copy because GetSerialNumber() reads own_; earlier it would still
    // give the previous record's serial.
    SetMACAddress(MacText(record.data() + kMac));
    SetGUID(GetSerialNumber());
  VK_CATCH_VOID("CVkSSP2Controller::SetEntityRecord()")
}

void CVkSSP2Controller::GetEntityRecord(P2EntityRecord& record) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  record = own_;
}
