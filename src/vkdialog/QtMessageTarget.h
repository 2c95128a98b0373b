#pragma once
// The message layer's target for Qt windows: a message posted or sent from
// another thread becomes a custom QEvent handled on the thread that built the
// window. Windows list this base after their QWidget base and call
// DetachHandle() first in their own destructor.
#include "platform/Messages.h"

namespace vkui {

class QtMessageTarget : public platform::MessageTarget {
 public:
  QtMessageTarget();
  ~QtMessageTarget() override;

  bool IsOwnerThread() const override;
  void Enqueue(platform::QueuedMessage item) override;

 private:
  class Receiver;
  // Receives the events; deleting it drops (and frees) what is still queued.
  Receiver* receiver_;
};

}  // namespace vkui
