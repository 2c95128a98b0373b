#pragma once
// The picture of a control panel on the panel editor and the key-list
// editors: the model of the panel type being edited, its keys numbered, the
// page in view, the selected key and its page lit. A click on a key is sent
// to the editor (UWM_PANEL_BUTTON_PRESS, lParam the key's index), which
// answers with SelectKey. It never changes configuration data.
#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

#include "corvane/panelconfig/PanelImage.h"
#include "corvane/panelconfig/PanelKeyMap.h"

class QPainter;

namespace vkui {
class DialogBase;
}

namespace VkControl {

class CPanelDisplay : public QWidget {
  Q_OBJECT

 public:
  // The window class the dialog templates name for the display.
  static constexpr const char* kWindowClass = "PanelDisplayCtrl";
  // Width the picture is shown at; pictures within 4 pixels of it are not scaled.
  static constexpr int kTargetWidth = 504;
  static constexpr int kKeyBitmap = 926;
  static constexpr int kSelectedKeyBitmap = 927;

  // Where each editor's template puts the display (rectangle in dialog units).
  struct Placement {
    unsigned templateId;
    int ctrlId;
    const char* caption;
    int x, y, cx, cy;
  };
  static constexpr Placement kPlacements[] = {
      {817, 1155, "Salvo Key List Panel Control", 168, 6, 276, 72},
      {818, 1140, "Panel Control", 7, 7, 396, 65},
      {820, 1209, "Data Key List Panel Control", 186, 6, 368, 65},
  };

  explicit CPanelDisplay(QWidget* parent = nullptr);
  ~CPanelDisplay() override;

  // Puts the display on the dialog with the id, caption and place that
  // dialog's template gives it; false for a template without one.
  bool PlaceOn(vkui::DialogBase& dialog);

  // 1 when the model's picture is shown (an unknown name shows the null
  // model); 0 when the picture cannot be loaded: the model has changed
  // already, the previous picture stays.
  int SetPanelModel(const QString& name);
  // 1 when the key is valid and now selected (its page in view); 0 when it is
  // not valid: the selection is cleared.
  int SelectKey(int key);

  int ShowSelection();
  void ResetPicture();

  // Fills the display's own model table (the constructor does it once).
  void BuildPanelModels();

  // State for the editors and tests.
  const PanelModel* Model() const { return model; }
  CPanelImage& Models() { return models; }
  const QImage& Picture() const { return picture; }
  int SelectedKey() const { return selectedKey; }
  int CurrentPage() const { return page.currentPage; }
  int RedrawMode() const { return redrawMode; }
  float Scale() const { return scale; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Style { kNetwork, kTouch, kStandard };

  void OnPaint();
  void OnLButtonUp(const QPoint& point);
  void DrawSlotNormal(int slot);
  void DrawSlotSelected(int slot);
  void DrawSlot(int slot, bool selected);
  void LightPageButton(int button);
  void UnlightPageButton(int button);
  void DrawPageLabels(int range);
  void DrawPageNumberText(QPainter& dc, int x, int y, const QString& text, int width, int height);
  static void DrawKeyLabel(QPainter& dc, int x, int y, const QString& text, int width, int height,
                           const QColor& colour = Qt::black);
  static void FillSolid(QPainter& dc, const QRect& rect, const QColor& colour);
  void CopyKeyBitmap(bool selected, const KeyRect& rect);
  // The slot's or button's rectangle scaled to the window, truncated.
  bool HitRect(const KeyRect& rect, const QPoint& point) const;
  void UnlightOtherSlots(int keep);
  void SendKeyPress(int key);
  Style DrawingStyle() const;
  bool HasPages() const { return model && model->pageCount > 0; }

  int32_t redrawMode = 2;
  PanelPageState page;  // currentPage, previousPage and pageLabelPending
  int32_t selectedKey = -1;
  float scale = 1.0F;
  PanelModel* model = nullptr;
  QImage picture;
  CPanelImage models;
  QImage keyPictures[2];  // 926 and 927, loaded on first use
};

}  // namespace VkControl
