#include "vorlign/communication/VkProtocol.h"

#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkProtocol {

CVkProtocol::CVkProtocol() = default;

CVkProtocol::~CVkProtocol() { ResetCommunication(); }

void CVkProtocol::ResetCommunication() {
  if (m_pCommunication) m_pCommunication->StopCompletions();
  m_pCommunication.reset();
}

int32_t CVkProtocol::ReceiveCallback(void* owner, void* event) {
  VK_TRY
    if (owner == nullptr) return 0;
    auto* protocol = static_cast<CVkProtocol*>(owner);
    // Should the last holder let go meanwhile, the protocol is destroyed after
    // this completion, not under its own feet.
    std::weak_ptr<CVkProtocol> weak = protocol->weak_from_this();
    std::shared_ptr<CVkProtocol> pin = weak.lock();
    // A protocol that was owned and is no more is in its destructor, which
    // waits for this completion: it must not be called any more.
    const bool wasOwned =
        weak.owner_before(std::weak_ptr<CVkProtocol>{}) || std::weak_ptr<CVkProtocol>{}.owner_before(weak);
    if (!pin && wasOwned) return 0;
    int32_t result = protocol->ReceiveBuff(event);
    VkCommunication::CVkIOCP::ReleaseAfterCompletion(std::move(pin));
    return result;
  VK_CATCH_RETURN("CVkProtocol::ReceiveCallback()", 0)
}

void CVkProtocol::PostDisconnect() {
  platform::HWND frame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (frame == 0 || m_user.expired()) return;
  platform::PostMessage(frame, vkmsg::UM_DEVICE_DISCONNECT, 0, 0, platform::MakePayload(m_user));
}

void CVkProtocol::AttachCommunication(std::unique_ptr<VkCommunication::CVkCommunication> transport) {
  m_pCommunication = std::move(transport);
  if (m_pCommunication) {
    m_pCommunication->m_pOwner = static_cast<CVkProtocol*>(this);
    m_pCommunication->m_pfnReceiveCallback = &CVkProtocol::ReceiveCallback;
  }
}

void CVkProtocol::DeliverMessage(const void* message) {
  if (m_pfnMsgCallback == nullptr) return;
  std::shared_ptr<IVkProtocolUser> user = m_user.lock();
  m_pfnMsgCallback(user.get(), message);
  VkCommunication::CVkIOCP::ReleaseAfterCompletion(std::move(user));
}

void CVkProtocol::DeliverMessageTo(IVkProtocolUser* user, const void* message) {
  if (m_pfnMsgCallback != nullptr) m_pfnMsgCallback(user, message);
}

}  // namespace VkProtocol
