#pragma once
// Hand-overs between threads that Qt makes under its own locks, which
// ThreadSanitizer cannot see (Qt is not instrumented). Outside a
// ThreadSanitizer build they cost nothing.
#include <QEventLoop>
#include <QObject>
#include <functional>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
// Writes between the two are not recorded (what Qt alone reads afterwards).
#define VK_UNRECORDED_BEGIN() AnnotateIgnoreWritesBegin(__FILE__, __LINE__)
#define VK_UNRECORDED_END() AnnotateIgnoreWritesEnd(__FILE__, __LINE__)
#define VK_HANDOVER_RELEASE(p) __tsan_release(p)
#define VK_HANDOVER_ACQUIRE(p) __tsan_acquire(p)
#else
#define VK_UNRECORDED_BEGIN() ((void)0)
#define VK_UNRECORDED_END() ((void)0)
#define VK_HANDOVER_RELEASE(p) ((void)(p))
#define VK_HANDOVER_ACQUIRE(p) ((void)(p))
#endif

namespace vkui {

// Runs work on the context object's thread through Qt's event queue
// (queued, or blocking until it ran); the hand-over is shown to
// ThreadSanitizer.
// This is the one primitive under every hand-over to the window thread: the
// program's UI executor is built on it, and windows use it themselves to
// move a worker's result onto a widget or to defer work until the current
// event is done. The call is dropped when the context object is gone.
void InvokeQueued(QObject* context, std::function<void()> work, Qt::ConnectionType type = Qt::QueuedConnection);

// Runs work on a thread of its own while this thread serves its events
// (windows keep painting, and workers' hand-overs to this thread are run);
// returns when the work is done, passing on an exception it threw.
void RunServingEvents(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

}  // namespace vkui
