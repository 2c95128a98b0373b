#include "vkdialog/QtMessageTarget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QtGlobal>
#include <exception>

#include "vkdialog/ThreadHandover.h"

namespace vkui {

namespace {

QEvent::Type MessageEventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Owns one queued message; destroying an undelivered event frees its payload
// and answers a waiting sender with 0.
class MessageEvent : public QEvent {
 public:
  explicit MessageEvent(platform::QueuedMessage m) : QEvent(MessageEventType()), item(std::move(m)) {}
  platform::QueuedMessage item;
};

}  // namespace

class QtMessageTarget::Receiver : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != MessageEventType()) return QObject::event(e);
    try {
      // Delivery looks the target up by its handle: a window closed since the
      // post is simply not found.
      static_cast<MessageEvent*>(e)->item.Deliver();
    } catch (const std::exception& ex) {
      qWarning("Message handler failed: %s", ex.what());
    } catch (...) {
      qWarning("Message handler failed");
    }
    return true;
  }
};

QtMessageTarget::QtMessageTarget() : receiver_(new Receiver) {}

QtMessageTarget::~QtMessageTarget() {
  DetachHandle();
  delete receiver_;
}

bool QtMessageTarget::IsOwnerThread() const { return QThread::currentThread() == receiver_->thread(); }

void QtMessageTarget::Enqueue(platform::QueuedMessage item) {
  // Qt's event queue hands the event to the receiver's thread under a lock
  // that ThreadSanitizer cannot see (Qt is not instrumented), and event
  // filters read every event there: the event is built unrecorded. Its
  // message is handed over under the target table's lock, which is seen.
  VK_UNRECORDED_BEGIN();
  auto* event = new MessageEvent(std::move(item));
  VK_UNRECORDED_END();
  QCoreApplication::postEvent(receiver_, event);
}

}  // namespace vkui
