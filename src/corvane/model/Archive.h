#pragma once
// The byte stream of configuration files and bulk transfers, in place of the
// archive of the Windows class library: one direction per archive (storing or
// loading), over a file or over memory, every integer big-endian.
//
// Loading past the end of the stream throws ArchiveException (endOfFile),
// except Read(), which returns a short count. A storing file archive writes a
// temporary file beside the target and renames it over the target only in
// Close(), so a failed or abandoned store never leaves half a file.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

namespace corvane {

class ArchiveException : public std::runtime_error {
 public:
  enum Cause { endOfFile, readFault, writeFault, wrongDirection };
  ArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

class Archive {
 public:
  enum Mode { store, load };
  static constexpr size_t kDefaultBufferSize = 4096;

  // Storing into memory: the bytes are appended to out (complete after Flush
  // or Close, or when the archive is destroyed).
  explicit Archive(std::vector<uint8_t>& out, size_t bufferSize = kDefaultBufferSize);
  // Loading from memory; the bytes must outlive the archive.
  explicit Archive(std::span<const uint8_t> in);
  Archive(const uint8_t* data, size_t size) : Archive(std::span<const uint8_t>(data, size)) {}
  // Over a file. IsOpen() tells whether it could be opened (created).
  Archive(const std::filesystem::path& path, Mode mode, size_t bufferSize = kDefaultBufferSize);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsOpen() const { return open_; }
  bool IsStoring() const { return mode_ == store; }
  bool IsLoading() const { return mode_ == load; }
  // Bytes written or read so far.
  uint64_t Position() const;

  // Writes out what is buffered. Throws writeFault.
  void Flush();
  // Flushes and, for a storing file, puts the file in place. Throws writeFault;
  // the target is then untouched.
  void Close();

  // The single-field accessors are forced inline: a load or store makes
  // hundreds of thousands of these calls.

  // --- storing ---
  [[gnu::always_inline]] void Write(const void* data, size_t size) {
    if (mode_ == store && size <= size_t(wend_ - wcur_)) {
      std::memcpy(wcur_, data, size);
      wcur_ += size;
    } else {
      WriteSlow(static_cast<const uint8_t*>(data), size);
    }
  }
  void WriteZeros(size_t size);
  [[gnu::always_inline]] void WriteU8(uint8_t v) { Write(&v, 1); }
  [[gnu::always_inline]] void WriteU16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    Write(b, 2);
  }
  [[gnu::always_inline]] void WriteU32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    Write(b, 4);
  }

  // --- loading ---
  // Reads up to size bytes and returns how many arrived (short at the end).
  size_t Read(void* data, size_t size);
  // Reads exactly size bytes; throws endOfFile when the stream ends first.
  [[gnu::always_inline]] void ReadExact(void* data, size_t size) {
    if (mode_ == load && size != 0 && size <= size_t(rend_ - rcur_)) {
      std::memcpy(data, rcur_, size);
      rcur_ += size;
    } else {
      ReadExactSlow(static_cast<uint8_t*>(data), size);
    }
  }
  void Skip(size_t size);
  [[gnu::always_inline]] uint8_t ReadU8() {
    uint8_t v;
    ReadExact(&v, 1);
    return v;
  }
  [[gnu::always_inline]] uint16_t ReadU16() {
    uint8_t b[2];
    ReadExact(b, 2);
    return uint16_t((b[0] << 8) | b[1]);
  }
  [[gnu::always_inline]] uint32_t ReadU32() {
    uint8_t b[4];
    ReadExact(b, 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  }

  // --- either direction: a host-order field and its big-endian stream form ---
  [[gnu::always_inline]] void XferBytes(void* field, size_t size) {
    if (mode_ == store)
      Write(field, size);
    else
      ReadExact(field, size);
  }
  // A text field of `width` bytes: loading keeps the text up to its first
  // zero byte and clears the rest (see LoadText), in the same pass as the copy.
  [[gnu::always_inline]] void XferText(char* field, size_t width) {
    if (mode_ == load && width <= size_t(rend_ - rcur_)) {
      LoadText(field, reinterpret_cast<const char*>(rcur_), width);
      rcur_ += width;
    } else if (mode_ == load) {
      ReadExact(field, width);
      LoadText(field, field, width);
    } else {
      Write(field, width);
    }
  }
  [[gnu::always_inline]] void Xfer8(void* field) { XferBytes(field, 1); }
  [[gnu::always_inline]] void Xfer16(void* field) {
    uint16_t v;
    if (mode_ == store) {
      std::memcpy(&v, field, 2);
      WriteU16(v);
    } else {
      v = ReadU16();
      std::memcpy(field, &v, 2);
    }
  }
  [[gnu::always_inline]] void Xfer32(void* field) {
    uint32_t v;
    if (mode_ == store) {
      std::memcpy(&v, field, 4);
      WriteU32(v);
    } else {
      v = ReadU32();
      std::memcpy(field, &v, 4);
    }
  }
  void Xfer16Array(void* first, size_t count) { XferWordArray<uint16_t>(first, count); }
  void Xfer32Array(void* first, size_t count) { XferWordArray<uint32_t>(first, count); }

  // A loaded text field of `width` bytes from its stream bytes: the bytes up
  // to the first zero byte (or the whole width), round-tripped through the
  // code page when not plain ASCII, and zeros after them. from may be to.
  [[gnu::always_inline]] static void LoadText(char* to, const char* from, size_t width) {
    constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t high = 0;
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes at a time without a branch: the lowest flagged byte of
      // the zero test is the first zero byte (higher ones may be false
      // alarms); `alive` drops to 0 from there on, so the rest is zeros.
      uint64_t alive = ~uint64_t(0);
      for (; i + 8 <= width; i += 8) {
        uint64_t word;
        std::memcpy(&word, from + i, 8);
        word &= alive;
        const uint64_t zero = (word - kLow) & ~word & kHigh;
        word &= ((zero & (0 - zero)) >> 7) - 1;  // the bytes before the first zero (all without one)
        alive &= uint64_t(0) - uint64_t(zero == 0);
        high |= word;
        std::memcpy(to + i, &word, 8);
      }
      if (alive == 0)
        for (; i < width; ++i) to[i] = 0;
    }
    for (; i < width; ++i) {
      const char c = from[i];
      if (c == '\0') {
        std::memset(to + i, 0, width - i);
        break;
      }
      high |= static_cast<unsigned char>(c);
      to[i] = c;
    }
    if ((high & kHigh) != 0) LoadCodePageText(to, width);
  }

 private:
  // Arrays that fit the current window are swapped in one pass; the rest go
  // field by field across the window's end.
  template <class Word>
  void XferWordArray(void* first, size_t count) {
    auto* p = static_cast<uint8_t*>(first);
    const size_t bytes = sizeof(Word) * count;
    if (mode_ == load && bytes <= size_t(rend_ - rcur_)) {
      SwapCopy<Word>(p, rcur_, count);
      rcur_ += bytes;
    } else if (mode_ == store && bytes <= size_t(wend_ - wcur_)) {
      SwapCopy<Word>(wcur_, p, count);
      wcur_ += bytes;
    } else {
      for (size_t i = 0; i < count; ++i) {
        if constexpr (sizeof(Word) == 2)
          Xfer16(p + 2 * i);
        else
          Xfer32(p + 4 * i);
      }
    }
  }
  // count words from one byte order to the other, several at a time in a
  // 64-bit word; the regions do not overlap.
  template <class Word>
  static void SwapCopy(uint8_t* __restrict to, const uint8_t* __restrict from, size_t count) {
    constexpr size_t kPerWord = 8 / sizeof(Word);
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + kPerWord <= count; i += kPerWord) {
        uint64_t v;
        std::memcpy(&v, from + sizeof(Word) * i, 8);
        if constexpr (sizeof(Word) == 2)
          v = ((v & 0x00FF00FF00FF00FFull) << 8) | ((v >> 8) & 0x00FF00FF00FF00FFull);
        else
          v = std::rotl(__builtin_bswap64(v), 32);
        std::memcpy(to + sizeof(Word) * i, &v, 8);
      }
    }
    for (; i < count; ++i) {
      Word v;
      std::memcpy(&v, from + sizeof(Word) * i, sizeof(Word));
      if constexpr (std::endian::native == std::endian::little) {
        if constexpr (sizeof(Word) == 2)
          v = __builtin_bswap16(v);
        else
          v = __builtin_bswap32(v);
      }
      std::memcpy(to + sizeof(Word) * i, &v, sizeof(Word));
    }
  }

  // A loaded text that is not plain ASCII (zeros after it): what the code
  // page makes of it, cut to the width.
  static void LoadCodePageText(char* field, size_t width);
  void Allocate(size_t size);
  void WriteSlow(const uint8_t* data, size_t size);
  void ReadExactSlow(uint8_t* data, size_t size);
  bool Refill();
  void Discard() noexcept;

  Mode mode_;
  bool open_ = true;
  bool closed_ = false;
  // Storing fills [buffer, wcur); loading consumes [rcur, rend) of a window
  // that starts at rbase.
  uint8_t* wcur_ = nullptr;
  uint8_t* wend_ = nullptr;
  const uint8_t* rbase_ = nullptr;
  const uint8_t* rcur_ = nullptr;
  const uint8_t* rend_ = nullptr;
  // Left uninitialised: a file archive's megabyte would otherwise be cleared
  // at every open, only to be overwritten.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t bufferSize_ = 0;
  uint64_t before_ = 0;  // bytes moved before the current window
  // Backends.
  std::vector<uint8_t>* memOut_ = nullptr;
  const uint8_t* memIn_ = nullptr;
  size_t memInSize_ = 0;
  std::FILE* file_ = nullptr;
  std::filesystem::path target_;
  platform::AtomicFile atomic_;  // the store to a file goes here first
};

}  // namespace corvane
