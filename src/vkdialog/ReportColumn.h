#pragma once
// One fixed column of the report kit: which item of each record it shows,
// its caption, width and alignments, and whether it sorts, edits and shows.
#include <QIcon>
#include <QString>
#include <Qt>
#include <memory>

#include "vkdialog/ReportRecordItem.h"

namespace vkreport {

class ReportControl;

class ReportColumn {
 public:
  ReportColumn(int itemIndex, const QString& caption, int width, bool autoSize = true);
  ~ReportColumn();
  ReportColumn(const ReportColumn&) = delete;
  ReportColumn& operator=(const ReportColumn&) = delete;

  // Index of the record item the column shows.
  int GetItemIndex() const { return itemIndex_; }
  // Position in the report, -1 before it is added.
  int GetIndex() const { return index_; }
  ReportControl* GetControl() const { return control_; }

  const QString& GetCaption() const { return caption_; }
  int GetWidth() const { return width_; }
  void SetWidth(int width);
  bool IsAutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
  int GetMinWidth() const { return minWidth_; }
  // Auto-sized columns are never narrower.
  void SetMinWidth(int width);

  Qt::Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  Qt::Alignment GetHeaderAlignment() const { return headerAlignment_; }
  void SetHeaderAlignment(Qt::Alignment alignment);

  bool IsSortable() const { return sortable_; }
  void SetSortable(bool sortable) { sortable_ = sortable; }
  bool IsEditable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);

  // An icon beside (or instead of) the header's caption.
  void SetHeaderIcon(const QIcon& icon);
  const QIcon& GetHeaderIcon() const { return headerIcon_; }

  bool HasEditOptions() const { return editOptions_ != nullptr; }
  ReportEditOptions& GetEditOptions();

 private:
  friend class ReportControl;
  void Changed();

  int itemIndex_;
  int index_ = -1;
  ReportControl* control_ = nullptr;
  QString caption_;
  int width_;
  bool autoSize_;
  int minWidth_ = 0;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  Qt::Alignment headerAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  bool sortable_ = true;
  bool editable_ = true;
  bool visible_ = true;
  std::unique_ptr<ReportEditOptions> editOptions_;
  QIcon headerIcon_;
};

}  // namespace vkreport
