#pragma once
// A dialog that paints a picture as its background: tiled, centred or
// stretched, optionally with the picture as its own mask (white pixels let the
// background through).
#include <QImage>

#include "vkdialog/DialogBase.h"

// Pictures are looked up by resource id under this search prefix; each
// library adds its own picture folder (":/bitmaps" is there by default).
inline constexpr const char* kBitmapSearchPrefix = "vkbitmaps";

namespace vkui {
// Loads the picture of a resource id ("<id>.png", ".bmp" or ".svg" in the
// bitmap search path). False when there is none.
bool LoadBitmapResource(unsigned id, QImage& image);
}  // namespace vkui

class CBDialog : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum DrawMode { kTile = 0, kCenter = 1, kStretch = 2 };

  explicit CBDialog(unsigned templateId, QWidget* parent = nullptr);
  ~CBDialog() override;

  // 0 tile, 1 centre, 2 stretch; any other value leaves the mode as it was.
  void SetDrawMode(int mode);
  int GetDrawMode() const { return m_nDrawMode; }

  // Loads the picture; a non-zero mask switch makes the picture its own mask.
  // 0 when the loads succeeded, non-zero otherwise.
  int SetBitmap(unsigned bitmapId, unsigned mask = 0);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage m_bitmap;
  QImage m_mask;
  int m_nDrawMode = kTile;
};
