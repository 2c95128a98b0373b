#pragma once
// Clones a protocol and its transport for a second connection to the same
// device. Only the Wen protocols are cloned; a P2 prototype gives null.
#include <memory>

#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkProtocol.h"

namespace VkProtocol {

class CVkProtocolFactory {
 public:
  // The process's one factory, built on first use.
  static CVkProtocolFactory* GetInstance();

  CVkProtocolFactory() = default;
  virtual ~CVkProtocolFactory();

  // A new, unconnected transport of the prototype's kind with its address;
  // null for another kind or no prototype.
  std::unique_ptr<VkCommunication::CVkCommunication> CreateCommunication(
      VkCommunication::CVkCommunication* prototype) const;
  // A new protocol of the prototype's kind over a transport cloned from the
  // prototype's, wired to the user and callback; nothing is connected. Null
  // for any other kind (P2 included) or no prototype.
  std::unique_ptr<CVkProtocol> CreateProtocol(std::weak_ptr<IVkProtocolUser> user, CVkProtocol* prototype,
                                              MSG_RECEIVE_CALLBACK callback) const;
};

}  // namespace VkProtocol
