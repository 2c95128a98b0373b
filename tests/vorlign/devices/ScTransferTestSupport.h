#pragma once
// Helpers of the request-queue, transfer and file-loading tests: a pair whose
// member talks to a scripted system controller on 127.0.0.1, images of
// models, zlib blocks and a progress display that records what it showed.
#include <zlib.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScriptedP2Peer.h"
#include "SystemControllerTestSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "platform/ByteOrder.h"
#include "vkshared/messages.h"
#include "vorlign/core/KovaCrc32.h"

namespace sctx {

using sctest::Limits;
using vktest::PeerBytes;
using vktest::PeerFrame;
using vktest::ScriptedP2Peer;

// A second-version controller "Router" that acknowledges both download
// messages of a configuration at once.
inline ScriptedP2Peer::Script AcknowledgingController(const std::string& serial = "SC-1") {
  auto base = sctest::SystemControllerScript(sctest::SubInfo(serial, {{45, 0x0200}}));
  return [base](const ScriptedP2Peer::Frame& f) {
    if (f.type == SCMsg::InitBulkConfig || f.type == SCMsg::TransmitBulkConfig)
      return std::vector<PeerBytes>{PeerFrame(SCMsg::Ack, sctest::Words({f.type}))};
    return base(f);
  };
}

// The payload of the last frame of the type the device received; empty when none.
inline PeerBytes LastPayload(ScriptedP2Peer& device, uint32_t type) {
  PeerBytes payload;
  for (const auto& f : device.Frames())
    if (f.type == type) payload = f.payload;
  return payload;
}

// A pair with one active member connected to the device on 127.0.0.1.
struct NetworkPair {
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> member = std::make_shared<CVkSystemController>();
  NetworkPair(ScriptedP2Peer& device, uint32_t entityClass, const std::string& serial, const std::string& ip,
              Limits limits = {}) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    member->SetEntityRecord(sctest::ScRecord(entityClass, serial, sctest::kPrimary | sctest::kActive, limits));
    member->AttachProtocol(nullptr, ip);
    vktest::RedirectTransport(*member, device.Port());
    member->SetDiscovered(true);
    pair->AddChildDevice(member);
  }
  ~NetworkPair() { pair->Disconnect(); }
};

// The model's file image (storing leaves the model's modified flag alone).
inline std::vector<uint8_t> ImageOf(CSCCommonCfg& model) {
  const int modified = model.IsModified();
  std::vector<uint8_t> image;
  corvane::Archive ar(image, 4096);
  model.Serialize(ar);
  ar.Close();
  if (model.IsModified() != modified) model.SetModified(modified);
  return image;
}

inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& image) {
  uLongf length = compressBound(static_cast<uLong>(image.size()));
  std::vector<uint8_t> block(length);
  compress(block.data(), &length, image.data(), static_cast<uLong>(image.size()));
  block.resize(length);
  return block;
}

inline std::vector<uint8_t> Uncompress(const std::vector<uint8_t>& block, size_t size) {
  std::vector<uint8_t> image(size);
  uLongf length = size;
  if (uncompress(image.data(), &length, block.data(), static_cast<uLong>(block.size())) != Z_OK) return {};
  image.resize(length);
  return image;
}

inline uint32_t Crc(const std::vector<uint8_t>& bytes) { return ClsCrc32().Calculate(bytes.data(), bytes.size()); }

// Init bulk config as the controller announces an upload.
inline PeerBytes InitPayload(uint32_t blockLength, uint32_t imageLength, uint32_t crc) {
  return sctest::Words({blockLength, imageLength, crc});
}

// The system name the model holds.
inline std::string SystemNameOf(CSCCommonCfg& model) { return model.GetSystemParamData()->name; }

// Names the system parameters so that the image differs from an empty model's.
inline void Rename(CSCCommonCfg& model, const char* name) {
  char* field = model.GetSystemParamData()->name;
  std::memset(field, 0, 32);
  std::strncpy(field, name, 31);
}

// Records what a progress display was shown.
class RecordingUi : public vktest::ScriptedUiServices {
 public:
  std::unique_ptr<IProgress> BeginProgress(const std::string& title) override {
    vktest::ScriptedUiServices::BeginProgress(title);
    return std::make_unique<Progress>(*this);
  }
  std::vector<int> Positions() {
    std::lock_guard<std::mutex> g(m_);
    return positions_;
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> g(m_);
    return texts_;
  }

 private:
  class Progress : public IProgress {
   public:
    explicit Progress(RecordingUi& ui) : ui_(ui) {}
    void SetRange(int, int) override {}
    void SetPos(int pos) override {
      std::lock_guard<std::mutex> g(ui_.m_);
      if (ui_.positions_.empty() || ui_.positions_.back() != pos) ui_.positions_.push_back(pos);
    }
    void SetText(const std::string& text) override {
      std::lock_guard<std::mutex> g(ui_.m_);
      ui_.texts_.push_back(text);
    }
    bool IsCancelled() const override { return false; }

   private:
    RecordingUi& ui_;
  };
  std::mutex m_;
  std::vector<int> positions_;
  std::vector<std::string> texts_;
};

}  // namespace sctx
