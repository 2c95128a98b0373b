// The audio board data view over any block: the first byte chooses the
// enhanced layout (bit 0) and use defaults (bit 1), the next byte the board
// type from the boards' codes, the rest is the block (zero-filled to 2,048).
// Every getter and setter runs with the indexes the layout holds.
// Reaches: COrvikBoardData::COrvikBoardData COrvikBoardData::GetSerialNumber COrvikBoardData::GetPeltoFiberLinkStatus
// Reaches: COrvikBoardData::GetEPeltoSFPStatus COrvikBoardData::GetAESInputCarrier COrvikBoardData::GetDelayAmount
// Reaches: COrvikBoardData::GetMuxDemuxTCChannel COrvikBoardData::SetMADISlotCount COrvikBoardData::SetDelayAmount
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "corvane/model/OrvikBoardData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  static constexpr int kTypes[] = {28, 29, 37, 39, 44, 47, 59, 60, 63, 65, 66, 27, 0};
  const int type = kTypes[in.Byte() % std::size(kTypes)];
  std::array<uint8_t, COrvikBoardData::kBlockSize> block{};
  std::memcpy(block.data(), in.Data(), std::min(in.Size(), block.size()));
  COrvikBoardData view(type, block.data(), flags & 1, (flags >> 1) & 1);
  unsigned sink = view.GetBoardType() + view.GetCPLDRevision() + view.GetPRIFPGARevision() +
                  view.GetExpBoardRevision() + view.GetMuxDemuxStartingIO() + view.GetBoardTemp() +
                  view.Get2pt5VStatus() + view.Get24VStatus() + view.GetVIO1Status() + view.GetFanCtlr1PSStatus() +
                  view.GetSyncReference() + view.GetCyclone0Rev() + view.GetCPLDRev() + view.GetPeltoCPLDVersion() +
                  view.GetEPeltoFPAGVersion() + view.GetEPelto1p0Status() + view.GetSerialNumber().size();
  for (int link = 0; link <= 5; ++link) sink += view.GetPeltoFiberLinkStatus(link);
  for (int sfp = -1; sfp <= 4; ++sfp) {
    uint16_t a = 0, b = 0, c = 0, d = 0;
    sink += view.GetEPeltoSFPStatus(sfp, a, b, c, d) + a + b + c + d;
  }
  for (int c = 1; c <= 128; ++c)
    sink += view.GetAESInputCarrier(c) + view.GetMADIInputCDRLockStatus(c) + view.GetInvertPhase(c) +
            view.GetStereoFix(c) + view.GetCoarseGain(c, c & 1) + view.GetDelayOnOff(c) + view.GetDelayChan(c) +
            view.GetAudioGain(c) + view.GetMADISlotCount(c) + view.GetMADIEncMode(c);
  if (view.Is256Channel())
    for (int c = 129; c <= 256; ++c) sink += view.GetDelayOnOff(c) + view.GetDelayChan(c);
  for (int k = 0; k < (view.Is256Channel() ? 256 : 128); ++k) sink += view.GetDelayAmount(k);
  for (int i = 0; i < 32; ++i)
    sink += view.GetMuxDemuxTCChannel(i) + view.IsMuxDemuxTimeCodeEnabled(i) + view.IsEmbGrpMute(i) +
            view.MuxGetEmbGrpNumber(i) + view.DemuxGetEmbGrpNumber(i);
  for (int c = 1; c <= 128; ++c) {
    const uint8_t v = static_cast<uint8_t>(sink + c);
    view.SetInvertPhase(v, c);
    view.SetStereoFix(v, c);
    view.SetCoarseGain(v, c);
    view.SetDelayOnOff(v, c);
    view.SetDelayChan(v, c);
    view.SetAudioGain(v, c);
    view.SetMADISlotCount(v, c);
    view.SetMADIInputConn(v, c);
    view.SetMADIPortFrameRate(v, c);
    view.SetMADIEncMode(v, c);
    view.SetDelayAmount(static_cast<uint16_t>(sink), c - 1);
  }
  view.SetDelayModeValue(static_cast<uint8_t>(sink));
  return sink == 0xFFFFFFFFu ? 1 : 0;
}
