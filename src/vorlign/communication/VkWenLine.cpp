/*
 * Builds the command lines of the Wen text protocol, reads single reply lines into a WenReply and
 * cuts received bytes into lines. A receiver writes at FreeStart(), reports the count with
 * Commit() and then calls ReadLine() until it gives null; ParseWenReply() takes one such line and
 * picks the value or the error reader by its first word. The ring keeps its scan position between
 * calls and takes no lock, so callers must keep receiving and reading from overlapping.
 */
#include "vorlign/communication/VkWenLine.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace VkProtocol {

namespace {

bool StartsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

using platform::Trim;

// [get prefix.name = value] and [set ...]; text starts behind "get ".
void ParseValueReply(std::string_view text, WenReply& reply) {
  const size_t eq = text.find('=');
  const size_t dot = text.find('.');
  size_t nameStart = 0;
  if (dot != std::string_view::npos && (eq == std::string_view::npos || dot < eq) && dot <= WEN_PREFIX_MAX) {
    reply.prefix.assign(text.substr(0, dot));
    nameStart = dot + 1;
  }
  if (eq == std::string_view::npos) {
    reply.kind = WenReplyKind::NoEquals;
    return;
  }
  size_t nameEnd = eq;
  const size_t blank = text.find(' ', nameStart);
  if (blank != std::string_view::npos && blank < eq) nameEnd = blank;
  reply.name.assign(text.substr(nameStart, nameEnd > nameStart ? nameEnd - nameStart : 0));

  size_t v = eq + 1;
  while (v < text.size() && text[v] == ' ') ++v;
  const size_t close = text.find(']', v);
  if (close == std::string_view::npos) {
    reply.kind = WenReplyKind::NoTrailingBracket;
    reply.value.assign(text.substr(v));
    return;
  }
  std::string_view value = text.substr(v, close - v);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  reply.value.reserve(value.size());
  // Trailing blanks went before the quotes do, so blanks just inside a closing quote stay part of
  // the value.
  for (char c : value)
    if (c != '"') reply.value.push_back(c);
  reply.kind = WenReplyKind::Value;
}

// [error prefix.name ...]; text starts at the blank behind "error". Whatever
// follows "=" is not looked at.
void ParseErrorReply(std::string_view text, WenReply& reply) {
  const size_t eq = text.find('=');
  const std::string_view address = eq == std::string_view::npos ? text : text.substr(0, eq);
  const size_t dot = address.find('.');
  if (dot != std::string_view::npos) {
    // Trimming drops the blank behind "error" before the length is tested, so it does not count
    // towards the prefix: " 12.gain=5]" gives prefix "12" and name "gain".
    const std::string_view prefix = Trim(address.substr(0, dot));
    if (prefix.size() <= WEN_PREFIX_MAX) {
      reply.prefix.assign(prefix);
      reply.name.assign(Trim(address.substr(dot + 1)));
      reply.kind = WenReplyKind::Error;
      return;
    }
  }
  reply.name.assign(Trim(address.empty() ? address : address.substr(1)));
  reply.kind = WenReplyKind::Error;
}

}  // namespace

std::string WenAddress(std::string_view prefix, std::string_view name) {
  std::string address;
  address.reserve(prefix.size() + 1 + name.size());
  if (!prefix.empty()) {
    address.append(prefix);
    address.push_back('.');
  }
  address.append(name);
  return address;
}

std::string WenSetLine(std::string_view prefix, std::string_view name, std::string_view value) {
  std::string line = "set ";
  line += WenAddress(prefix, name);
  line += " = ";
  line += value;
  line += "\r\n";
  return line;
}

std::string WenGetLine(std::string_view prefix, std::string_view name) {
  return "get " + WenAddress(prefix, name) + "\r\n";
}

std::string WenNotifyLine(std::string_view address) {
  std::string line = "notify ";
  line += address;
  line += "\r\n";
  return line;
}

std::string WenClearLine(std::string_view address) {
  std::string line = "notify ";
  line += address;
  line += "=clear\r\n";
  return line;
}

bool IsWenSafeText(std::string_view text) {
  // The explicit length 3 makes NUL one of the characters searched for; a plain C string would end
  // in front of it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void ParseWenReply(std::string_view line, WenReply& reply) {
  reply.kind = WenReplyKind::None;
  reply.prefix.clear();
  reply.name.clear();
  reply.value.clear();
  reply.leadingBracket = !line.empty() && line.front() == '[';
  // substr(1) below throws on an empty line.
  if (line.empty()) return;
  const std::string_view behind = line.substr(1);
  if (reply.leadingBracket && (StartsWith(behind, "get ") || StartsWith(behind, "set "))) {
    ParseValueReply(line.substr(5), reply);
  } else if (StartsWith(behind, "error ")) {
    ParseErrorReply(line.substr(6), reply);
  } else if (StartsWith(behind, "end fr")) {
    reply.kind = WenReplyKind::EndFrame;
  } else if (StartsWith(behind, "Ping Response")) {
    reply.kind = WenReplyKind::PingResponse;
  }
}

// ---------------------------------------------------------------------------
// Receive ring

CVkWenLineRing::CVkWenLineRing() { Reset(); }

void CVkWenLineRing::Reset() {
  std::memset(m_ring, 0, sizeof(m_ring));
  m_nLineStart = m_nWriteIndex = m_nScanIndex = 0;
  m_nHeld = m_nScanned = 0;
  m_bDropping = false;
  m_bOverflow = false;
}

int32_t CVkWenLineRing::FreeLength() const {
  if (m_nHeld >= kCapacity) return 0;
  // The held bytes wrap past the end of the storage, so the free stretch lies between them: line
  // start 16000 and write index 100 leave 15900. A full ring has both indices equal, as an empty
  // one does, which is why m_nHeld is tested first.
  if (m_nHeld > 0 && m_nLineStart > m_nWriteIndex) return m_nLineStart - m_nWriteIndex;
  return kCapacity - m_nWriteIndex;
}

void CVkWenLineRing::Commit(int32_t bytes) {
  bytes = std::clamp(bytes, 0, FreeLength());
  // FreeLength() never reaches past the end of the storage, so the index lands on kCapacity at
  // most and then wraps to 0.
  m_nWriteIndex = (m_nWriteIndex + bytes) % kCapacity;
  m_nHeld += bytes;
}

std::unique_ptr<char[]> CVkWenLineRing::ReadLine(size_t* length) {
  for (;;) {
    // Resumes where the last call stopped, so bytes of an unfinished line are tested for LF once
    // only.
    while (m_nScanned < m_nHeld && m_ring[m_nScanIndex] != '\n') {
      m_nScanIndex = (m_nScanIndex + 1) % kCapacity;
      ++m_nScanned;
    }
    if (m_nScanned == m_nHeld) {
      if (m_nHeld == kCapacity) {
        // A line as long as the ring: the next receive would overwrite its
        // beginning. Drop what is held and the rest up to its end.
        m_nLineStart = m_nScanIndex = m_nWriteIndex;
        m_nHeld = m_nScanned = 0;
        m_bDropping = true;
        m_bOverflow = true;
      }
      return nullptr;
    }

    const int32_t start = m_nLineStart;
    const int32_t n = m_nScanned;
    std::unique_ptr<char[]> line;
    if (!m_bDropping) {
      // Allocated before anything moves, so a failure leaves the ring as it was.
      line = std::make_unique<char[]>(static_cast<size_t>(n) + 1);
      // A line may wrap: with start 16380 and n 10, 4 bytes come from the end of the storage and 6
      // from its beginning. For an unwrapped line the second copy has length 0.
      const int32_t first = std::min(n, kCapacity - start);
      std::memcpy(line.get(), m_ring + start, static_cast<size_t>(first));
      std::memcpy(line.get() + first, m_ring, static_cast<size_t>(n - first));
      line[static_cast<size_t>(n)] = '\0';
    }
    m_ring[m_nScanIndex] = '\0';
    m_nScanIndex = (m_nScanIndex + 1) % kCapacity;
    m_nLineStart = m_nScanIndex;
    // The LF is consumed along with the n bytes before it; a CR in front of it stays in the
    // returned line.
    m_nHeld -= n + 1;
    m_nScanned = 0;
    // This LF ended the overlong line, whose tail is now discarded; the loop goes on to look for a
    // whole line behind it.
    if (m_bDropping) {
      m_bDropping = false;
      continue;
    }
    if (length != nullptr) *length = static_cast<size_t>(n);
    return line;
  }
}

bool CVkWenLineRing::TakeOverflow() {
  const bool overflow = m_bOverflow;
  m_bOverflow = false;
  return overflow;
}

}  // namespace VkProtocol
