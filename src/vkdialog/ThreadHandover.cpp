#include "vkdialog/ThreadHandover.h"

#include <memory>

namespace vkui {

void InvokeQueued(QObject* context, std::function<void()> work, Qt::ConnectionType type) {
  // What the caller wrote before happens before the work, and the work before
  // a blocking caller goes on; Qt's own copy of the call is unrecorded.
  auto token = std::make_shared<char>(0);
  VK_HANDOVER_RELEASE(token.get());
  VK_UNRECORDED_BEGIN();
  QMetaObject::invokeMethod(
      context,
      [token, work = std::move(work)] {
        VK_HANDOVER_ACQUIRE(token.get());
        if (work) work();
        VK_HANDOVER_RELEASE(token.get());
      },
      type);
  VK_UNRECORDED_END();
  if (type == Qt::BlockingQueuedConnection) VK_HANDOVER_ACQUIRE(token.get());
}

}  // namespace vkui
