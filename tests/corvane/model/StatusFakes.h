/*
 * Backs the two interfaces through which the model reaches its host and its status device with
 * plain public members, and builds the byte bodies of messages. The overrides return those members
 * by reference, so records a test puts in are the ones the model sees, and what the model changes
 * can be read back without a getter. Bodies grow by chained appends, header first and entries
 * after it, and are handed on as a pointer and a size once complete.
 */
#pragma once
// A pair and a system controller as the configuration model sees them, and
// builders of collection and status bodies.
#include <cstdint>
#include <vector>

#include "corvane/model/ConfigHost.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"

namespace statustest {

class FakeHost : public IConfigControllerHost {
 public:
  virtual ~FakeHost() = default;
  CMapIdToPtr<p2_com_level_data>& ConfigLevelMap() override { return levels; }
  CMapIdToPtr<p2_com_destination_data>& ConfigDestinationMap() override { return destinations; }
  CMapIdToPtr<p2_com_source_data>& ConfigSourceMap() override { return sources; }
  CMapIdToPtr<ComDstStatus>& ConfigDestStatusMap() override { return status; }
  CMapIdToPtr<p2_salvo_group_data>& ConfigSalvoGroupMap() override { return groups; }
  CMapIdToPtr<p2_com_salvo_entry_data>& ConfigSalvoEntryMap() override { return salvoEntries; }
  CMapIdToPtr<p2_com_present_panel_status_data>& ConfigPanelStatusMap() override { return panels; }

  CMapIdToPtr<p2_com_level_data> levels;
  CMapIdToPtr<p2_com_destination_data> destinations;
  CMapIdToPtr<p2_com_source_data> sources;
  CMapIdToPtr<ComDstStatus> status;
  CMapIdToPtr<p2_salvo_group_data> groups;
  CMapIdToPtr<p2_com_salvo_entry_data> salvoEntries;
  CMapIdToPtr<p2_com_present_panel_status_data> panels;
};

class FakeDevice : public IConfigStatusDevice {
 public:
  virtual ~FakeDevice() = default;
  CPendingStatusQueue<p2_com_present_dst_src_status>& PendingDstSrcStatus() override { return dstSrc; }
  CPendingStatusQueue<p2_com_present_dest_status_data>& PendingDestStatus() override { return dest; }
  int GetInitialStatusFlag() const override { return initial; }
  void SetInitialStatusFlag(int value) override { initial = value; }
  void SetFetchState(int state) override { fetchState = state; }
  // There is no controller object behind this device, so a caller gets null.
  CVkSystemController* GetStatusDeviceObject() override { return nullptr; }

  CPendingStatusQueue<p2_com_present_dst_src_status> dstSrc;
  CPendingStatusQueue<p2_com_present_dest_status_data> dest;
  int initial = 0;
  int fetchState = 0;
};

// A body written big-endian field by field.
struct Body {
  std::vector<uint8_t> bytes;
  // High byte first: 0x0102 appends 01 then 02.
  Body& U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // The upper half goes first, so 0x01020304 appends 01 02 03 04.
  Body& U32(uint32_t v) { return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v)); }
  // The pointer stops at the terminator, so the rest of the width is filled with zeros: "AB" in
  // width 4 gives 41 42 00 00. A longer text is cut at the width and gets no terminator.
  Body& Text(const char* text, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(*text ? *text++ : 0));
    return *this;
  }
  Body& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  // Passes the vector's current pointer and size. A later append may move the storage, so take the
  // view after the last one.
  protocol2_com_data View() const { return {bytes.data(), bytes.size()}; }
};

// A collection header: count at 2, entries from 6.
inline Body Collection(uint16_t count) { return Body().U16(0).U16(count).U16(0); }

}  // namespace statustest
