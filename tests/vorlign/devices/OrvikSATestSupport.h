#pragma once
// Helpers of the standalone audio router tests: the controllers' entity
// records written byte by byte, a built box (matrix, pair, two controllers
// on recording protocols) and a scripted standalone controller for 127.0.0.1.
#include <memory>
#include <string>

#include "OrvikTestSupport.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace vktest {

// Entity record of a standalone controller: class 2, subtype 7, inputs (66)
// and outputs (68) both the box's size, strobe 0x0103 (70).
inline p2_announce_data SARecord(uint32_t status, uint16_t size, const std::string& serial = "SAZARN") {
  p2_announce_data r = AnnounceRecord(2, 7, serial, status, size, size);
  r.bytes[70] = 0x01;
  r.bytes[71] = 0x03;
  return r;
}

// A box as discovery and its UI object build it, members on recording protocols.
struct SABox {
  std::shared_ptr<CVkOrvikSAMatrix> matrix = std::make_shared<CVkOrvikSAMatrix>();
  std::shared_ptr<CVkOrvikSAHAZarn> pair = std::make_shared<CVkOrvikSAHAZarn>();
  std::shared_ptr<CVkOrvikSAZarn> active, standby;
  std::shared_ptr<RecordingP2Protocol> activeProtocol, standbyProtocol;

  explicit SABox(bool large = false, const std::string& baseIp = "10.2.1.20") {
    matrix->SetMatrixType(large ? 1 : 0);
    matrix->AddChildDevice(pair);
    const uint16_t size = large ? 128 : 64;
    auto member = [&](uint32_t status, const std::string& ip, std::shared_ptr<RecordingP2Protocol>& protocol) {
      auto z = std::make_shared<CVkOrvikSAZarn>();
      z->SetEntityRecord(SARecord(status, size));
      z->SetIPAddress(ip);
      z->SetDiscovered(true);
      protocol = std::make_shared<RecordingP2Protocol>();
      protocol->connected = true;
      z->WireProtocol(*protocol);
      z->SetProtocol(protocol);
      pair->AddChildDevice(z);
      return z;
    };
    active = member(kZarnPrimaryActive, baseIp, activeProtocol);
    standby = member(kZarnRedundantStandby, OrvikBranch::orvikShift(baseIp, 1), standbyProtocol);
  }

  void AllOnline() {
    for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(pair), CVkDevicePtr(active), CVkDevicePtr(standby)})
      d->SetActive(true);
  }
};

// A standalone controller with boards 1 .. lastBoard; requests of the types
// in `refused` get a Nak.
inline ScriptedP2Peer::Script SADevice(uint16_t lastBoard, std::vector<uint32_t> refused = {}) {
  return OrvikController({false, lastBoard, std::move(refused)});
}

using ScannedSAZarn = ScannedController<CVkOrvikSAZarn>;

// The box as discovery and the matrix's UI object leave it: matrix, pair and
// two discovered controllers, no boards yet.
struct ScannedBox {
  std::shared_ptr<CVkOrvikSAMatrix> matrix = std::make_shared<CVkOrvikSAMatrix>();
  std::shared_ptr<CVkOrvikSAHAZarn> pair = std::make_shared<CVkOrvikSAHAZarn>();
  ScannedSAZarn active, standby;

  ScannedBox(bool large, ScriptedP2Peer::Script activeScript, ScriptedP2Peer::Script standbyScript) {
    matrix->SetMatrixType(large ? 1 : 0);
    matrix->AddChildDevice(pair);
    auto make = [&](uint32_t status, const std::string& ip, ScriptedP2Peer::Script script) {
      return ScannedSAZarn::Make(std::make_shared<CVkOrvikSAZarn>(), SARecord(status, large ? 128 : 64), ip,
                                 std::move(script), *pair);
    };
    active = make(kZarnPrimaryActive, "10.2.1.20", std::move(activeScript));
    standby = make(kZarnRedundantStandby, "10.2.1.21", std::move(standbyScript));
    for (CVkDevicePtr d : {CVkDevicePtr(pair), CVkDevicePtr(matrix)}) d->SetDiscovered(true);
  }
  ~ScannedBox() { matrix->Disconnect(); }

  // The pair worker's scan: true once the main frame heard of the box and
  // of its standby.
  bool Scan(Panes& panes) {
    pair->QueuePairCheck(nullptr);
    return panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, matrix) &&
           panes.WaitForDevice(vkmsg::UM_P2_DISCOVER_STANDBY, standby.zarn);
  }
};

}  // namespace vktest
