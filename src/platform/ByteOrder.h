#pragma once
// Big-endian integers on the wire and in files: read and written only here,
// never by casting structs over buffers.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>  // kept for the files that took it from here
#include <string>
#include <vector>

namespace platform {

inline uint16_t GetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint64_t GetBE64(const uint8_t* p) { return (uint64_t(GetBE32(p)) << 32) | GetBE32(p + 4); }
inline void PutBE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
inline void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void PutBE64(uint8_t* p, uint64_t v) {
  PutBE32(p, uint32_t(v >> 32));
  PutBE32(p + 4, uint32_t(v));
}

inline uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Appends big-endian values to a growing byte vector.
class BEWriter {
 public:
  explicit BEWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    uint8_t b[2];
    PutBE16(b, v);
    out_.insert(out_.end(), b, b + 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    PutBE32(b, v);
    out_.insert(out_.end(), b, b + 4);
  }
  void Bytes(const void* p, size_t n) {
    if (n == 0) return;
    auto* c = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), c, c + n);
  }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  size_t Size() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
};

// The one reader of received payloads and stored device records: big-endian
// values at fixed offsets, never a byte outside the buffer.
//
// The rule for a short payload: it reads as the zeroed record of the size the
// reader expects, holding as much of the payload as arrived, so bytes past
// the end read as zero (devices' records are copied into zeroed records). A
// handler that cannot act on part of a record asks Holds() first, and logs
// and drops the message when it is short.
class PayloadReader {
 public:
  PayloadReader(const uint8_t* data, size_t held) : p_(data), held_(data != nullptr ? held : 0) {}
  template <size_t N>
  explicit PayloadReader(const uint8_t (&record)[N]) : PayloadReader(record, N) {}
  template <size_t N>
  explicit PayloadReader(const std::array<uint8_t, N>& record) : PayloadReader(record.data(), N) {}
  explicit PayloadReader(const std::vector<uint8_t>& record) : PayloadReader(record.data(), record.size()) {}

  size_t Held() const { return held_; }
  // Whether the n bytes from offset all arrived.
  bool Holds(size_t offset, size_t n) const { return offset <= held_ && n <= held_ - offset; }

  uint8_t U8(size_t offset) const { return offset < held_ ? p_[offset] : 0; }
  uint16_t BE16(size_t offset) const {
    return offset < held_ ? static_cast<uint16_t>((p_[offset] << 8) | U8(offset + 1)) : 0;
  }
  uint32_t BE32(size_t offset) const { return offset < held_ ? (uint32_t(BE16(offset)) << 16) | BE16(offset + 2) : 0; }
  uint64_t BE64(size_t offset) const { return offset < held_ ? (uint64_t(BE32(offset)) << 32) | BE32(offset + 4) : 0; }
  // The few fields a device sends in its own (little-endian) order.
  uint16_t LE16(size_t offset) const {
    return offset < held_ ? static_cast<uint16_t>(p_[offset] | (U8(offset + 1) << 8)) : 0;
  }
  uint32_t LE32(size_t offset) const { return offset < held_ ? LE16(offset) | (uint32_t(LE16(offset + 2)) << 16) : 0; }

  // Copies n bytes from offset into dst; what did not arrive is zero.
  void Copy(size_t offset, void* dst, size_t n) const {
    auto* out = static_cast<uint8_t*>(dst);
    const size_t have = offset < held_ ? std::min(n, held_ - offset) : 0;
    if (have > 0) std::memcpy(out, p_ + offset, have);
    if (n > have) std::memset(out + have, 0, n - have);
  }
  // The zeroed record of the given size from offset on.
  std::vector<uint8_t> Record(size_t size, size_t offset = 0) const {
    std::vector<uint8_t> record(size);
    Copy(offset, record.data(), size);
    return record;
  }
  template <size_t N>
  std::array<uint8_t, N> Array(size_t offset = 0) const {
    std::array<uint8_t, N> record;
    Copy(offset, record.data(), N);
    return record;
  }
  // The payload from offset on (empty past the end).
  PayloadReader From(size_t offset) const {
    return offset < held_ ? PayloadReader(p_ + offset, held_ - offset) : PayloadReader(nullptr, 0);
  }

 private:
  const uint8_t* p_;
  size_t held_;
};

}  // namespace platform
