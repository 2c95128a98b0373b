// The commands the frame-controller dialogs send: output video writes split
// by output card, crosspoint takes, SNMP settings, change-over, redundancy,
// matrix-chip port, error counters. Replies come back as notifications.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkMatrixFrame.h"

namespace {

// SetOutputPortData puts this in every port word the call does not address, so a caller cannot
// send 0xFFFFFFFF as a real word: it would look the same as the filler.
constexpr uint32_t kUnchanged = 0xFFFFFFFF;
constexpr uint32_t kMatrixCardActive = 0x1000;
constexpr uint32_t kMatrixCardStandby = 0x2000;

}  // namespace

// --- output video writes ----------------------------------------------------------------------------

void CVkFrameController::SetOutputForceLock(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word) {
  // The last argument picks which of the two words in each port's slot carries the value: 1 is the
  // word at byte 12 + 8 * k, 2 the one at 16 + 8 * k.
  SetOutputPortData(boardClass, first, last, word, 1);
}

void CVkFrameController::SetOutputVideoFlags(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word) {
  SetOutputPortData(boardClass, first, last, word, 2);
}

// Turns a one-based output range into one record per output card. With 16 ports per card, outputs
// 10 to 20 become card 1 from port index 9 up and card 2 up to port index 3, so two records go
// out.
void CVkFrameController::SetOutputPortData(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word,
                                           int portWord) {
  VK_TRY
    const int q = GetPortsPerOutputCard();
    if (q == 0) return;
    if (q > kMaxPortsPerOutputCard) {
      // More port words than a video data record holds.
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING,
                                        "FC[%s]:SetOutputPortData refused: %d ports per output card, at most %d",
                                        GetIPAddress().c_str(), q, static_cast<int>(kMaxPortsPerOutputCard));
      return;
    }
    // Outputs count from 1. The subtraction below is done in int, so a first of 0 would become -1
    // and be taken for an output on a real card.
    if (first == 0 || last < first) return;
    auto frame = GetMatrixFrame();
    if (!frame) return;
    const int firstCard = (first - 1) / q + 1;
    const int firstPort = (first - 1) % q;
    const int lastCard = (last - 1) / q + 1;
    const int lastPort = (last - 1) % q;
    for (int number = firstCard; number <= lastCard; ++number) {
      auto card = frame->GetOutputCard(static_cast<uint16_t>(number));
      // A missing or inactive card is passed over without ending the loop, so the remaining cards
      // in the range still get their records.
      if (!card || !card->IsActive()) continue;
      // Only the second port word depends on this card ability. An unsupported card is reported by
      // InsertAspectAlarm and gets no record.
      if (portWord == 2 && !card->IsAspectChangeSupported()) {
        InsertAspectAlarm(*card);
        continue;
      }
      // A fresh zeroed record for each card keeps bytes 4 and 5, and the slots past the last port,
      // at zero. The check of q against kMaxPortsPerOutputCard keeps the writes below inside it.
      p2_video_data record{};
      uint8_t* p = record.bytes;
      platform::PutBE16(p, static_cast<uint16_t>(number));
      platform::PutBE16(p + 2, boardClass);
      platform::PutBE16(p + 6, static_cast<uint16_t>(q));
      platform::PutBE32(p + 8, 1);
      for (int k = 0; k < q; ++k) {
        // The lower limit applies only on the first card and the upper only on the last. Cards in
        // between are selected whole, and a range within one card is cut at both ends.
        const bool selected = !(number == firstCard && k < firstPort) && !(number == lastCard && k > lastPort);
        platform::PutBE32(p + 12 + 8 * k, selected && portWord == 1 ? word : kUnchanged);
        platform::PutBE32(p + 16 + 8 * k, selected && portWord == 2 ? word : kUnchanged);
      }
      SendPayload(P2Msg::PresentVideoData, record.bytes, sizeof(record.bytes));
    }
  VK_CATCH_VOID("CVkFrameController::SetOutputPortData()")
}

// --- take -------------------------------------------------------------------------------------------------

void CVkFrameController::TakePhysicalSyncSwitch(const std::vector<FcTakeSwitchData>& switches) {
  VK_TRY
    const size_t n = switches.size();
    if (n > 0xFFFF) {
      // The count field holds 16 bits.
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "FC[%s]:TakePhysicalSyncSwitch refused: %d switches",
                                        GetIPAddress().c_str(), static_cast<int>(n));
      return;
    }
    // Six header bytes, then six per switch, so two switches take 18 bytes. An empty list still
    // sends the header with a count of 0.
    std::vector<uint8_t> p(6 + 6 * n, 0);
    p[0] = p[1] = p[2] = p[3] = 0xFF;
    platform::PutBE16(p.data() + 4, static_cast<uint16_t>(n));
    // Read once before the loop, so all switches of one take carry the same strobe even if strobe_
    // changes meanwhile.
    const uint8_t strobe = static_cast<uint8_t>(strobe_.load() & 0xFF);
    std::string lines;
    char line[80];
    for (size_t i = 0; i < n; ++i) {
      const FcTakeSwitchData& s = switches[i];
      uint8_t* e = p.data() + 6 + 6 * i;
      e[0] = strobe;
      // sync2 counts from 0 in the struct and from 1 in the message; the log line shows the
      // message's number.
      e[1] = static_cast<uint8_t>(s.sync2 + 1);
      platform::PutBE16(e + 2, s.output);
      platform::PutBE16(e + 4, s.input);
      std::snprintf(line, sizeof(line), "Input: %d, Output: %d, Sync: %d\r\n", s.input, s.output, s.sync2 + 1);
      lines += line;
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "Command Type: Zarn Take Switch, Device IP: %s, Switch Numbers: %d\r\n%s \n",
                                      GetIPAddress().c_str(), static_cast<int>(n), lines.c_str());
    SendPayload(P2Msg::TakePhysicalSyncSwitch, p.data(), static_cast<uint32_t>(p.size()));
  VK_CATCH_VOID("CVkFrameController::TakePhysicalSyncSwitch()")
}

// --- settings and redundancy ------------------------------------------------------------------------------

void CVkFrameController::SetSNMPData(const P2FrameSnmpBlock& block) {
  VK_TRY
    {
      std::lock_guard<std::recursive_mutex> g(StateLock());
      snmp_ = block;
    }
    SendPayload(P2Msg::SetSnmpData, block.data(), static_cast<uint32_t>(block.size()));
  VK_CATCH_VOID("CVkFrameController::SetSNMPData()")
}

void CVkFrameController::EnableChangeoverMode() {
  uint8_t p[4];
  // Big-endian, so the bytes sent are 80 00 00 00; DisableChangeoverMode sends four zero bytes.
  platform::PutBE32(p, 0x80000000u);
  SendPayload(P2Msg::SetChangeoverMode, p, sizeof(p));
}

void CVkFrameController::DisableChangeoverMode() {
  const uint8_t p[4] = {};
  SendPayload(P2Msg::SetChangeoverMode, p, sizeof(p));
}

void CVkFrameController::RequestBecomeActive() { SendPayload(P2Msg::SetCtlRedundancy, nullptr, 0); }

void CVkFrameController::SendSubentityRedundancy(uint16_t card, uint32_t state) {
  // The fields are packed at offsets 0, 4 and 6. A plain struct of them would normally be padded
  // to 12 bytes, so they are written one by one.
  uint8_t p[10];
  platform::PutBE32(p, FCBoardKind::Matrix);
  platform::PutBE16(p + 4, card);
  platform::PutBE32(p + 6, state);
  SendPayload(P2Msg::SetSubentityRedundancy, p, sizeof(p));
}

void CVkFrameController::SetMatrixCardActive(uint16_t card) { SendSubentityRedundancy(card, kMatrixCardActive); }

void CVkFrameController::SetMatrixCardStandby(uint16_t card) { SendSubentityRedundancy(card, kMatrixCardStandby); }

void CVkFrameController::ForceMatrixChipPort1() {
  uint8_t p[4];
  platform::PutBE32(p, 1);
  SendPayload(P2Msg::ForceMfchipPort, p, sizeof(p));
}

void CVkFrameController::ForceMatrixChipPort2() {
  uint8_t p[4];
  platform::PutBE32(p, 2);
  SendPayload(P2Msg::ForceMfchipPort, p, sizeof(p));
}

void CVkFrameController::ClearBoardErrors(uint16_t boardClass, uint16_t first, uint16_t last) {
  uint8_t p[8];
  // The class takes 32 bits here, against 16 in the video data record.
  platform::PutBE32(p, boardClass);
  platform::PutBE16(p + 4, first);
  platform::PutBE16(p + 6, last);
  SendPayload(P2Msg::ClrBoardErrors, p, sizeof(p));
}
