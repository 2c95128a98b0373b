#pragma once
// CRC-32, table-driven, for the standard reflected polynomial 0xEDB88320
// (the CRC-32 of ISO-HDLC and zlib) or any other reflected polynomial.
// ClsCrc32 serves the firmware image reader and the configuration transfer,
// CKovaCrc32 the firmware download dialog; both compute the same way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class ClsCrc32 {
 public:
  static constexpr uint32_t kDefaultPolynomial = 0xEDB88320u;
  using Table = std::array<uint32_t, 256>;

  ClsCrc32();
  explicit ClsCrc32(uint32_t polynomial);
  virtual ~ClsCrc32();
  ClsCrc32(const ClsCrc32&) = delete;
  ClsCrc32& operator=(const ClsCrc32&) = delete;

  // Resets the register and selects (or builds) the table of the polynomial.
  void BuildTable(uint32_t polynomial);
  // CRC of one buffer; 0 for a null buffer.
  uint32_t Calculate(const void* buffer, size_t length);
  // Continues the running CRC over the next piece; 0 for a null buffer.
  uint32_t Update(const void* buffer, size_t length);

  // The fixed table of 0xEDB88320.
  static const Table& StandardTable();
  // Whether this object built a table of its own (for another polynomial).
  bool HasOwnTable() const { return ownTable_ != nullptr; }

 protected:
  void ResetRegister() { register_ = 0xFFFFFFFFu; }

 private:
  void Run(const uint8_t* p, size_t length);

  std::unique_ptr<Table> ownTable_;
  const Table* table_ = nullptr;
  uint32_t register_ = 0xFFFFFFFFu;
};

class CKovaCrc32 : public ClsCrc32 {
 public:
  using ClsCrc32::ClsCrc32;
  CKovaCrc32() = default;
  // Sets the running register back to its start value.
  void Reset() { ResetRegister(); }
};
