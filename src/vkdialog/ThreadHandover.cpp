#include "vkdialog/ThreadHandover.h"

#include <exception>
#include <memory>
#include <thread>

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

void RunServingEvents(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags) {
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread helper([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    InvokeQueued(&loop, [&loop] { loop.quit(); });
  });
  loop.exec(flags);
  helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vkui
