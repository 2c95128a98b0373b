#include "vorlign/communication/VkProtocolFactory.h"

#include "vorlign/communication/VkComEthernet.h"

namespace VkProtocol {

CVkProtocolFactory* CVkProtocolFactory::GetInstance() {
  static CVkProtocolFactory factory;
  return &factory;
}

CVkProtocolFactory::~CVkProtocolFactory() = default;

std::unique_ptr<VkCommunication::CVkCommunication> CVkProtocolFactory::CreateCommunication(
    VkCommunication::CVkCommunication* prototype) const {
  if (auto* ethernet = dynamic_cast<VkCommunication::CVkComEthernet*>(prototype)) {
    auto copy = std::make_unique<VkCommunication::CVkComEthernet>();
    copy->SetHostAndPort(ethernet->GetHost(), ethernet->m_nPort);
    return copy;
  }
  // The simulator transports join here with their classes.
  return nullptr;
}

std::unique_ptr<CVkProtocol> CVkProtocolFactory::CreateProtocol(std::weak_ptr<IVkProtocolUser> user,
                                                                CVkProtocol* prototype,
                                                                MSG_RECEIVE_CALLBACK callback) const {
  // Only the Wen protocols are cloned; they join here with their classes.
  (void)user;
  (void)prototype;
  (void)callback;
  return nullptr;
}

}  // namespace VkProtocol
