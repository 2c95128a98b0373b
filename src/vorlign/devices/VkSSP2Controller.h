#pragma once
// The P2 controller of a board of the small-scale chassis: a P2 controller
// with a more tolerant heartbeat (four silent checks) and an entity record of
// its own, on which its identity and status-word operations work. The
// common record of the base is left as it is.
#include "vorlign/devices/VkP2Controller.h"

class CVkSSP2Controller : public CVkP2Controller {
 public:
  static constexpr int kMissLimit = 4;

  CVkSSP2Controller();
  ~CVkSSP2Controller() override;

  std::string GetSerialNumber() const override;
  int GetP2EntityType() const override;
  int GetP2EntitySubtype() const override;
  void AddStatusBits(uint32_t bits) override;
  uint32_t GetStatusWord() const override;
  void SetStatusWord(uint32_t word) override;
  int GetEntityField50() const override;
  int GetEntityField54() const override;
  uint16_t GetEntityField58() const override;

  // Copies the record into the own one; the MAC text from bytes 40-45 and
  // the GUID text from the serial number.
  void SetEntityRecord(const P2EntityRecord& record);
  void GetEntityRecord(P2EntityRecord& record) const;

 private:
  uint32_t OwnBE32(size_t offset) const;

  P2EntityRecord own_{};  // network byte order; guarded by the state lock
};
