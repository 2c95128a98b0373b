#pragma once
// A device template: one Wen device (a card frame, a Bremt box or a control
// panel) that is not on the network, with its type, address, name and the
// card of each slot. The simulated discovery builds a device from it, and in
// demonstration mode its address counts as reachable.
//
// The ping thread reads a template while a dialog edits it: every field is
// guarded by the template's lock and getters return copies.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vorlign/maintenance/VkTemplateSlot.h"

namespace VkTemplate {

class CVkDeviceTemplate {
 public:
  CVkDeviceTemplate() = default;
  virtual ~CVkDeviceTemplate();
  CVkDeviceTemplate(const CVkDeviceTemplate&) = delete;
  CVkDeviceTemplate& operator=(const CVkDeviceTemplate&) = delete;

  // The types that are Bremt boxes and carry a board type.
  static bool HasBoardType(const std::string& type);
  // "RX" for board type "00", "TX" for "01", any other text unchanged.
  static std::string BoardTypeToText(const std::string& boardType);
  // "00" for "RX", "01" for "TX"; empty for anything else.
  static std::string BoardTypeFromText(const std::string& text);

  int32_t GetTotalSlots() const;
  void SetTotalSlots(int32_t count);
  std::string GetID() const;
  void SetID(const std::string& id);
  std::string GetType() const;
  void SetType(const std::string& type);
  std::string GetIP() const;
  void SetIP(const std::string& ip);
  std::string GetName() const;
  void SetName(const std::string& name);
  std::string GetBoardType() const;
  void SetBoardType(const std::string& boardType);

  // The number of slot records.
  int32_t GetSlotCount() const;
  // The slot record at the 0-based index; null outside the list. A slot
  // handed out stays valid after the template lets it go.
  std::shared_ptr<CVkTemplateSlot> GetSlot(int32_t index) const;
  // Appends the record (the template owns it from then on).
  void AddSlot(std::shared_ptr<CVkTemplateSlot> slot);
  // Forgets every slot record.
  void ClearCardInfo();

 private:
  mutable std::mutex lock_;
  int32_t totalSlots_ = 0;
  std::string id_;
  std::string type_;
  std::string ip_;
  std::string name_;
  std::string boardType_;
  std::vector<std::shared_ptr<CVkTemplateSlot>> slots_;
};

}  // namespace VkTemplate
