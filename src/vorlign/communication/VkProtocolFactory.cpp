/*
 * Builds a second protocol and transport pair from an existing one by testing the prototype's
 * runtime type and constructing a fresh object of that kind. CreateProtocol picks the protocol
 * class, then has CreateCommunication clone the transport the prototype holds. The factory keeps
 * no state of its own, and the prototypes are only read.
 */
#include "vorlign/communication/VkProtocolFactory.h"

#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"

namespace VkProtocol {

// The function-local static is initialised once even if several threads call first; callers must
// not delete the pointer.
CVkProtocolFactory* CVkProtocolFactory::GetInstance() {
  static CVkProtocolFactory factory;
  return &factory;
}

CVkProtocolFactory::~CVkProtocolFactory() = default;

std::unique_ptr<VkCommunication::CVkCommunication> CVkProtocolFactory::CreateCommunication(
    VkCommunication::CVkCommunication* prototype) const {
  // A null prototype fails this cast and the two below, so it reaches the final null return
  // without being dereferenced.
  if (auto* ethernet = dynamic_cast<VkCommunication::CVkComEthernet*>(prototype)) {
    auto copy = std::make_unique<VkCommunication::CVkComEthernet>();
    copy->SetHostAndPort(ethernet->GetHost(), ethernet->GetPort());
    return copy;
  }
  // The serial simulator derives from the TCP one: test it first.
  if (auto* serial = dynamic_cast<VkCommunication::CVkComSimulateSerialPort*>(prototype)) {
    auto copy = std::make_unique<VkCommunication::CVkComSimulateSerialPort>();
    copy->m_strDeviceKey = serial->m_strDeviceKey;
    return copy;
  }
  if (auto* simulate = dynamic_cast<VkCommunication::CVkComSimulate*>(prototype)) {
    auto copy = std::make_unique<VkCommunication::CVkComSimulate>();
    copy->m_strDeviceKey = simulate->m_strDeviceKey;
    return copy;
  }
  return nullptr;
}

std::unique_ptr<CVkProtocol> CVkProtocolFactory::CreateProtocol(std::weak_ptr<IVkProtocolUser> user,
                                                                CVkProtocol* prototype,
                                                                MSG_RECEIVE_CALLBACK callback) const {
  // Only the Wen protocols are cloned; the serial one derives from the TCP one.
  if (dynamic_cast<CVkProtocolWen*>(prototype) == nullptr) return nullptr;
  std::unique_ptr<CVkProtocolWen> protocol;
  // A serial prototype passes the check above too, so without this second cast it would be cloned
  // as the TCP protocol.
  if (dynamic_cast<CVkProtocolWenSerialPort*>(prototype) != nullptr)
    protocol = std::make_unique<CVkProtocolWenSerialPort>();
  else
    protocol = std::make_unique<CVkProtocolWen>();
  protocol->AttachCommunication(CreateCommunication(prototype->GetCommunication()));
  protocol->SetUser(std::move(user));
  protocol->m_pfnMsgCallback = callback;
  // Ownership moves to the caller as the base type; shared_from_this works only once a
  // std::shared_ptr holds the object.
  return protocol;
}

}  // namespace VkProtocol
