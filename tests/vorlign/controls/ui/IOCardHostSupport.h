#pragma once
// A frame with a normal and a fiber input card and a fiber output card for
// the input and output card host tests, records written byte by byte from
// the card layouts: status word at record offset 36 (board type in bits
// 0-3, rails V1-V4 good in bits 4-7), info word (temperature in the low
// byte, revision above it), and on fiber cards one 7-word SFP entry per
// module (vendor code, temperature in 1/256 degree, voltage in 100 uV,
// power and status of channel 1, power and status of channel 2) from word 2
// (inputs, offset 40) or word 10 (outputs, offset 56) of the card data. An
// example vendor table is installed for the pages.
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "FrameHostSupport.h"
#include "vorlign/controls/FCSfpDisplay.h"
#include "vorlign/core/VkSFPVenderManager.h"

namespace iohost {

using fchost::Card;
using fchost::FrameScript;
using fchost::PeerBytes;

struct SfpModule {
  uint16_t vendor, temperature, voltage, power1, status1, power2, status2;
};

inline void PutModules(Card& c, size_t first, const std::vector<SfpModule>& modules) {
  for (size_t m = 0; m < modules.size(); ++m) {
    const SfpModule& s = modules[m];
    const uint16_t words[7] = {s.vendor, s.temperature, s.voltage, s.power1, s.status1, s.power2, s.status2};
    for (size_t w = 0; w < 7; ++w) c.words.push_back({first + 14 * m + 2 * w, words[w]});
  }
}

// Modules of the fiber input card (board 2), in the vendor table's terms.
inline const std::vector<SfpModule> kInputModules = {
    {0x1A2B, 0x2800, 33000, 5000, 0x0000, 0, 0x0200},       // 40 C, -3.01 dBm (yellow), dark (red)
    {0x5E6F, 0x1E00, 31000, 20000, 0x0000, 20000, 0x0000},  // Fiber "false"; 30 C, voltage low, power high
    {0xFFFF, 0x1E00, 33000, 5000, 0x0000, 5000, 0x0000},    // no module
    {0x7A80, 0x1900, 33000, 5000, 0x0000, 5000, 0x0000},    // Fiber "Electrical"
    {0x1234, 0x2000, 33000, 8000, 0x0000, 8000, 0x0000},    // not in the table
    {0x1A2B, 0x0000, 33000, 5000, 0x0000, 5000, 0x0000},    // reads 0 degrees
    {0xD256, 0x1E00, 33000, 5000, 0x0000, 5000, 0x0000},    // no vendor data
    {0xFFFF, 0x0000, 0, 0, 0x0200, 0, 0x0200},
};

// Modules of the fiber output card (board 3).
inline const std::vector<SfpModule> kOutputModules = {
    {0x3C4D, 0x2400, 33000, 10000, 0, 3000, 0},   // 36 C, 0.00 dBm and -5.23 dBm
    {0x3C4D, 0x0000, 33000, 10000, 0, 10000, 0},  // reads 0 degrees
    {0x1234, 0x2000, 33000, 10000, 0, 10000, 0},  // not in the table
    {0xFFFF, 0, 0, 0, 0, 0, 0},
    {0xFFFF, 0, 0, 0, 0, 0, 0},
    {0xFFFF, 0, 0, 0, 0, 0, 0},
    {0xFFFF, 0, 0, 0, 0, 0, 0},
    {0xFFFF, 0, 0, 0, 0, 0, 0},
};

inline Card FiberInput(uint32_t flags = 0x40000000) {
  Card in;
  in.kind = 1, in.board = 2, in.inputOffset = 16, in.inputCount = 16, in.model = 140, in.flags = flags;
  in.words = {{36, 0x00F2}, {38, 0x0C2D}};  // "3G Fiber", rails good; 45 C, revision 12
  PutModules(in, 40, kInputModules);
  return in;
}

inline Card FiberOutput() {
  Card out;
  out.kind = 2, out.board = 3, out.outputOffset = 32, out.outputCount = 16, out.model = 156;
  out.words = {{36, 0x0072}, {54, 0x0326}};  // "3G Fiber", V1-V3 good, V4 not; 38 C, revision 3
  PutModules(out, 56, kOutputModules);
  return out;
}

inline FrameScript IOCardScript(const std::string& serial) {
  FrameScript s = fchost::HostFrameScript(serial);
  // Temperature high 35 C; voltage 3.15 V to 3.40 V; receive power 0.1 to
  // 1.5 mW; transmit power 0.2 to 2.0 mW.
  const uint16_t thresholds[7] = {0x2300, 34000, 31500, 1000, 15000, 2000, 20000};
  std::copy(std::begin(thresholds), std::end(thresholds), s.own.sfpThresholds);
  s.cards[1][1] = fctest::CardRecord(FiberInput());
  s.cards[2][2] = fctest::CardRecord(FiberOutput());
  return s;
}

inline const char* kVenderXml = R"(<?xml version="1.0"?>
<VenderList>
  <Vender crc="1A2B" name="Ostrel Optics" partnumber="OS-3G-LR10" rx="true" Fiber="TRUE"
          Range12Level="-20" Range23Level="-7" Range1Color="Red" Range2Color="Green" Range3Color="Yellow"/>
  <Vender crc="3C4D" name="Ostrel Optics" partnumber="OS-3G-TX" rx="false" Fiber="true"
          Range12Level="-4" Range23Level="-1" Range1Color="Yellow" Range2Color="Green" Range3Color="Red"/>
  <Vender crc="5E6F" name="Parlin Photonics" partnumber="PP-12G-TX" rx="false" Fiber="false"/>
  <Vender crc="7A80" name="Parlin Photonics" partnumber="PP-HDMI-RX" rx="true" Fiber="Electrical"/>
</VenderList>
)";

// A vendor table (the one above unless given), installed for the pages
// while it lives.
struct VenderTable {
  QTemporaryDir dir;
  std::unique_ptr<CVkSFPVenderManager> table;
  explicit VenderTable(const char* xml = kVenderXml) {
    const std::string path = dir.filePath("SFPVender.xml").toStdString();
    std::ofstream(path) << xml;
    table = std::make_unique<CVkSFPVenderManager>(path);
    VkControl::SetFcSfpVenders(table.get());
  }
  ~VenderTable() { VkControl::SetFcSfpVenders(nullptr); }
};

struct IOFrame : fchost::HostFrame {
  VenderTable venders;
  IOFrame() : HostFrame(IOCardScript("FC-P"), IOCardScript("FC-R")) {}
};

}  // namespace iohost
