#pragma once
// Base of the protocol objects: ties one owned transport to a user (the
// device) and its message callback, and is driven through DevIoctrl.
#include <cstdint>
#include <memory>

#include "platform/Result.h"
#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkProtocolUser.h"

namespace VkProtocol {

// Devices hold their protocol in a std::shared_ptr; a protocol that is let
// go while one of its completions runs is destroyed after that completion.
class CVkProtocol : public std::enable_shared_from_this<CVkProtocol> {
 public:
  CVkProtocol();
  // Deletes the transport. A derived protocol deletes it first thing in its
  // own destructor (ResetCommunication), so that no completion runs into a
  // half-destroyed protocol.
  virtual ~CVkProtocol();
  CVkProtocol(const CVkProtocol&) = delete;
  CVkProtocol& operator=(const CVkProtocol&) = delete;

  virtual int32_t DevIoctrl(uint32_t code, void* argument) = 0;
  virtual int32_t ReceiveBuff(void* event) = 0;

  // The receive callback of every transport that belongs to a protocol:
  // the owner's ReceiveBuff. 0 after a reported exception.
  static int32_t ReceiveCallback(void* owner, void* event);

  // Posts UM_DEVICE_DISCONNECT to the main frame with the user (a weak
  // pointer payload) when both exist.
  void PostDisconnect();

  // Takes the transport and wires it to this protocol (owner and receive
  // callback), as every creator of a pair does.
  void AttachCommunication(std::unique_ptr<VkCommunication::CVkCommunication> transport);
  // The transport, borrowed: it lives as long as this protocol.
  VkCommunication::CVkCommunication* GetCommunication() const { return m_pCommunication.get(); }
  void SetUser(std::weak_ptr<IVkProtocolUser> user) { m_user = std::move(user); }
  std::weak_ptr<IVkProtocolUser> GetUser() const { return m_user; }

  // The device this protocol serves, held weakly.
  std::weak_ptr<IVkProtocolUser> m_user;
  // Called with every complete incoming message; its result is ignored.
  MSG_RECEIVE_CALLBACK m_pfnMsgCallback = nullptr;
  // Owned.
  std::unique_ptr<VkCommunication::CVkCommunication> m_pCommunication;

 protected:
  // Deletes the transport after waiting for completions running on other
  // threads; they still find it set meanwhile.
  void ResetCommunication();
  // Hands one message to the user's callback. The user is kept alive for the
  // call and let go after the completion that delivered it.
  void DeliverMessage(const void* message);
  // The same for a user the caller holds already: a protocol that delivers
  // many messages in one completion holds the user once for all of them and
  // lets go of it with ReleaseAfterCompletion when done.
  void DeliverMessageTo(IVkProtocolUser* user, const void* message);
};

}  // namespace VkProtocol
