#include "vkdialog/PreTranslate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace vkui {

namespace {

QWidget* g_receiver = nullptr;

// Names the receiver while its key is offered; a key offered from inside a
// handler (a box's own loop) names its own and gives the outer one back.
class ReceiverScope {
 public:
  explicit ReceiverScope(QWidget* receiver) : outer_(g_receiver) { g_receiver = receiver; }
  ~ReceiverScope() { g_receiver = outer_; }
  ReceiverScope(const ReceiverScope&) = delete;
  ReceiverScope& operator=(const ReceiverScope&) = delete;

 private:
  QWidget* outer_;
};

class PreTranslateFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) {
      // A new key's delivery begins with its shortcut override (or ends
      // with its release); other events, such as those a handler sends while
      // the press travels up, leave the press as already offered.
      if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyRelease) lastEvent_ = nullptr;
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // Qt offers an unconsumed key press to the parents in turn; the walk
    // below already asked them, so they are not asked twice.
    if (key == lastEvent_ && key->timestamp() == lastTimestamp_ && lastWidget_ && widget->isAncestorOf(lastWidget_))
      return false;
    lastEvent_ = key;
    lastTimestamp_ = key->timestamp();
    lastWidget_ = widget;
    const ReceiverScope receiver(widget);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      if (auto* handler = dynamic_cast<PreTranslateHandler*>(w)) {
        if (handler->PreTranslateMessage(key)) {
          lastEvent_ = nullptr;
          return true;
        }
      }
      if (w->isWindow()) break;
    }
    return false;
  }

 private:
  const QEvent* lastEvent_ = nullptr;
  quint64 lastTimestamp_ = 0;
  QPointer<QWidget> lastWidget_;
};

QPointer<PreTranslateFilter>& Filter() {
  static QPointer<PreTranslateFilter> filter;
  return filter;
}

}  // namespace

QWidget* KeyReceiver() { return g_receiver; }

void InstallPreTranslateFilter() {
  auto* app = QCoreApplication::instance();
  if (!app || Filter()) return;
  Filter() = new PreTranslateFilter(app);  // lives as long as the application
  app->installEventFilter(Filter());
}

}  // namespace vkui
