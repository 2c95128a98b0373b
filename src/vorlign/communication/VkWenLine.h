#pragma once
// The Wen text protocol on the wire: the command lines the program writes,
// the check that keeps a text from carrying command lines of its own, the
// receive ring the TCP transport fills and that is cut into lines, and the
// reading of one reply line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace VkProtocol {

// Marks a value that was not (or not successfully) answered.
inline constexpr char WEN_ERROR_VALUE[] = "$Error_Value";

// A prefix names a slot: at most three characters on the wire.
inline constexpr size_t WEN_PREFIX_MAX = 3;
// Code-page bytes of one command, and of a batch, with the terminating NUL
// (which is not sent).
inline constexpr size_t WEN_COMMAND_BUFFER = 100;
inline constexpr size_t WEN_BATCH_BUFFER = 1028;

// Command lines, UTF-8, each ending with CR LF. An empty prefix gives the
// bare name.
std::string WenAddress(std::string_view prefix, std::string_view name);
std::string WenSetLine(std::string_view prefix, std::string_view name, std::string_view value);
std::string WenGetLine(std::string_view prefix, std::string_view name);
std::string WenNotifyLine(std::string_view address);
std::string WenClearLine(std::string_view address);
inline constexpr char WEN_CLEAR_ALL_LINE[] = "notify clear\r\n";

// False when the text holds CR, LF or NUL: sent inside a command it would
// start a command line of its own on the device. Quotes are allowed.
bool IsWenSafeText(std::string_view text);

// What one reply line says.
enum class WenReplyKind {
  None,               // nothing the program acts on
  Value,              // [get ...] or [set ...]: prefix, name, value
  Error,              // [error ...]: prefix, name
  PingResponse,       // [Ping Response]
  EndFrame,           // "end frame" outside a declaration block
  NoEquals,           // a value reply without "="
  NoTrailingBracket,  // a value reply without "]": name, value hold the raw texts
};

struct WenReply {
  WenReplyKind kind = WenReplyKind::None;
  bool leadingBracket = false;
  // Code-page text as received.
  std::string prefix;
  std::string name;
  std::string value;
};

// Reads one reply line (with or without its line end). A prefix longer than
// three characters is not a slot: the whole address is then taken as the
// name.
void ParseWenReply(std::string_view line, WenReply& reply);

// The 16 KB receive ring of a TCP connection. The transport receives into
// FreeStart() .. FreeStart() + FreeLength(); Commit() adds the bytes it
// delivered; ReadLine() takes the complete lines out. A line that fills the
// whole ring without a line end is dropped, up to and including its end.
class CVkWenLineRing {
 public:
  static constexpr int32_t kCapacity = 16384;

  CVkWenLineRing();
  // Zeroes the storage and empties the ring.
  void Reset();

  // Where the next receive goes: the free stretch behind the write index,
  // up to the line start or the end of the storage, whichever comes first.
  char* FreeStart() { return m_ring + m_nWriteIndex; }
  int32_t FreeLength() const;
  // The transport wrote this many bytes at FreeStart(); more than
  // FreeLength() is cut to it.
  void Commit(int32_t bytes);

  // The next complete line without its LF, NUL-terminated, in a new array of
  // its length + 1; null when no complete line is held. Only LF ends a line.
  std::unique_ptr<char[]> ReadLine(size_t* length = nullptr);
  // True once after a line longer than the ring began to be dropped.
  bool TakeOverflow();

  int32_t LineStart() const { return m_nLineStart; }
  int32_t WriteIndex() const { return m_nWriteIndex; }
  int32_t ScanIndex() const { return m_nScanIndex; }
  // The storage (kCapacity + 1 bytes).
  char* Data() { return m_ring; }

 private:
  char m_ring[kCapacity + 1];
  int32_t m_nLineStart = 0;
  int32_t m_nWriteIndex = 0;
  int32_t m_nScanIndex = 0;
  // Bytes from the line start to the write index, and of them those already
  // tested for LF (the ring may be full, so the indices alone cannot tell).
  int32_t m_nHeld = 0;
  int32_t m_nScanned = 0;
  bool m_bDropping = false;
  bool m_bOverflow = false;
};

}  // namespace VkProtocol
