#pragma once
// The USB link of the serial protocol tests.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkSerialReceiveData.h"

namespace vktest {

// A USB link driven by the test: records every write and hands chunks to
// the protocol as the transport's receive thread would.
class ChunkTransport : public VkCommunication::CVkCommunication {
 public:
  HRESULT CreateHandle() override {
    open = true;
    return S_OK;
  }
  HRESULT CloseHandle() override {
    open = false;
    return S_OK;
  }
  bool IsOpen() override { return open.load(); }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  HRESULT Write(const char* data, int length) override {
    std::string text(data, static_cast<size_t>(length));
    {
      std::lock_guard<std::mutex> g(m_);
      writes_.push_back(text);
    }
    if (onWrite) onWrite(text);
    return writeResult;
  }
  int Read(char*, int) override { return -1; }

  void Deliver(std::string bytes) {
    VkCommunication::SERIAL_RECEIVE_DATA record;
    record.data = bytes.data();
    record.length = static_cast<int32_t>(bytes.size());
    record.transport = this;
    m_pfnReceiveCallback(m_pOwner, &record);
  }
  std::vector<std::string> Writes() {
    std::lock_guard<std::mutex> g(m_);
    return writes_;
  }
  void ClearWrites() {
    std::lock_guard<std::mutex> g(m_);
    writes_.clear();
  }

  std::atomic<bool> open{false};
  HRESULT writeResult = S_OK;
  std::function<void(const std::string&)> onWrite;

 private:
  std::mutex m_;
  std::vector<std::string> writes_;
};

}  // namespace vktest
