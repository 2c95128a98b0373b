#pragma once
// A Wen slot whose calls go to the scripted Wen device (vktest::WenTestPeer)
// on 127.0.0.1, for the Wen view tests and benchmarks.
#include <memory>
#include <string>

#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/devices/VkWenPDevice.h"

namespace wenpeer {

inline constexpr int kSlotType = 4;

// A slot whose Wen calls go to the scripted device with the prefix "4".
class PeerSlot : public CVkWenPDevice {
 public:
  std::shared_ptr<VkBDXData::CVkBDXPane> pane;
  ProtocolPtr protocol;
  const std::string prefix = "4";

  // Connected to the device on the port; false when it did not connect.
  bool ConnectTo(uint16_t port, uint32_t valueTimeoutMs) {
    auto wen = std::make_shared<VkProtocol::CVkProtocolWen>();
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", port);
    wen->AttachCommunication(std::move(transport));
    wen->SetValueTimeout(valueTimeoutMs);
    protocol = wen;
    Wire();
    VkProtocol::WEN_CONNECT_PARAM param{"127.0.0.1", "", port};
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT, &param) == S_OK;
  }
  void Close() {
    if (protocol) protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_DISCONNECT, nullptr);
  }

  PeerSlot() {
    SetDeviceType(kSlotType);
    SetAlias("Slot 4");
  }
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override { return pane; }
  // Reports no get waits for are dropped.
  void Wire() {
    protocol->SetUser(ProtocolUser());
    protocol->m_pfnMsgCallback = [](VkProtocol::IVkProtocolUser*, const void*) -> int32_t { return 0; };
  }
  int GetPara(VkProtocol::WenValueMap& values) override { return WenGetValues(protocol, prefix, values); }
  // As a frame's slot does: the reads and the report requests in one write.
  int GetParaAndRequestNotify(VkProtocol::WenValueMap& values) override {
    return WenGetValues(protocol, prefix, values, NamesOf(values));
  }
  int GetPara(const std::string& name, std::string& value) override {
    return WenGetValue(protocol, prefix, name, value);
  }
  int RequestNotify(const VkProtocol::StringVec& names) override { return WenRequestNotify(protocol, prefix, names); }
  int CancelNotify(const VkProtocol::StringVec& names) override { return WenCancelNotify(protocol, prefix, names); }
  int CancelAllNotify() override { return WenCancelAllNotify(protocol); }
  int SetPara(const std::string& name, const std::string& value, uint8_t needReturn) override {
    VkBDXData::CVkBDXContent* content = nullptr;
    const bool number =
        pane && pane->FindContent(name, content) && content->GetType() == VkBDXData::BDX_CONTENT_CONTROL;
    return WenSetValue(protocol, prefix, name, number ? value : "\"" + value + "\"", needReturn);
  }
};

}  // namespace wenpeer
