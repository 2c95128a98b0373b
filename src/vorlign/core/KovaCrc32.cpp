/*
 * Computes reflected CRC-32 values through a 256-entry table chosen by polynomial. The register
 * holds the uninverted running value between calls, and results are its complement, so Update can
 * continue after either Update or Calculate.
 */
#include "vorlign/core/KovaCrc32.h"

#include <zlib.h>

namespace {

constexpr ClsCrc32::Table MakeTable(uint32_t polynomial) {
  ClsCrc32::Table t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight shifts, one per bit of the index: 128 reaches 1 after seven, and the eighth makes
    // entry 128 the polynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ polynomial : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr ClsCrc32::Table kStandardTable = MakeTable(ClsCrc32::kDefaultPolynomial);
static_assert(kStandardTable[1] == 0x77073096u && kStandardTable[255] == 0x2D02EF8Du);

}  // namespace

const ClsCrc32::Table& ClsCrc32::StandardTable() { return kStandardTable; }

ClsCrc32::ClsCrc32() : ClsCrc32(kDefaultPolynomial) {}

ClsCrc32::ClsCrc32(uint32_t polynomial) { BuildTable(polynomial); }

ClsCrc32::~ClsCrc32() = default;

void ClsCrc32::BuildTable(uint32_t polynomial) {
  register_ = 0xFFFFFFFFu;
  if (polynomial == kDefaultPolynomial) {
    table_ = &kStandardTable;
    return;
  }
  // The object's table is allocated once and refilled for each further non-default polynomial.
  if (!ownTable_) ownTable_ = std::make_unique<Table>();
  *ownTable_ = MakeTable(polynomial);
  table_ = ownTable_.get();
}

void ClsCrc32::Run(const uint8_t* p, size_t length) {
  if (table_ == &kStandardTable) {
    // zlib computes the same CRC many times faster; its running form takes the
    // finished value, which is the inverted register.
    register_ = ~static_cast<uint32_t>(crc32_z(~register_, p, length));
    return;
  }
  const Table& t = *table_;
  uint32_t r = register_;
  for (size_t i = 0; i < length; ++i) r = t[(r ^ p[i]) & 0xFFu] ^ (r >> 8);
  register_ = r;
}

uint32_t ClsCrc32::Calculate(const void* buffer, size_t length) {
  if (buffer == nullptr) return 0;
  // Starting over discards any running CRC; a null buffer returns earlier and leaves the register
  // alone. Zero length gives 0, the complement of 0xFFFFFFFF.
  register_ = 0xFFFFFFFFu;
  Run(static_cast<const uint8_t*>(buffer), length);
  return ~register_;
}

uint32_t ClsCrc32::Update(const void* buffer, size_t length) {
  if (buffer == nullptr) return 0;
  Run(static_cast<const uint8_t*>(buffer), length);
  return ~register_;
}
