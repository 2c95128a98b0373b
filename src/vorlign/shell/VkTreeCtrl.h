#pragma once
// The drawing base of the device tree: per-item images from an image list,
// the cut (dimmed) state, and selected items drawn white on 0xC56A31 unless
// the item is the caret of a focused tree (then the style's selection shows).
#include <QPixmap>
#include <vector>

#include "vkdialog/TreeCtrlEx.h"

class CVkTreeCtrl : public CTreeCtrlEx {
  Q_OBJECT

 public:
  static constexpr unsigned TVIS_CUT = 0x0004;

  explicit CVkTreeCtrl(QWidget* parent = nullptr);
  ~CVkTreeCtrl() override;

  // The normal image list: 16 x 16 pictures by index.
  void SetImageList(std::vector<QPixmap> images);
  const std::vector<QPixmap>& GetImageList() const { return images_; }
  void SetItemImage(HTREEITEM item, int image, int selectedImage);
  // -1 when the item has none.
  int GetItemImage(HTREEITEM item) const;
  int GetItemSelectedImage(HTREEITEM item) const;

  void SetItemCut(HTREEITEM item, bool cut);
  bool IsItemCut(HTREEITEM item) const;
  // Clears the bold and then the cut state.
  void ClearItemState(HTREEITEM item);

 private:
  class Delegate;
  void ApplyImage(HTREEITEM item);

  std::vector<QPixmap> images_;
};
