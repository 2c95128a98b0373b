#pragma once
// What a protocol needs of the device it serves: an identity it passes back
// with every complete message, and the callback that takes the message.
//
// A device implements IVkProtocolUser and wires its protocol with
//   protocol->SetUser(weak pointer to itself);
//   protocol->m_pfnMsgCallback = &CVkP2Device::MsgReceiveCallback;   // for example
// The protocol holds the device weakly: a device that is being removed is
// kept alive for the length of one callback and let go afterwards, on the
// same thread but outside the protocol, so the device (and with it the
// protocol and its transport) may be destroyed by that release.
#include <cstdint>

namespace VkProtocol {

class IVkProtocolUser {
 public:
  virtual ~IVkProtocolUser() = default;
};

// The message callback of a protocol, `MsgReceiveCallback` of the device:
// (user, message) -> 0, or -1 after an exception, which the callee reports.
// For P2 the message is one whole frame (P2MessageHeader and payload, wire
// byte order). It belongs to the protocol and is valid only during the call:
// copy what you keep. Past the payload the bytes read as zero up to the end of
// the protocol's 4 MB message buffer, so a record read over a short payload
// sees zeros. The user is null when the device no longer exists or was never
// set. Runs on a completion-port worker thread: hand results to windows by
// posted messages, never block on a thread that may be destroying this
// device.
using MSG_RECEIVE_CALLBACK = int32_t (*)(IVkProtocolUser* user, const void* message);

}  // namespace VkProtocol
