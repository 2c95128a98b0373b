/*
 * Draws a splash window with a picture, a status text and a progress bar, all on the calling
 * thread. SetImage and SetTitle must come before Show, and progress calls are dropped while no
 * window exists. SetText and SetProgress stop a running automatic progress and then go through
 * Request, which paints at once. SetAutoProgress instead lets a timer move the bar by the time
 * elapsed. Hide takes down the timer and the window but keeps picture, title and status.
 */
#include "vorlign/shell/VkSplashScreen.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/Clock.h"
#include "vorlign/core/VkException.h"

namespace {
constexpr int kTextBand = 35;  // the window's height beyond the picture
}

// The splash window: the picture, the status text over its bottom, the bar.
class CVkSplashScreen::SplashWindow : public QWidget {
 public:
  SplashWindow(CVkSplashScreen& owner, QWidget* parent, Qt::WindowFlags flags)
      : QWidget(parent, flags), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!owner_.image_.isNull()) p.drawImage(QPoint(0, 0), owner_.image_);
    if (!owner_.status_.empty()) {
      QFont font("Tahoma");
      font.setPointSize(8);
      font.setItalic(true);
      p.setFont(font);
      p.setPen(Qt::black);
      QFontMetrics fm(font);
      // drawText takes the baseline, so the ascent is added to put the top of the text 34 pixels
      // above the picture's lower edge.
      p.drawText(QPointF(2.0, owner_.image_.height() - 34.0 + fm.ascent()), QString::fromStdString(owner_.status_));
    }
  }

 private:
  CVkSplashScreen& owner_;
};

CVkSplashScreen::CVkSplashScreen(QWidget* parent, Clock clock) : parent_(parent), clock_(std::move(clock)) {}

CVkSplashScreen::~CVkSplashScreen() { Hide(); }

void CVkSplashScreen::SetImage(const QImage* image) {
  // The deep copy lets the caller free its picture afterwards; later pictures are ignored.
  if (image_.isNull() && image && !image->isNull()) image_ = image->copy();
}

void CVkSplashScreen::SetTitle(const std::string& title) {
  // Show chooses the window type by the title, so it is fixed once the window exists.
  if (!window_) title_ = title;
}

void CVkSplashScreen::Show() {
  VK_TRY
    if (window_ || image_.isNull()) return;
    // No caption: a tool window, without a taskbar button.
    Qt::WindowFlags flags = title_.empty() ? Qt::Tool : Qt::Window;
    // CustomizeWindowHint drops the default title bar buttons, so the user gets no close button.
    flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    window_ = std::make_unique<SplashWindow>(*this, parent_, flags);
    window_->setWindowTitle(QString::fromStdString(title_));
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setCursor(Qt::BusyCursor);
    const int w = image_.width();
    const int h = image_.height() + kTextBand;
    window_->setFixedSize(w, h);
    // Centres on the screen under the mouse pointer. The primary screen serves when the pointer is
    // on none.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
      QRect r = screen->geometry();
      int left = r.left(), right = r.left() + r.width(), top = r.top(), bottom = r.top() + r.height();
      // Works for screens that do not start at 0: left 1920, right 3840 and a width of 400 give
      // 2680.
      window_->move((left + right - w) / 2, (top + bottom - image_.height() - kTextBand) / 2);
    }
    window_->show();
  VK_CATCH_VOID("CVkSplashScreen::Show()")
}

QWidget* CVkSplashScreen::Window() const { return window_.get(); }

int CVkSplashScreen::GetPosition() const { return bar_ ? bar_->value() : 0; }

// The bar is made at the first request, as a child of the window, which owns it. It lies in the
// band below the picture.
void CVkSplashScreen::EnsureBar() {
  if (bar_ || !window_) return;
  bar_ = new QProgressBar(window_.get());
  bar_->setTextVisible(false);
  bar_->setRange(0, 100);
  bar_->setGeometry(4, window_->height() - 20, window_->width() - 8, 16);
  bar_->show();
}

void CVkSplashScreen::StopAuto() {
  // Zero steps is the mark for "not running"; the timer object is kept for the next run.
  autoSteps_ = 0;
  if (autoTimer_) autoTimer_->stop();
}

void CVkSplashScreen::Request(int position, const std::string* text) {
  if (!window_) return;  // no window: the request is dropped
  EnsureBar();
  bar_->setValue(position);
  // A null text leaves the status as it is. An unchanged text repaints only the bar, which spares
  // redrawing the picture.
  if (text && *text != status_) {
    status_ = *text;
    ++textDraws_;
    // repaint() draws immediately, where update() would wait for an event loop that a busy program
    // may not reach.
    window_->repaint();
  } else {
    bar_->repaint();
  }
}

void CVkSplashScreen::SetText(int position, const std::string& text) {
  StopAuto();
  Request(position, &text);
}

void CVkSplashScreen::SetProgress(int position) {
  StopAuto();
  Request(position, nullptr);
}

void CVkSplashScreen::SetAutoProgress(int start, int end, int seconds) {
  if (!window_) return;
  StopAuto();
  Request(start, nullptr);
  const int steps = seconds < 1 ? 1 : seconds;
  autoFrom_ = start;
  // Whole-number division: 20 to 80 over 10 seconds gives steps of 6, and any remainder is
  // dropped. At least one step keeps the divisor from being zero.
  autoStep_ = (end - start) / steps;
  autoSteps_ = steps;
  autoStart_ = platform::clock::SteadyNow(clock_);
  // Created and connected only once, since a second connection would run each tick twice.
  if (!autoTimer_) {
    autoTimer_ = std::make_unique<QTimer>();
    QObject::connect(autoTimer_.get(), &QTimer::timeout, [this] { AdvanceAutoProgress(); });
  }
  autoTimer_->start(1000);
}

void CVkSplashScreen::AdvanceAutoProgress() {
  if (autoSteps_ <= 0 || !bar_) return;
  auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(platform::clock::SteadyNow(clock_) - autoStart_).count();
  // Counts whole seconds since the start and not timer ticks, so late ticks catch up. With start
  // 20 and step 6, 4.7 seconds give 4 steps and position 44. The limits keep the bar between its
  // start and its last step.
  int done = elapsed < 0 ? 0 : (elapsed > autoSteps_ ? autoSteps_ : static_cast<int>(elapsed));
  bar_->setValue(autoFrom_ + done * autoStep_);
  bar_->repaint();
  if (done >= autoSteps_) StopAuto();
}

void CVkSplashScreen::SetBarColor(const QColor& color) {
  if (!window_) return;
  // The colour needs a bar to sit on, so one is made at position 0.
  if (!bar_) SetProgress(0);
  QPalette pal = bar_->palette();
  pal.setColor(QPalette::Highlight, color);
  bar_->setPalette(pal);
}

void CVkSplashScreen::Hide() {
  StopAuto();
  autoTimer_.reset();
  // Deleting the window also deletes the bar, its child, so the pointer must not outlive it.
  bar_ = nullptr;
  window_.reset();
}
