/*
 * Shows the picture of a control panel, marks the selected key and the open page on it, and tells
 * the dialog above it which key was clicked. SetPanelModel comes first, since slots and page
 * buttons are drawn only with a model and its picture. Marks and labels go into the member
 * picture, which painting then copies to the window at a fitting size. Keys are numbered across
 * the pages, slots are places on one page, and the current page joins the two. redrawMode tells
 * the next paint what to draw afresh; the model's lit flags tell which slots and buttons to put
 * back.
 */
#include "corvane/panelconfig/PanelDisplay.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "corvane/TextBitmap.h"
#include "vkshared/PanelModelNames.h"
#include "corvane/panelconfig/PanelModelTable.h"
#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/VkRegisteredMessages.h"

namespace VkControl {

namespace panel_display {

// The colours the pictures are drawn with; recolouring goes by exact value.
constexpr QRgb kYellow = qRgb(234, 234, 20);
constexpr QRgb kGreyGreen = qRgb(142, 147, 142);
constexpr QRgb kDisplayLightGrey = qRgb(234, 234, 234);
constexpr QRgb kGreen = qRgb(20, 150, 20);
// The standard style changes the blue part alone. 0xEA is 234 and 0x14 is 20, so the light grey
// (234, 234, 234) turns into the yellow (234, 234, 20) and back again.
constexpr int kBlueUnlit = 0xEA;
constexpr int kBlueLit = 0x14;
const QColor kPageNumberGreen(0, 255, 0);

constexpr const char kLabelFace[] = "Arial Narrow";
constexpr int kKeyBitmapSize = 35;
// The stepped models' page-number box and text.
const QRect kPageNumberBox(81, 21, 203 - 81, 56 - 21);
constexpr int kPageNumberX = 85;
constexpr int kPageNumberY = 24;

// Null when the resource is missing. The conversion to 32 bits a pixel is needed because Recolour
// reads the scan lines as QRgb values.
QImage LoadCorvaneBitmap(int id) {
  QImage image(QStringLiteral(":/corvane/bitmaps/%1.png").arg(id));
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Recolours the pixels of the rectangle for which `from` holds.
template <class From, class To>
void Recolour(QImage& image, const KeyRect& r, From from, To to) {
  // Clipped to the image, so a rectangle that reaches past the edge writes no pixel outside the
  // scan lines.
  const QRect area = QRect(r.x, r.y, r.width, r.height).intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      if (from(line[x])) line[x] = to(line[x]);
  }
}

// The mask leaves the alpha byte out of the comparison.
void RecolourExact(QImage& image, const KeyRect& r, QRgb from, QRgb to) {
  Recolour(
      image, r, [from](QRgb p) { return (p & RGB_MASK) == (from & RGB_MASK); }, [to](QRgb) { return to; });
}

void RecolourBlue(QImage& image, const KeyRect& r, int from, int to) {
  Recolour(
      image, r, [from](QRgb p) { return qBlue(p) == from; }, [to](QRgb p) { return qRgb(qRed(p), qGreen(p), to); });
}

// A rectangle of four zeros stands for a key or button without a place on the picture.
bool HasPlace(const KeyRect& r) { return r.x != 0 || r.y != 0 || r.height != 0 || r.width != 0; }

// " %d" up to 9, "%d" above.
QString SlotLabel(int number) { return number <= 9 ? QStringLiteral(" %1").arg(number) : QString::number(number); }

// Two blanks before 1 to 9, one before 10 to 99.
QString PageLabel(int number) {
  if (number <= 9) return QStringLiteral("  %1").arg(number);
  if (number <= 99) return QStringLiteral(" %1").arg(number);
  return QString::number(number);
}

}  // namespace panel_display

using namespace panel_display;

CPanelDisplay::CPanelDisplay(QWidget* parent) : QWidget(parent) {
  setProperty("windowClass", QString::fromLatin1(kWindowClass));
  setFocusPolicy(Qt::TabFocus);
  BuildPanelModels();
}

CPanelDisplay::~CPanelDisplay() = default;

void CPanelDisplay::BuildPanelModels() {
  for (const PanelModel& row : MakePanelModels()) models.Add(&row);
}

// The first placement with the dialog's template number wins; without one the display keeps its
// parent and the answer is false. The new parent is also where SendKeyPress starts its climb.
bool CPanelDisplay::PlaceOn(vkui::DialogBase& dialog) {
  for (const Placement& p : kPlacements) {
    if (p.templateId != dialog.TemplateId()) continue;
    setParent(&dialog);
    setWindowTitle(QString::fromLatin1(p.caption));
    vkui::PlaceAt(dialog, this, p.ctrlId, QRect(p.x, p.y, p.cx, p.cy));
    return true;
  }
  return false;
}

// Worked out from the model's name at each call, so there is no stored style to keep in step with
// the model.
CPanelDisplay::Style CPanelDisplay::DrawingStyle() const {
  if (!model) return Style::kStandard;
  // The panel-network types and the touch panel, by their exact names.
  for (uint32_t code = 29; code <= 36; ++code)
    if (model->name == PanelTypeText(code)) return Style::kNetwork;
  if (model->name == PanelTypeText(38)) return Style::kTouch;
  return Style::kStandard;
}

// An unknown name falls back to the model listed under kNullPanelModelName. The answer is 0 when
// that is missing too or the bitmap cannot be loaded.
int CPanelDisplay::SetPanelModel(const QString& name) {
  model = models.Find(name.toStdString());
  if (!model) model = models.Find(kNullPanelModelName);
  if (!model) return 0;
  QImage loaded = LoadCorvaneBitmap(model->bitmapId);
  if (loaded.isNull()) return 0;
  picture = std::move(loaded);
  redrawMode = 2;
  page.previousPage = page.currentPage;
  page.currentPage = HasPages() ? 1 : 0;
  // Ranged models count their pages from 1, the others from 0, so a model that is not ranged goes
  // back to 0 here and has its page number drawn by the next paint.
  if (!IsRangedModel(*model)) {
    page.currentPage = 0;
    page.pageLabelPending = 1;
  }
  // The flags live in the model and may date from an earlier showing, while the picture has just
  // been loaded afresh.
  model->buttonLit.fill(0);
  model->slotLit.fill(0);
  selectedKey = -1;
  ResetPicture();
  ShowSelection();
  return 1;
}

int CPanelDisplay::SelectKey(int key) {
  if (!model || !IsValidKeyIndex(*model, key)) {
    selectedKey = -1;
    ShowSelection();
    return 0;
  }
  selectedKey = key;
  // An answer of 1 makes the next paint draw the range labels again, not just the marks.
  if (HasPages() && SelectPageForKey(*model, page, key) == 1) redrawMode = 2;
  ShowSelection();
  return 1;
}

int CPanelDisplay::ShowSelection() {
  if (picture.isNull() || !model) return 1;
  const int s = KeyToSlot(*model, page.currentPage, selectedKey);
  const bool onPage = IsKeyOnCurrentPage(*model, page.currentPage, selectedKey);
  if (onPage) DrawSlotSelected(s);
  // -1 matches no slot, so a selection that is not on this page leaves no slot lit.
  UnlightOtherSlots(onPage ? s : -1);
  if (page.currentPage > 0) {
    // Page n belongs to button n - 1: page 3 lights button 2. Page 0 has no button and skips this
    // block.
    const int lit = page.currentPage - 1;
    LightPageButton(lit);
    for (int b = 0; b < kPanelMaxPageButtons; ++b)
      if (b != lit && model->buttonLit[static_cast<size_t>(b)]) UnlightPageButton(b);
  }
  repaint();
  return 1;
}

// Goes through the slots and page buttons without asking the lit flags, unlike UnlightOtherSlots,
// and so also sets those flags to unlit.
void CPanelDisplay::ResetPicture() {
  if (picture.isNull() || !model) return;
  for (int s = 0; s < model->slotCount; ++s) DrawSlotNormal(s);
  for (int b = 0; b < model->pageCount; ++b) UnlightPageButton(b);
  repaint();
}

void CPanelDisplay::UnlightOtherSlots(int keep) {
  for (int s = 0; s < kPanelMaxSlots; ++s)
    if (s != keep && model->slotLit[static_cast<size_t>(s)]) DrawSlotNormal(s);
}

void CPanelDisplay::DrawSlotNormal(int slot) { DrawSlot(slot, false); }

void CPanelDisplay::DrawSlotSelected(int slot) { DrawSlot(slot, true); }

void CPanelDisplay::CopyKeyBitmap(bool selected, const KeyRect& r) {
  QImage& key = keyPictures[selected ? 1 : 0];
  // Loaded at first use and kept; index 0 is the plain key, 1 the selected one.
  if (key.isNull()) key = LoadCorvaneBitmap(selected ? kSelectedKeyBitmap : kKeyBitmap);
  if (key.isNull()) return;
  // At most x + w columns and y + h rows, never more than the key picture.
  const int cols = std::min({r.x + r.width, kKeyBitmapSize, key.width()});
  const int rows = std::min({r.y + r.height, kKeyBitmapSize, key.height()});
  // A rectangle of four zeros ends here, with no columns to copy.
  if (cols <= 0 || rows <= 0) return;
  QPainter dc(&picture);
  dc.drawImage(QPoint(r.x, r.y), key, QRect(0, 0, cols, rows));
}

// Changes a slot's look and its lit flag together; UnlightOtherSlots relies on that flag to find
// what to put back.
void CPanelDisplay::DrawSlot(int slot, bool selected) {
  // A key index past the last slot has no slot to draw.
  if (!model || picture.isNull() || slot < 0 || slot >= kPanelMaxSlots) return;
  const KeyRect& r = model->keyRects[static_cast<size_t>(slot)];
  switch (DrawingStyle()) {
    case Style::kNetwork: {
      CopyKeyBitmap(selected, r);
      if (!HasPlace(r)) break;  // no number drawn in the picture's corner
      // A selected slot is numbered from selectedKey, not from the slot, so selectedKey must be
      // set before the call. An unselected slot without a key on this page shows its slot number
      // plus 1.
      int number = selectedKey + 1;
      if (!selected) {
        const int key = SlotToKey(*model, page.currentPage, slot);
        number = key == -1 ? slot + 1 : key + 1;
      }
      // Opened only after CopyKeyBitmap has returned and closed its own painter, as Qt allows one
      // active painter on an image at a time.
      QPainter dc(&picture);
      DrawKeyLabel(dc, r.x + r.width / 4, r.y + r.height / 4, SlotLabel(number), r.height / 4, r.height / 2);
      break;
    }
    case Style::kTouch:
      if (selected)
        RecolourExact(picture, r, kGreyGreen, kYellow);
      else
        RecolourExact(picture, r, kYellow, kGreyGreen);
      break;
    case Style::kStandard:
      if (selected)
        RecolourBlue(picture, r, kBlueUnlit, kBlueLit);
      else
        RecolourBlue(picture, r, kBlueLit, kBlueUnlit);
      break;
  }
  model->slotLit[static_cast<size_t>(slot)] = selected ? 1 : 0;
}

// Outside the network style only ranged models change colour here; for the others just the flag is
// set.
void CPanelDisplay::LightPageButton(int button) {
  if (!model || picture.isNull() || button < 0 || button >= kPanelMaxPageButtons) return;
  const auto b = static_cast<size_t>(button);
  if (DrawingStyle() == Style::kNetwork)
    CopyKeyBitmap(true, model->pageButtons[b]);
  else if (IsRangedModel(*model) && !model->buttonLit[b])
    RecolourExact(picture, model->pageButtons[b], kDisplayLightGrey, kGreen);
  model->buttonLit[b] = 1;
}

void CPanelDisplay::UnlightPageButton(int button) {
  if (!model || picture.isNull() || button < 0 || button >= kPanelMaxPageButtons) return;
  const auto b = static_cast<size_t>(button);
  if (DrawingStyle() == Style::kNetwork)
    CopyKeyBitmap(false, model->pageButtons[b]);
  else
    RecolourExact(picture, model->pageButtons[b], kGreen, kDisplayLightGrey);
  model->buttonLit[b] = 0;
}

void CPanelDisplay::DrawPageLabels(int range) {
  if (!model || picture.isNull() || range < 0 || range >= kPanelMaxRanges) return;
  const PageRange& r = model->pageRanges[static_cast<size_t>(range)];
  QPainter dc(&picture);
  for (int s = r.firstSlot; s <= r.lastSlot; ++s) {
    if (s < 0 || s >= kPanelMaxSlots) continue;
    const KeyRect& k = model->keyRects[static_cast<size_t>(s)];
    // With firstSlot 8 and firstKey 40, slot 10 holds key 42 and is labelled 43. Slots past
    // lastKey get an empty text, so their old number is wiped and none is drawn.
    const int key = r.firstKey + (s - r.firstSlot);
    const QString text = key > r.lastKey ? QString() : PageLabel(key + 1);
    // One pixel is left free on each side, which keeps the key's border. The fill's blue part is
    // kBlueUnlit, so RecolourBlue can still light the key afterwards.
    FillSolid(dc, QRect(k.x + 1, k.y + 1, k.width - 2, k.height - 2), QColor::fromRgb(kDisplayLightGrey));
    DrawKeyLabel(dc, k.x + 1, k.y + k.height / 4, text, k.height / 4, k.height / 2);
  }
}

void CPanelDisplay::DrawKeyLabel(QPainter& dc, int x, int y, const QString& text, int width, int height,
                                 const QColor& colour) {
  if (text.isEmpty() || height <= 0) return;
  // Height is the glyph cell, width the average character width.
  QFont font = TextBitmap::DescribeFont(QString::fromLatin1(kLabelFace), 0, height);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetrics metrics(font);
  // The font is chosen by height alone and the width is reached by scaling: 8 wanted over an
  // average of 5 gives 1.6. A width of 0 leaves the text unstretched.
  const double stretch =
      width > 0 && metrics.averageCharWidth() > 0 ? static_cast<double>(width) / metrics.averageCharWidth() : 1.0;
  dc.save();
  dc.setRenderHint(QPainter::TextAntialiasing, true);
  dc.setFont(font);
  dc.setPen(colour);
  dc.setBackgroundMode(Qt::TransparentMode);
  // Moved before scaling, so that the stretch does not shift x. The ascent added below makes y the
  // top of the text.
  dc.translate(x, y);
  dc.scale(stretch, 1.0);
  dc.drawText(QPoint(0, metrics.ascent()), text);
  dc.restore();
}

void CPanelDisplay::DrawPageNumberText(QPainter& dc, int x, int y, const QString& text, int width, int height) {
  DrawKeyLabel(dc, x, y, text, width, height, kPageNumberGreen);
}

void CPanelDisplay::FillSolid(QPainter& dc, const QRect& rect, const QColor& colour) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  dc.fillRect(rect, colour);
}

void CPanelDisplay::paintEvent(QPaintEvent*) {
  if (picture.isNull()) {
    // No picture: the window's own background, as the class's brush gives it.
    QPainter(this).fillRect(rect(), palette().button());
    return;
  }
  OnPaint();
}

void CPanelDisplay::OnPaint() {
  QPainter window(this);
  window.fillRect(rect(), Qt::white);
  const int W = picture.width();
  const int H = picture.height();
  int w = W;
  int h = H;
  // A picture within 4 pixels of kTargetWidth is shown at its own size. Any other takes that width
  // and a height in proportion; multiplying before dividing keeps the integer result from losing
  // the ratio.
  if (std::abs(W - kTargetWidth) > 4) {
    h = H * kTargetWidth / W;
    w = kTargetWidth;
  }
  if (model && redrawMode != 0) {
    if (!HasPages()) {
      QPainter dc(&picture);
      for (int s = 0; s < model->slotCount && s < kPanelMaxSlots; ++s) {
        const KeyRect& r = model->keyRects[static_cast<size_t>(s)];
        if (!HasPlace(r)) continue;
        DrawKeyLabel(dc, r.x + r.width / 4, r.y + r.height / 4, SlotLabel(s + 1), r.height / 4, r.height / 2);
      }
    } else {
      if (redrawMode == 2) {
        if (HasPageRange(*model, model->pageCount)) DrawPageLabels(0);
        DrawPageLabels(page.currentPage);
      }
      const PageRange current = page.currentPage >= 0 && page.currentPage < kPanelMaxRanges
                                    ? model->pageRanges[static_cast<size_t>(page.currentPage)]
                                    : PageRange{};
      const bool ranged = IsRangedModel(*model);
      for (int i = 0; i <= current.lastSlot - current.firstSlot; ++i) {
        const int slot = ranged ? current.firstSlot + i : i;
        // On a model that is not ranged the keys run on from page to page: with 16 slots, place 3
        // of page 2 is key 16 * 2 + 3 = 35.
        const int key = ranged ? current.firstKey + i : model->slotCount * page.currentPage + i;
        if (key == selectedKey)
          DrawSlotSelected(slot);
        else
          DrawSlotNormal(slot);
      }
      // Relabelling range 0 painted over a selected key of it: light it again.
      if (IsKeyOnCurrentPage(*model, page.currentPage, selectedKey))
        DrawSlotSelected(KeyToSlot(*model, page.currentPage, selectedKey));
    }
  }
  // The number is drawn once per request, and page 0 reads P1.
  if (model && !IsRangedModel(*model) && page.pageLabelPending) {
    QPainter dc(&picture);
    FillSolid(dc, kPageNumberBox, Qt::black);
    DrawPageNumberText(dc, kPageNumberX, kPageNumberY, QStringLiteral("P%1").arg(page.currentPage + 1), 8, 15);
    page.pageLabelPending = 0;
  }
  // Paints that merely uncover the window then copy the finished picture without drawing the keys
  // again.
  redrawMode = 0;
  // Shrunk by averaging, so that the key numbers stay readable.
  if (w == W && h == H)
    window.drawImage(QPoint(0, 0), picture);
  else
    window.drawImage(QPoint(0, 0), picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // Kept for HitRect, which has to match window points with rectangles given in picture pixels.
  scale = static_cast<float>(w) / static_cast<float>(W);
}

// Left and top edges belong to the key, right and bottom ones do not. At scale 0.5 a key at x 101,
// 30 wide, covers 50 to 64. Neighbours that share an edge round it alike, so they neither overlap
// nor leave a gap, and an empty rectangle is never hit.
bool CPanelDisplay::HitRect(const KeyRect& r, const QPoint& point) const {
  const int top = static_cast<int>(static_cast<float>(r.y) * scale);
  const int bottom = static_cast<int>(static_cast<float>(r.y + r.height) * scale);
  const int left = static_cast<int>(static_cast<float>(r.x) * scale);
  const int right = static_cast<int>(static_cast<float>(r.x + r.width) * scale);
  return top <= point.y() && point.y() < bottom && left <= point.x() && point.x() < right;
}

void CPanelDisplay::mouseReleaseEvent(QMouseEvent* event) {
  // OnLButtonUp uses the model unchecked and relies on this test.
  if (event->button() == Qt::LeftButton && !picture.isNull() && model) OnLButtonUp(event->position().toPoint());
  QWidget::mouseReleaseEvent(event);
}

void CPanelDisplay::OnLButtonUp(const QPoint& point) {
  for (int s = 0; s < model->slotCount && s < kPanelMaxSlots; ++s) {
    if (!HitRect(model->keyRects[static_cast<size_t>(s)], point)) continue;
    selectedKey = SlotToKey(*model, page.currentPage, s);
    if (selectedKey == -1) return;
    model->slotLit[static_cast<size_t>(s)] = 1;
    UnlightOtherSlots(s);
    repaint();
    SendKeyPress(selectedKey);
    return;
  }
  for (int b = 0; b < model->pageCount && b < kPanelMaxPageButtons; ++b) {
    if (!HitRect(model->pageButtons[static_cast<size_t>(b)], point)) continue;
    LightPageButton(b);
    page.previousPage = page.currentPage;
    bool changed = false;
    const bool ranged = IsRangedModel(*model);
    if (ranged) {
      page.currentPage = b + 1;
    } else if (model->slotCount != 0) {
      // 40 keys on 16 slots give 40 / 16 + 1 = 3 pages, 0 to 2. Button 0 steps back, any other
      // steps forward, and a step past either end changes nothing.
      const int pages = model->keyCount / model->slotCount + 1;
      if (b == 0 ? page.currentPage > 0 : page.currentPage < pages - 1) {
        page.currentPage += b == 0 ? -1 : 1;
        changed = true;
        page.pageLabelPending = 1;
      }
    }
    redrawMode = 2;
    if (ranged) {
      // Another lit button means that the page really turned. A click on the button of the open
      // page finds none, and the selection stays as it is.
      for (int other = 0; other < kPanelMaxPageButtons; ++other) {
        if (other == b || !model->buttonLit[static_cast<size_t>(other)]) continue;
        UnlightPageButton(other);
        changed = true;
      }
    }
    if (changed) {
      // A selected key that also shows on the new page stays lit. Otherwise its slot is drawn
      // plain and the selection is dropped, with no message to the dialog.
      const int s = KeyToSlot(*model, page.currentPage, selectedKey);
      if (IsKeyOnCurrentPage(*model, page.currentPage, selectedKey)) {
        UnlightOtherSlots(s);
        if (s != -1 && !model->slotLit[static_cast<size_t>(s)]) DrawSlotSelected(s);
      } else {
        if (s != -1) DrawSlotNormal(s);
        selectedKey = -1;
      }
    }
    repaint();
    return;
  }
}

// Stops at the nearest parent that takes messages; without one the press is dropped. The key
// travels counted from 0, so the key labelled 1 is sent as 0.
void CPanelDisplay::SendKeyPress(int key) {
  // The dialog that holds the display handles it before the click returns.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* target = dynamic_cast<platform::MessageTarget*>(w)) {
      platform::SendMessage(target->GetSafeHwnd(), UWM_PANEL_BUTTON_PRESS, 0, key);
      return;
    }
  }
}

}  // namespace VkControl
