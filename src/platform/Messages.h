#pragma once
// Numbered messages between threads and windows, in place of window messages.
//
// A window handle is a weak id: posting to a target that no longer exists is
// a harmless no-op. A message carries an owned payload that is freed with the
// message whether it is handled, ignored or dropped.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace platform {

using HWND = uint64_t;  // 0 is no window
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr uint32_t WM_USER = 0x0400;

// Base of every owned message payload.
struct Payload {
  virtual ~Payload() = default;
};

template <class T>
struct PayloadOf : Payload {
  explicit PayloadOf(T v) : value(std::move(v)) {}
  T value;
};

template <class T>
std::unique_ptr<Payload> MakePayload(T v) {
  return std::make_unique<PayloadOf<std::decay_t<T>>>(std::move(v));
}

struct Message {
  uint32_t msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::unique_ptr<Payload> payload;

  // The payload as T, or null when there is none or it is another type.
  template <class T>
  T* PayloadAs() const {
    auto* p = dynamic_cast<PayloadOf<T>*>(payload.get());
    return p ? &p->value : nullptr;
  }
};

// One message waiting for delivery. A Send waits on its reply; if the item is
// dropped without being handled, the reply is 0.
class QueuedMessage {
 public:
  QueuedMessage(HWND target, Message m, std::shared_ptr<std::promise<LRESULT>> reply = nullptr);
  QueuedMessage(QueuedMessage&&) noexcept = default;
  QueuedMessage& operator=(QueuedMessage&&) noexcept = default;
  ~QueuedMessage();
  // Hands the message to its target if it still exists; fulfils the reply.
  void Deliver();
  HWND Target() const { return target_; }
  uint32_t Number() const { return msg_.msg; }

 private:
  HWND target_;
  Message msg_;
  std::shared_ptr<std::promise<LRESULT>> reply_;
};

// Something that receives messages: a window, a pane, a dialog or a headless
// receiver. It decides on which thread messages are handled.
class MessageTarget {
 public:
  MessageTarget();
  virtual ~MessageTarget();
  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;

  HWND GetSafeHwnd() const { return hwnd_; }

  // Handles one message on the target's own thread.
  virtual LRESULT HandleMessage(Message& m) = 0;

  // True when the calling thread is the one that handles this target's messages.
  virtual bool IsOwnerThread() const = 0;

  // Queues a message for handling on the owner thread. Must not block.
  virtual void Enqueue(QueuedMessage item) = 0;

 protected:
  // Derived classes whose members HandleMessage uses call this first in their
  // destructor, so no message reaches a half-destroyed object.
  void DetachHandle();

 private:
  HWND hwnd_;
};

// Queues a message and returns. False when the target does not exist.
bool PostMessage(HWND target, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0,
                 std::unique_ptr<Payload> payload = nullptr);

// Handles a message and returns its result: a direct call on the owner thread,
// else queued and waited for. 0 when the target does not exist. Never call it
// while holding a lock the receiver may need.
LRESULT SendMessage(HWND target, uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0,
                    std::unique_ptr<Payload> payload = nullptr);

bool IsWindow(HWND target);

// One number per name, from 0xC000 up, the same for the whole process.
uint32_t RegisterWindowMessage(const std::string& name);

// A headless target with its own queue, pumped by the thread that owns it
// (a worker's loop or a test).
class QueueTarget : public MessageTarget {
 public:
  using Handler = std::function<LRESULT(Message&)>;
  explicit QueueTarget(Handler handler = nullptr);
  ~QueueTarget() override;

  LRESULT HandleMessage(Message& m) override;
  bool IsOwnerThread() const override;
  void Enqueue(QueuedMessage item) override;

  // Makes the calling thread the owner.
  void TakeOwnership();
  // Delivers one queued message, waiting up to timeoutMs. False when none came.
  bool PumpOne(int64_t timeoutMs = 0);
  // Delivers everything queued now. Returns the count.
  size_t PumpAll();
  size_t Pending() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Handler handler_;
};

}  // namespace platform
