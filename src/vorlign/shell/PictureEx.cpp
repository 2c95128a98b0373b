/*
 * Shows a still image or plays an animated GIF in a widget. Load has CGifWalk split the data into
 * frames, decodes them with Qt and prepares canvas_, the picture as it currently stands, which
 * paintEvent copies to the widget. For an animation, Play draws the current frame and starts the
 * single-shot timer; Step then disposes of that frame, renders the next and starts the timer with
 * the new delay. Load must succeed first, since Play and paintEvent do nothing until Prepare has
 * set initialised_.
 */
#include "vorlign/shell/PictureEx.h"

#include <QFile>
#include <QPainter>

#include "vorlign/core/LogFile.h"

CPictureEx::CPictureEx(QWidget* parent) : QWidget(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CPictureEx::Step);
}

CPictureEx::~CPictureEx() { Unload(); }

QColor CPictureEx::Face() const { return palette().color(QPalette::Button); }

bool CPictureEx::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Unload();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "__FILE__, %s, __LINE__ \r\n", "CPictureEx::Load()");
    return false;
  }
  return Load(file.readAll());
}

bool CPictureEx::Load(const QByteArray& data) {
  // The old picture goes first, so a failed load leaves the widget empty and not showing the
  // previous one.
  Unload();
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
  CGifWalk walk(bytes, static_cast<size_t>(data.size()));
  const CGifWalk::Kind kind = walk.Walk();
  if (kind == CGifWalk::Kind::Failed) return false;
  isGif_ = kind != CGifWalk::Kind::NotGif;
  if (kind == CGifWalk::Kind::NotGif || kind == CGifWalk::Kind::Still) {
    still_ = QImage::fromData(data);
    if (still_.isNull()) {
      isGif_ = false;
      return false;
    }
    // A still GIF takes the size of its logical screen, other images their own. An empty screen
    // size falls back to the image.
    size_ = isGif_ ? QSize(static_cast<int>(walk.ScreenWidth()), static_cast<int>(walk.ScreenHeight())) : still_.size();
    if (size_.isEmpty()) size_ = still_.size();
    return Prepare();
  }
  size_ = QSize(static_cast<int>(walk.ScreenWidth()), static_cast<int>(walk.ScreenHeight()));
  for (const CGifWalk::Frame& info : walk.Frames()) {
    QImage decoded = QImage::fromData(info.gif.data(), static_cast<int>(info.gif.size()), "GIF");
    if (decoded.isNull()) continue;  // left out
    // Qt gives the frame on its logical screen: keep the frame's own rectangle.
    const QRect own(static_cast<int>(info.left), static_cast<int>(info.top), static_cast<int>(info.width),
                    static_cast<int>(info.height));
    // A frame of 20 by 10 at (5, 5), decoded as a full screen of 100 by 80, is cut back to 20 by
    // 10. Render places it at its offset, so an uncut frame would be shifted twice.
    if (decoded.size() != own.size() && QRect(QPoint(0, 0), decoded.size()).contains(own)) decoded = decoded.copy(own);
    frames_.push_back({decoded.convertToFormat(QImage::Format_ARGB32), info});
  }
  if (frames_.empty()) {
    isGif_ = false;
    return false;
  }
  return Prepare();
}

bool CPictureEx::Prepare() {
  if (size_.isEmpty()) return false;
  resize(size_);
  canvas_ = QImage(size_, QImage::Format_ARGB32);
  canvas_.fill(Face());
  initialised_ = true;
  return true;
}

void CPictureEx::Play() {
  if (!initialised_) return;
  if (IsAnimation()) {
    // After StopAnimation the current frame may still be on the canvas, so its disposal is applied
    // before it is drawn again.
    Dispose(frames_[static_cast<size_t>(current_)]);
    Render(frames_[static_cast<size_t>(current_)]);
    timer_.start(static_cast<int>(CGifWalk::DelayMs(frames_[static_cast<size_t>(current_)].info.delay)));
    return;
  }
  QPainter p(&canvas_);
  p.drawImage(QRect(QPoint(0, 0), size_), still_);
  update();
}

void CPictureEx::Step() {
  if (!IsAnimation()) return;
  Dispose(frames_[static_cast<size_t>(current_)]);
  // With three frames, index 2 is followed by 0, and the canvas is cleared so that each round
  // starts from the plain background.
  if (++current_ >= static_cast<int>(frames_.size())) {
    current_ = 0;
    canvas_.fill(Face());
  }
  const Frame& frame = frames_[static_cast<size_t>(current_)];
  Render(frame);
  timer_.start(static_cast<int>(CGifWalk::DelayMs(frame.info.delay)));
}

void CPictureEx::Render(const Frame& frame) {
  const QPoint at(static_cast<int>(frame.info.left), static_cast<int>(frame.info.top));
  // Disposal 3 means that the area returns to what was there before, so it has to be copied before
  // the frame is drawn over it.
  if (frame.info.disposal == 3) saved_ = canvas_.copy(QRect(at, frame.picture.size()));
  QPainter p(&canvas_);
  p.drawImage(at, frame.picture);
  p.end();
  update();
}

void CPictureEx::Dispose(const Frame& frame) {
  const QRect area(static_cast<int>(frame.info.left), static_cast<int>(frame.info.top), frame.picture.width(),
                   frame.picture.height());
  if (frame.info.disposal == 2) {
    QPainter p(&canvas_);
    p.fillRect(area, Face());
  } else if (frame.info.disposal == 3 && !saved_.isNull()) {
    QPainter p(&canvas_);
    // Source mode replaces the pixels. The default would blend, and transparent parts of the saved
    // area would let the old frame show through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), saved_);
    p.end();
    saved_ = QImage();
  }
}

void CPictureEx::StopAnimation() { timer_.stop(); }

void CPictureEx::Unload() {
  StopAnimation();
  frames_.clear();
  still_ = QImage();
  saved_ = QImage();
  canvas_ = QImage();
  current_ = 0;
  isGif_ = false;
  initialised_ = false;
}

void CPictureEx::paintEvent(QPaintEvent*) {
  if (!initialised_) return;
  QPainter p(this);
  if (paintArea_.isEmpty()) {
    // A still is drawn afresh from still_ at each paint, so it appears even without Play.
    if (!IsAnimation()) {
      QPainter c(&canvas_);
      c.fillRect(QRect(QPoint(0, 0), size_), Face());
      c.drawImage(QRect(QPoint(0, 0), size_), still_);
    }
    p.drawImage(0, 0, canvas_);
  } else {
    // Only the part of the canvas inside paintArea_ is shown, moved to the widget's top left
    // corner.
    p.drawImage(QPoint(0, 0), canvas_, paintArea_);
  }
}
