#pragma once
// A scripted Bremt box for the transfer tests: the box's end of the USB
// bridge's pseudo-terminal or of a TCP peer on 127.0.0.1, and a box that
// echoes console commands, records the packets and answers each from its
// script. A read waits until the program writes, the link closes or (on the
// pseudo-terminal) the test stops it.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WenTestPeer.h"

namespace bremttest {

using Bytes = std::vector<uint8_t>;

inline Bytes Hex(const std::string& text) {
  Bytes out;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The box's end of a link: exact reads and writes, bounded.
class BoxEnd {
 public:
  virtual ~BoxEnd() = default;
  virtual bool Read(uint8_t* out, size_t n) = 0;
  virtual bool Write(const Bytes& bytes) = 0;
};

class PtyEnd : public BoxEnd {
 public:
  explicit PtyEnd(int fd) : fd_(fd) {}
  // Ends the box's reads (the transfer is done with the link). Until then a
  // read waits however long the program takes to write.
  std::atomic<bool> stop{false};
  bool Read(uint8_t* out, size_t n) override {
    size_t got = 0;
    while (got < n) {
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, 20);  // short, so that stop is seen
      if (ready < 0) return false;
      if (ready == 0) {
        if (stop.load()) return false;
        continue;
      }
      const ssize_t r = ::read(fd_, out + got, n - got);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  }
  bool Write(const Bytes& bytes) override {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int fd_;
};

class TcpEnd : public BoxEnd {
 public:
  explicit TcpEnd(vktest::WenTestPeer& peer) : peer_(peer) {}
  bool Read(uint8_t* out, size_t n) override {
    auto got = peer_.ReadExactly(n);
    if (!got) return false;
    std::memcpy(out, got->data(), n);
    return true;
  }
  bool Write(const Bytes& bytes) override { return peer_.Write(std::string(bytes.begin(), bytes.end())); }

 private:
  vktest::WenTestPeer& peer_;
};

// A Bremt box: echoes console commands, records every packet (whole, as on
// the wire) and lone bytes, and answers each packet from its script: a list
// of writes, each whole. Ends after the complete or abort packet.
class ScriptedBox {
 public:
  // Answers by command byte; a missing entry answers nothing.
  std::map<uint8_t, std::vector<Bytes>> answers;
  // Called between two writes of one answer (the test waits there).
  std::function<void()> betweenWrites;

  void Start(BoxEnd& end) {
    thread_ = std::thread([this, &end] { Serve(end); });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  ~ScriptedBox() { Join(); }

  std::vector<Bytes> Packets() {
    std::lock_guard<std::mutex> g(lock_);
    return packets_;
  }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> g(lock_);
    return commands_;
  }
  Bytes LoneBytes() {
    std::lock_guard<std::mutex> g(lock_);
    return lone_;
  }
  // The packets of one command.
  std::vector<Bytes> PacketsOf(uint8_t command) {
    std::vector<Bytes> out;
    for (const Bytes& p : Packets())
      if (p.size() > 4 && p[4] == command) out.push_back(p);
    return out;
  }

 private:
  void Serve(BoxEnd& end) {
    for (;;) {
      uint8_t first = 0;
      if (!end.Read(&first, 1)) return;
      if (first == 0x02) {
        std::string command;
        uint8_t c = 0;
        while (end.Read(&c, 1) && c != '\r') command.push_back(static_cast<char>(c));
        {
          std::lock_guard<std::mutex> g(lock_);
          commands_.push_back(command);
        }
        end.Write(Bytes(command.begin(), command.end()) + Bytes{'\r', '\n'});
        continue;
      }
      if (first != 0x03) {
        std::lock_guard<std::mutex> g(lock_);
        lone_.push_back(first);
        continue;
      }
      uint8_t head[3];
      if (!end.Read(head, 3)) return;
      const size_t n = ((size_t{head[0]} << 8) | head[1]) - 3;
      Bytes packet{0x03, head[0], head[1], head[2]};
      packet.resize(4 + n);
      if (n != 0 && !end.Read(packet.data() + 4, n)) return;
      {
        std::lock_guard<std::mutex> g(lock_);
        packets_.push_back(packet);
      }
      const uint8_t command = n != 0 ? packet[4] : 0;
      auto it = answers.find(command);
      if (it != answers.end()) {
        for (size_t i = 0; i < it->second.size(); ++i) {
          if (i != 0 && betweenWrites) betweenWrites();
          end.Write(it->second[i]);
        }
      }
      if (command == 0x55 || command == 0xAA) return;
    }
  }
  std::thread thread_;
  std::mutex lock_;
  std::vector<Bytes> packets_;
  std::vector<std::string> commands_;
  Bytes lone_;
};

// The usual answers of a box that accepts everything.
inline void AcceptAll(ScriptedBox& box, bool serial, const Bytes& address) {
  box.answers[0x66] = {address};
  box.answers[0x21] = {Hex("00 CC")};
  box.answers[0x24] = {Hex("00 CC")};
  box.answers[0x23] = serial ? std::vector<Bytes>{Hex("00 CC"), Hex("00 00 40")} : std::vector<Bytes>{Hex("00 00 40")};
}

}  // namespace bremttest
