#pragma once
// Big-endian integers on the wire and in files: read and written only here,
// never by casting structs over buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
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

// Reads big-endian values of a received payload at fixed offsets, as if the
// payload were padded with zeros: bytes past those held read as zero.
class PayloadReader {
 public:
  PayloadReader(const uint8_t* data, size_t held) : p_(data), held_(data != nullptr ? held : 0) {}
  uint8_t U8(size_t offset) const { return offset < held_ ? p_[offset] : 0; }
  uint16_t BE16(size_t offset) const { return static_cast<uint16_t>((U8(offset) << 8) | U8(offset + 1)); }
  uint32_t BE32(size_t offset) const { return (uint32_t(BE16(offset)) << 16) | BE16(offset + 2); }

 private:
  const uint8_t* p_;
  size_t held_;
};

// Reads big-endian values from a bounded buffer; reading past the end throws.
class BEReader {
 public:
  BEReader(const uint8_t* data, size_t size) : p_(data), size_(size) {}
  uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  uint16_t U16() {
    Need(2);
    auto v = GetBE16(p_ + pos_);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    Need(4);
    auto v = GetBE32(p_ + pos_);
    pos_ += 4;
    return v;
  }
  void Bytes(void* dst, size_t n) {
    Need(n);
    if (n > 0) std::memcpy(dst, p_ + pos_, n);
    pos_ += n;
  }
  void Skip(size_t n) {
    Need(n);
    pos_ += n;
  }
  size_t Pos() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }

 private:
  void Need(size_t n) const {
    if (n > size_ - pos_) throw std::out_of_range("read past the end of the buffer");
  }
  const uint8_t* p_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace platform
