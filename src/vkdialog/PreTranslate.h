#pragma once
// Key presses are offered to the windows on the way from the focused control
// up to its top-level window, innermost first, before any control handles
// them; a window that answers true consumes the key.
class QKeyEvent;
class QWidget;

namespace vkui {

class PreTranslateHandler {
 public:
  virtual ~PreTranslateHandler() = default;
  virtual bool PreTranslateMessage(QKeyEvent* key) = 0;
};

// The control the key being offered was sent to (for a key the user types,
// the focused one); null outside an offering.
QWidget* KeyReceiver();

// Installs the one application-wide filter that does the offering; safe to
// call any number of times.
void InstallPreTranslateFilter();

}  // namespace vkui
