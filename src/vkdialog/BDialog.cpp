#include "vkdialog/BDialog.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace vkui {

bool LoadBitmapResource(unsigned id, QImage& image) {
  static const bool registered = [] {
    QDir::addSearchPath(QString::fromLatin1(kBitmapSearchPrefix), QStringLiteral(":/bitmaps"));
    return true;
  }();
  (void)registered;
  for (const char* ext : {".png", ".bmp", ".svg"}) {
    const QString name =
        QStringLiteral("%1:%2%3").arg(QString::fromLatin1(kBitmapSearchPrefix)).arg(id).arg(QString::fromLatin1(ext));
    if (!QFile::exists(name)) continue;
    QImage loaded(name);
    if (loaded.isNull()) continue;
    image = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
  }
  return false;
}

}  // namespace vkui

CBDialog::CBDialog(unsigned templateId, QWidget* parent) : vkui::DialogBase(templateId, parent) {}

CBDialog::~CBDialog() = default;

void CBDialog::SetDrawMode(int mode) {
  if (mode == kTile || mode == kCenter || mode == kStretch) m_nDrawMode = mode;
}

int CBDialog::SetBitmap(unsigned bitmapId, unsigned mask) {
  QImage picture;
  if (!vkui::LoadBitmapResource(bitmapId, picture)) return 1;
  m_bitmap = picture;
  // The switch only says whether the picture is its own mask.
  m_mask = mask ? picture : QImage();
  update();
  return 0;
}

void CBDialog::paintEvent(QPaintEvent* e) {
  // The background is erased by the default handling (the palette's window
  // colour, autoFillBackground or the style); the picture goes on top.
  QDialog::paintEvent(e);
  if (m_bitmap.isNull() && m_mask.isNull()) return;
  const QImage& picture = m_bitmap.isNull() ? m_mask : m_bitmap;
  const int W = picture.width();
  const int H = picture.height();
  const int CW = width();
  const int CH = height();
  if (W <= 0 || H <= 0) return;

  QImage tile = picture;
  if (!m_mask.isNull()) {
    // (background XOR picture) AND mask XOR picture: where the mask is white
    // the background stays, where it is black the picture shows.
    QImage composed(W, H, QImage::Format_RGB32);
    composed.fill(palette().color(backgroundRole()));
    const QImage mask = m_mask.scaled(W, H);
    for (int y = 0; y < H; ++y) {
      auto* out = reinterpret_cast<QRgb*>(composed.scanLine(y));
      const auto* pic = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      const auto* msk = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      for (int x = 0; x < W; ++x) out[x] = 0xFF000000u | (((out[x] ^ pic[x]) & msk[x]) ^ pic[x]);
    }
    tile = composed;
  }

  QPainter p(this);
  switch (m_nDrawMode) {
    case kCenter: {
      const int x = W < CW ? (CW - W) / 2 : 0;
      const int y = H < CH ? (CH - H) / 2 : 0;
      // Only the picture itself is copied; the rest keeps the background.
      p.drawImage(QPoint(x, y), tile);
      break;
    }
    case kStretch:
      p.drawImage(QRect(0, 0, CW, CH), tile);
      break;
    default:
      for (int y = 0; y < CH; y += H)
        for (int x = 0; x < CW; x += W) p.drawImage(QPoint(x, y), tile);
      break;
  }
}
