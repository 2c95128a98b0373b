#pragma once
// A picture control that shows a still picture or plays an animated GIF.
// The GIF's blocks are walked here (frames, places, delays, disposal); Qt
// decodes each frame, and a timer on the GUI thread composes the frames into
// an off-screen picture with the file's delays and disposal methods.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "vorlign/shell/GifWalk.h"

class CPictureEx : public QWidget {
  Q_OBJECT

 public:
  explicit CPictureEx(QWidget* parent = nullptr);
  ~CPictureEx() override;

  // Each load first unloads what was loaded.
  bool Load(const QByteArray& data);
  // A file or a Qt resource (":/...").
  bool Load(const QString& path);

  void Play();
  void StopAnimation();
  void Unload();

  bool IsGifPicture() const { return isGif_; }
  bool IsAnimation() const { return isGif_ && frames_.size() > 1; }
  bool IsAnimating() const { return timer_.isActive(); }
  int FrameCount() const { return IsAnimation() ? static_cast<int>(frames_.size()) : 0; }
  QSize PictureSize() const { return size_; }
  void SetPaintArea(const QRect& area) { paintArea_ = area; }
  QRect GetPaintArea() const { return paintArea_; }

  // What the animation shows next, the time it waits now, and the picture.
  int CurrentFrame() const { return current_; }
  int CurrentDelayMs() const { return timer_.interval(); }
  const QImage& GetCanvas() const { return canvas_; }
  // One timer step: the current frame's disposal, then the next frame.
  void Step();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  struct Frame {
    QImage picture;
    CGifWalk::Frame info;
  };
  void Dispose(const Frame& frame);
  void Render(const Frame& frame);
  QColor Face() const;
  bool Prepare();

  QSize size_;
  int current_ = 0;
  bool isGif_ = false;
  bool initialised_ = false;
  QImage canvas_;
  QImage saved_;  // the area under a frame with disposal 3
  QImage still_;
  std::vector<Frame> frames_;
  QRect paintArea_;
  QTimer timer_;
};
