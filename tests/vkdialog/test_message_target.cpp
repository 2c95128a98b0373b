// The message layer's target for Qt windows: posts and sends from any thread
// are handled on the GUI thread; a window that is gone drops them and frees
// their payloads.
#include <QApplication>
#include <QThread>
#include <QWidget>
#include <QtTest>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "vkdialog/QtMessageTarget.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace {

class Window : public QWidget, public vkui::QtMessageTarget {
 public:
  ~Window() override { DetachHandle(); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    handled.push_back(m.msg);
    onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    if (auto* text = m.PayloadAs<std::string>()) lastText = *text;
    return static_cast<platform::LRESULT>(m.wParam) * 2;
  }
  std::vector<uint32_t> handled;
  bool onGuiThread = true;
  std::string lastText;
};

// Counts its own destruction, so a test sees a payload freed.
struct Tracked {
  explicit Tracked(std::shared_ptr<std::atomic<int>> c) : freed(std::move(c)) {}
  Tracked(Tracked&& o) noexcept : freed(std::move(o.freed)) {}
  ~Tracked() {
    if (freed) ++*freed;
  }
  std::shared_ptr<std::atomic<int>> freed;
};

}  // namespace

class TestMessageTarget : public QObject {
  Q_OBJECT

 private slots:
  void postsFromAnotherThreadArriveOnTheGuiThreadInOrder() {
    Window w;
    const platform::HWND h = w.GetSafeHwnd();
    std::thread worker([h] {
      for (uint32_t i = 1; i <= 5; ++i) platform::PostMessage(h, 0x400 + i, i);
      platform::PostMessage(h, 0x500, 0, 0, platform::MakePayload(std::string("payload")));
    });
    worker.join();
    QVERIFY(w.handled.empty());  // queued, not handled inside PostMessage
    VK_TRY_COMPARE(w.handled.size(), size_t(6));
    QCOMPARE(w.handled.front(), 0x401u);
    QCOMPARE(w.handled.back(), 0x500u);
    QVERIFY(w.onGuiThread);
    QCOMPARE(w.lastText, std::string("payload"));
  }

  void sendFromAnotherThreadWaitsForTheGuiThreadsAnswer() {
    Window w;
    const platform::HWND h = w.GetSafeHwnd();
    auto answer = std::async(std::launch::async, [h] { return platform::SendMessage(h, 0x600, 21); });
    VK_TRY_VERIFY(answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QCOMPARE(answer.get(), platform::LRESULT(42));
    QVERIFY(w.onGuiThread);
  }

  void sendOnTheGuiThreadIsADirectCall() {
    Window w;
    QVERIFY(w.IsOwnerThread());
    QCOMPARE(platform::SendMessage(w.GetSafeHwnd(), 0x601, 5), platform::LRESULT(10));
    QCOMPARE(w.handled.size(), size_t(1));
  }

  void messagesQueuedForAClosedWindowAreDroppedAndFreed() {
    auto freed = std::make_shared<std::atomic<int>>(0);
    auto w = std::make_unique<Window>();
    const platform::HWND h = w->GetSafeHwnd();
    QVERIFY(platform::PostMessage(h, 0x700, 0, 0, platform::MakePayload(Tracked(freed))));
    QVERIFY(platform::PostMessage(h, 0x701, 0, 0, platform::MakePayload(Tracked(freed))));
    QCOMPARE(freed->load(), 0);
    w.reset();  // before the event loop ran
    QCOMPARE(freed->load(), 2);
    QCoreApplication::processEvents();
    // Posting to the gone window is a no-op that still frees the payload.
    QVERIFY(!platform::PostMessage(h, 0x702, 0, 0, platform::MakePayload(Tracked(freed))));
    QCOMPARE(freed->load(), 3);
    QVERIFY(!platform::IsWindow(h));
  }

  void aSenderWaitingOnAWindowThatClosesGetsZero() {
    auto w = std::make_unique<Window>();
    const platform::HWND h = w->GetSafeHwnd();
    std::promise<void> queued;
    auto answer = std::async(std::launch::async, [h, &queued] {
      queued.set_value();
      return platform::SendMessage(h, 0x800, 9);
    });
    queued.get_future().wait();
    // No event is processed before the window closes, so whether the send
    // was already queued or finds no window, the answer is 0 and it returns.
    w.reset();
    QCOMPARE(answer.get(), platform::LRESULT(0));
  }
};

VK_QTEST_MAIN(TestMessageTarget)
#include "test_message_target.moc"
