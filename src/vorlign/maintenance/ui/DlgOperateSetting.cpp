/*
 * Shows the rows of a SettingOperation as a tree, lets the user tick them and starts the run. The
 * operation owns the data: FillReport makes one record for each row, and RefreshRows later writes
 * a fresh copy of the rows into the same records. Each record keeps the index path of its row,
 * which is how a ticked box finds its way back to the operation. Progress arrives as window
 * messages that move the bar and schedule a refresh. OnInitDialog must have added the columns and
 * records before any of this shows, so DoModal calls it first.
 */
#include "vorlign/maintenance/ui/DlgOperateSetting.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>

#include "vkdialog/MessageRecordItemCheck.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/ThreadHandover.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"

namespace VkSetting {

namespace dlgoperatesetting {

constexpr int kOperateBottomStrip = 60;
constexpr int kOperateButtonWidth = 110;
constexpr int kOperateButtonHeight = 26;
constexpr int kOperateRefreshMs = 50;
const QColor kMagenta(255, 0, 255);

// Item indices of a setting row.
constexpr int kItemName = 0;
constexpr int kItemCheck = 1;
constexpr int kItemCaption = 2;
constexpr int kItemPara = 3;
constexpr int kItemValue = 4;
// The template's widths of the columns, in the order they are added.
constexpr int kColumnWidths[] = {100, 28, 80, 80, 150};
// Space a cell's caption needs beside its text (the cell's and the caption's margins).
constexpr int kCaptionMargins = 9;
// A check box and the gap after it.
constexpr int kCheckSpace = 18;

// Draws on a magenta ground and then makes every pixel that is still magenta transparent.
// Antialiasing is off because blended edge pixels would no longer match the key colour and would
// stay visible as a rim. The painter has its own block so that it has ended before the mask is
// set; a pixmap must not get a mask while it is being painted on.
QPixmap Masked(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(16, 16);
  pixmap.fill(kMagenta);
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
  }
  pixmap.setMask(pixmap.createMaskFromColor(kMagenta));
  return pixmap;
}

}  // namespace dlgoperatesetting

using namespace dlgoperatesetting;

std::vector<QPixmap> SettingImageList() {
  std::vector<QPixmap> images;
  // 0: a device (a rack unit).
  images.push_back(Masked([](QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(120, 140, 170));
    p.drawRect(1, 4, 13, 8);
    p.setPen(QColor(0, 200, 0));
    p.drawPoint(3, 8);
  }));
  // 1: a card.
  images.push_back(Masked([](QPainter& p) {
    p.setPen(QColor(20, 80, 20));
    p.setBrush(QColor(60, 150, 60));
    p.drawRect(3, 1, 9, 13);
    p.setPen(QColor(220, 180, 40));
    // Lines at y = 3, 6, 9 and 12; the card's lower edge is at y = 14.
    for (int y = 3; y < 13; y += 3) p.drawLine(5, y, 9, y);
  }));
  // 2: a ticked box, the check column's header.
  images.push_back(Masked([](QPainter& p) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 11, 11);
    QPen tick(QColor(0, 90, 0));
    tick.setWidth(2);
    p.setPen(tick);
    p.drawLine(4, 8, 6, 11);
    p.drawLine(6, 11, 11, 4);
  }));
  return images;
}

// --- rows ----------------------------------------------------------------------------

CVkSettingRecord::CVkSettingRecord(const SettingRow& row, std::vector<size_t> path)
    : path_(std::move(path)), device_(row.device) {
  auto text = [this](const std::string& t) {
    auto item = std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(t));
    item->SetEditable(false);
    AddItem(std::move(item));
  };
  // The items must be added in the order of kItemName to kItemValue, since the getters, Update and
  // the columns find them by these indices.
  text(row.name);
  AddItem(std::make_unique<CMessageRecordItemCheck>(row.checked));
  text(row.caption);
  text(row.para);
  text(row.value);
  SetExpanded(row.expanded);
}

// A missing item gives an empty string, so a caller cannot tell it from an item without text.
std::string CVkSettingRecord::ItemText(int index) const {
  const vkreport::ReportRecordItem* item = GetItem(index);
  return item ? item->GetCaption(nullptr).toStdString() : std::string();
}

std::string CVkSettingRecord::GetDeviceName() const { return ItemText(kItemName); }
bool CVkSettingRecord::IsSelected() const {
  const vkreport::ReportRecordItem* item = GetItem(kItemCheck);
  return item != nullptr && item->IsChecked();
}
std::string CVkSettingRecord::GetPara() const { return ItemText(kItemPara); }
std::string CVkSettingRecord::GetValue() const { return ItemText(kItemValue); }

// Name and para are set in the constructor only; a change of either in the operation's row does
// not reach the record here.
void CVkSettingRecord::Update(const SettingRow& row) {
  if (auto* check = GetItem(kItemCheck)) check->SetChecked(row.checked);
  if (auto* caption = GetItem(kItemCaption)) caption->SetCaption(QString::fromStdString(row.caption));
  if (auto* value = GetItem(kItemValue)) value->SetCaption(QString::fromStdString(row.value));
}

CVkSettingSaveRecord::CVkSettingSaveRecord(const SettingRow& row, std::vector<size_t> path)
    : CVkSettingRecord(row, std::move(path)), fetchState_(row.fetchState) {}

void CVkSettingSaveRecord::SetValue(const std::string& value) {
  if (auto* item = GetItem(kItemValue)) item->SetCaption(QString::fromStdString(value));
  // A value set from outside counts as read, so a row that was red is drawn in its normal colour
  // again.
  fetchState_ = kFetchRead;
}

void CVkSettingSaveRecord::Update(const SettingRow& row) {
  CVkSettingRecord::Update(row);
  fetchState_ = row.fetchState;
}

void CVkSettingSaveRecord::GetItemMetrics(const vkreport::ReportDrawArgs&, vkreport::ReportItemMetrics& metrics) {
  // The draw arguments are not looked at, so the colour applies to whichever item of the row is
  // drawn, not just to the value. Other fetch states leave the metrics as they came.
  if (fetchState_ == kFetchFailed) metrics.textColor = RGB(255, 0, 0);
}

// --- the dialog -------------------------------------------------------------------------

CDlgOperateSetting::CDlgOperateSetting(std::unique_ptr<SettingOperation> op, QWidget* parent)
    : vkui::DialogBase(IDD, parent), op_(std::move(op)) {
  VK_TRY
    setObjectName("DlgOperateSetting");
    setWindowTitle("Setting");
    setWindowIcon(QApplication::windowIcon());
    resize(MapDialogSize(QSize(420, 262)));
    report_ = new vkreport::ReportControl(this);
    vkui::SetCtrlId(report_, IDC_REPORT);
    // The viewport is watched besides the dialog itself, because a scroll bar that appears or goes
    // changes the visible width without any resize of the dialog.
    report_->viewport()->installEventFilter(this);
    progress_ = new QProgressBar(this);
    vkui::SetCtrlId(progress_, IDC_PROGRESS);
    progress_->setTextVisible(false);
    progress_->hide();
    action_ = new QPushButton("OK", this);
    vkui::SetCtrlId(action_, IDOK);
    action_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    vkui::SetCtrlId(cancel_, IDCANCEL);
    fetch_ = new QPushButton("Fetch failed para", this);
    vkui::SetCtrlId(fetch_, IDC_FETCH_PARA);
    // The operation needs the window handle before a run starts, since its worker reports to this
    // dialog by messages, which OnMessage takes.
    op_->SetDialog(GetSafeHwnd());
    PlaceControls();
  VK_CATCH_VOID("CDlgOperateSetting::CDlgOperateSetting()")
}

CDlgOperateSetting::CDlgOperateSetting(int code, const CVkDeviceList& devices, const CVkFrameSettingVector* frames,
                                       QWidget* parent, bool fromSelection)
    : CDlgOperateSetting(std::make_unique<SettingOperation>(kSettingModeRestore, code, devices), parent) {
  // The null stands for the boxes: this form restores frame settings only, the next one boxes
  // only.
  op_->SetRestoreSettings(frames, nullptr, fromSelection);
}

CDlgOperateSetting::CDlgOperateSetting(int code, const CVkDeviceList& devices, const CVkBfsSettingVector* boxes,
                                       QWidget* parent)
    : CDlgOperateSetting(std::make_unique<SettingOperation>(kSettingModeRestore, code, devices), parent) {
  op_->SetRestoreSettings(nullptr, boxes);
}

CDlgOperateSetting::CDlgOperateSetting(int code, const CVkDeviceList& devices, const CVkFrameSettingVector* frames,
                                       const CVkBfsSettingVector* boxes, QWidget* parent, bool fromSelection)
    : CDlgOperateSetting(std::make_unique<SettingOperation>(kSettingModeRestore, code, devices), parent) {
  op_->SetRestoreSettings(frames, boxes, fromSelection);
}

CDlgOperateSetting::CDlgOperateSetting(int mode, int code, const CVkDeviceList& devices, const std::string& path,
                                       QWidget* parent)
    : CDlgOperateSetting(std::make_unique<SettingOperation>(mode, code, devices, path), parent) {}

CDlgOperateSetting::~CDlgOperateSetting() {
  // The worker posts to this window: stop it before the window goes.
  op_->Cancel();
  op_->Join();
}

// Lays everything out from the bottom edge in pixels. With a height of 400 the report takes rows 0
// to 339, the progress bar starts at 350 and is 10 high, and the buttons start at 366 and are 26
// high, which leaves 8 below them. Whoever changes the strip's height must keep room for both the
// bar and the buttons.
void CDlgOperateSetting::PlaceControls() {
  const int w = width();
  const int h = height();
  report_->setGeometry(0, 0, w, std::max(0, h - kOperateBottomStrip));
  // QRect::bottom() is the last row inside the rectangle, so one more gives the first row below
  // the report.
  const int reportBottom = report_->geometry().bottom() + 1;
  progress_->setGeometry(10, reportBottom + 10, w - 20, 10);
  const int y = h - kOperateButtonHeight - 8;
  cancel_->setGeometry(w - kOperateButtonWidth - 10, y, kOperateButtonWidth, kOperateButtonHeight);
  action_->setGeometry(w - 2 * kOperateButtonWidth - 20, y, kOperateButtonWidth, kOperateButtonHeight);
  fetch_->setGeometry(10, y, kOperateButtonWidth + 20, kOperateButtonHeight);
}

void CDlgOperateSetting::resizeEvent(QResizeEvent* e) {
  vkui::DialogBase::resizeEvent(e);
  PlaceControls();
  FitColumns();
}

bool CDlgOperateSetting::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed here and goes on to the base class, so the viewport still handles
  // its own resize.
  if (report_ && watched == report_->viewport() && event->type() == QEvent::Resize) FitColumns();
  return vkui::DialogBase::eventFilter(watched, event);
}

// Works in three steps: the least widths from the template and the headers, then the widest text
// in the whole tree, then the sharing out of the width left over. It does nothing until all the
// columns exist, so a resize before OnInitDialog does no harm.
void CDlgOperateSetting::FitColumns() {
  using namespace dlgoperatesetting;
  constexpr int kCount = static_cast<int>(std::size(kColumnWidths));
  if (!report_ || report_->GetColumnCount() != kCount) return;
  QFont boldFont = report_->font();
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont);
  int wanted[kCount];
  for (int i = 0; i < kCount; ++i) {
    const vkreport::ReportColumn* column = report_->GetColumn(i);
    // A header gets the margin on both sides: a caption 70 pixels wide needs 70 + 18 = 88, which
    // widens a column of 80.
    wanted[i] = std::max(kColumnWidths[i], bold.horizontalAdvance(column->GetCaption()) + 2 * kCaptionMargins);
  }
  // Bold widths, so that a row that draws its captions bold fits too.
  std::function<void(const vkreport::ReportRecord*, int)> measure = [&](const vkreport::ReportRecord* record,
                                                                        int depth) {
    for (int i = 0; i < kCount; ++i) {
      const vkreport::ReportColumn* column = report_->GetColumn(i);
      const vkreport::ReportRecordItem* item = record->GetItem(column);
      if (!item) continue;
      int need = bold.horizontalAdvance(item->GetCaption(column)) + kCaptionMargins;
      if (item->GetHasCheckbox()) need += kCheckSpace;
      // The first column also holds the tree's indentation, one step for a top row and one more
      // for each level. With steps of 20 pixels, a row at depth 2 needs 60 besides its text.
      if (i == 0) need += report_->indentation() * (depth + 1);
      wanted[i] = std::max(wanted[i], need);
    }
    // Collapsed children are measured too, so expanding a row later does not cut off its text.
    for (int c = 0; c < record->GetChildCount(); ++c) measure(record->GetChild(c), depth + 1);
  };
  for (int r = 0; r < report_->GetRecordCount(); ++r) measure(report_->GetRecord(r), 0);
  int used = 0;
  int shared = 0;
  for (int i = 0; i < kCount; ++i) {
    used += wanted[i];
    // With the columns that OnInitDialog adds, this sums to 100 + 80 + 80 + 150 = 410; the check
    // column does not take part.
    if (report_->GetColumn(i)->IsAutoSize()) shared += kColumnWidths[i];
  }
  // When the texts need more than the visible width, nothing is left to share and the columns keep
  // their full widths; they are not shrunk to fit.
  int over = std::max(report_->viewport()->width() - used, 0);
  const int total = over;
  int lastShared = -1;
  for (int i = 0; i < kCount; ++i)
    if (report_->GetColumn(i)->IsAutoSize()) lastShared = i;
  for (int i = 0; i < kCount; ++i) {
    vkreport::ReportColumn* column = report_->GetColumn(i);
    int width = wanted[i];
    if (column->IsAutoSize() && shared > 0) {
      // Integer division drops fractions, so the last sharing column takes whatever remains. With
      // 100 pixels over, the shares are 24, 19 and 19, and the value column gets 38, not the 36
      // that its own division would give. The shares thus add up exactly to the space there was.
      const int part = i == lastShared ? over : total * kColumnWidths[i] / shared;
      width += part;
      over -= part;
    }
    // This method runs after each refresh and resize, so a width that has not changed is not set
    // again.
    if (column->GetWidth() != width) column->SetWidth(width);
  }
}

int CDlgOperateSetting::DoModal() {
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

bool CDlgOperateSetting::OnInitDialog() {
  VK_TRY
    if (initialised_) return true;
    // The columns may be added only once. A second call, such as DoModal's after a caller has
    // already initialised the dialog, keeps the report as it is and still returns true.
    initialised_ = true;
    const std::vector<QPixmap> images = SettingImageList();
    // A provisional range; OnOK sets the real one when a run starts.
    progress_->setRange(0, 300);
    progress_->hide();
    report_->AllowEdit(false);
    report_->SetMultipleSelection(false);
    // No sort column here and no sortable columns below: the rows stay in the operation's order.
    report_->SetSortColumn(-1, true);
    // FitColumns sets the widths itself, so the control's own sizing must not interfere.
    report_->SetAutoColumnSizing(false);
    auto column = [this](int index, const char* caption, int width, bool autoSize) {
      auto* c = report_->AddColumn(std::make_unique<vkreport::ReportColumn>(index, caption, width, autoSize));
      c->SetHeaderAlignment(Qt::AlignCenter);
      c->SetSortable(false);
      return c;
    };
    column(kItemName, "Device", 100, true);
    auto* check = column(kItemCheck, "", 28, false);
    check->SetHeaderIcon(QIcon(images[2]));
    check->SetAlignment(Qt::AlignCenter);
    column(kItemCaption, "Name", 80, true)->SetAlignment(Qt::AlignCenter);
    column(kItemPara, "Para", 80, true)->SetAlignment(Qt::AlignCenter);
    column(kItemValue, "Value", 150, true);
    // This comes after the columns, because FitColumns at its end does nothing unless all of them
    // are there.
    FillReport();
    return true;
  VK_CATCH_RETURN("CDlgOperateSetting::OnInitDialog()", false)
}

void CDlgOperateSetting::FillReport() {
  const int mode = op_->GetMode();
  const int code = op_->GetOperationCode();
  // An empty device list: an empty report, the buttons as they are.
  if (!op_->GetDevices().empty()) {
    // OnFetchFailed shows this button again once a save has reads to repeat.
    fetch_->hide();
    if (mode == kSettingModeRestore) {
      // With these codes the rows are added even if no restore settings were handed over. With any
      // other code and no settings, no device rows are added and the button keeps its "OK".
      const bool container = code == 0 || code == 9 || code == 10 || code == 12 || code == 13;
      if (container || op_->HasRestoreSettings()) {
        action_->setText("Restore");
        op_->AddRestoreDeviceInfo();
      }
    } else {
      action_->setText("Save");
      op_->AddSaveDeviceInfo();
    }
  }
  setWindowTitle(QString::fromStdString(op_->GetCaption()));
  report_->ResetContent();
  const std::vector<SettingRow> rows = op_->Rows();
  // Adds a row and then its children, depth first. The path grows by one index at each level: {1,
  // 0, 2} is the third child of the first child of the second top row.
  std::function<void(vkreport::ReportRecord*, const SettingRow&, std::vector<size_t>)> add =
      [&](vkreport::ReportRecord* parent, const SettingRow& row, std::vector<size_t> path) {
        std::unique_ptr<CVkSettingRecord> record;
        if (row.saveRow)
          record = std::make_unique<CVkSettingSaveRecord>(row, path);
        else
          record = std::make_unique<CVkSettingRecord>(row, path);
        // Ownership of the record moves to its parent or to the report; the returned pointer is
        // what the children are attached to.
        CVkSettingRecord* raw = parent ? parent->AddChild(std::move(record)) : report_->AddRecord(std::move(record));
        for (size_t i = 0; i < row.children.size(); ++i) {
          std::vector<size_t> child = path;
          child.push_back(i);
          add(raw, row.children[i], child);
        }
      };
  for (size_t i = 0; i < rows.size(); ++i) add(nullptr, rows[i], {i});
  report_->Populate();
  FitColumns();
}

void CDlgOperateSetting::RefreshRows() {
  // Cleared first, so that later progress can schedule another refresh. A direct call while a
  // timer is pending clears it too; that timer then simply refreshes once more.
  refreshPending_ = false;
  const std::vector<SettingRow> rows = op_->Rows();
  std::function<void(vkreport::ReportRecord*, const SettingRow&)> update = [&](vkreport::ReportRecord* record,
                                                                               const SettingRow& row) {
    if (auto* setting = dynamic_cast<CVkSettingRecord*>(record)) setting->Update(row);
    // Records and rows are paired by position and the shorter list sets the end. Rows that the
    // operation has gained since FillReport therefore get no record here.
    const int n = std::min(record->GetChildCount(), static_cast<int>(row.children.size()));
    for (int i = 0; i < n; ++i) update(record->GetChild(i), row.children[static_cast<size_t>(i)]);
  };
  const int n = std::min(report_->GetRecordCount(), static_cast<int>(rows.size()));
  for (int i = 0; i < n; ++i) update(report_->GetRecord(i), rows[static_cast<size_t>(i)]);
  // New values can be longer than the old ones, so the columns are measured again.
  FitColumns();
  report_->RedrawControl();
}

void CDlgOperateSetting::ScheduleRefresh() {
  // Progress can come once a parameter: the rows are copied at most every few ms.
  if (refreshPending_) return;
  refreshPending_ = true;
  // Progress at 0, 10 and 30 ms leads to one refresh at about 50 ms, which copies the state of
  // that moment. Passing this as the context drops the call if the dialog is destroyed first.
  QTimer::singleShot(kOperateRefreshMs, this, [this] { RefreshRows(); });
}

platform::LRESULT CDlgOperateSetting::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.idFrom != IDC_REPORT || notify.code != vkreport::REPORT_NM_CHECKED) return 0;
  // Only a tick in the check column changes the operation.
  if (!notify.column || notify.column->GetItemIndex() != kItemCheck) return 0;
  if (auto* record = dynamic_cast<CVkSettingRecord*>(notify.record)) OnItemChecked(record);
  return 0;
}

void CDlgOperateSetting::OnItemChecked(CVkSettingRecord* record) {
  VK_TRY
    const vkreport::ReportRecordItem* check = record->GetItem(kItemCheck);
    if (!check) return;
    // The record's path tells the operation which row is meant. All rows are then read back, so
    // the report shows the operation's state for the other rows as well as this one.
    op_->SetRowChecked(record->GetPath(), check->IsChecked());
    RefreshRows();
  VK_CATCH_VOID("CDlgOperateSetting::OnItemChecked()")
}

bool CDlgOperateSetting::OnCommand(int id) {
  if (id == IDC_FETCH_PARA) {
    OnButtonFetchPara();
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}

void CDlgOperateSetting::OnOK() {
  VK_TRY
    if (op_->IsRunning()) return;
    // Handed to the operation, which supplies the counter; the bar's upper end is worked out from
    // it and from the rows counted in the operation.
    auto counted = [this](int counter) {
      const int upper =
          SettingOperation::ProgressUpperBound(op_->GetMode(), op_->GetOperationCode(),
                                               op_->CountSystemControllerRows(), op_->CountAudioRouterRows(), counter);
      // A bound below zero becomes 0. A range of 0 to 0 makes a Qt progress bar show a busy
      // indicator instead of a share.
      progress_->setRange(0, std::max(0, upper));
      progress_->setValue(0);
      progress_->show();
      // Both stay disabled until OnFetchFailed enables them; a run that ends with WM_CLOSE closes
      // the dialog instead.
      action_->setEnabled(false);
      fetch_->setEnabled(false);
    };
    if (op_->GetMode() == kSettingModeRestore)
      op_->StartRestore(counted);
    else
      op_->StartSave(counted);
  VK_CATCH_VOID("CDlgOperateSetting::OnOK()")
}

void CDlgOperateSetting::WaitForRun() {
  vkui::RunServingEvents([this] { op_->Join(); });
}

void CDlgOperateSetting::OnCancel() {
  VK_TRY
    if (waiting_) return;
    // Events are served during the wait, so Cancel can be pressed again. The flag makes that
    // nested call return at once and leaves it to the first one to end the dialog.
    waiting_ = true;
    op_->Cancel();
    // The worker's boxes are GUI work: they are shown while we wait here.
    WaitForRun();
    waiting_ = false;
  VK_CATCH_VOID("CDlgOperateSetting::OnCancel()")
  EndDialog(IDCANCEL);
}

void CDlgOperateSetting::OnSettingProgress(int position) {
  // A QProgressBar ignores values beyond its range. The cap lets it reach its end: with a maximum
  // of 300, position 302 is shown as 300.
  progress_->setValue(std::min(position, progress_->maximum()));
  ScheduleRefresh();
}

void CDlgOperateSetting::OnFetchFailed() {
  // Refreshed at once, not through the timer, so the failed rows are already marked when the fetch
  // button appears.
  RefreshRows();
  action_->setEnabled(true);
  progress_->hide();
  fetch_->setEnabled(true);
  fetch_->show();
}

void CDlgOperateSetting::OnButtonFetchPara() {
  VK_TRY
    if (!op_->StartFetchFailed()) return;
    action_->setEnabled(false);
    fetch_->setEnabled(false);
    // The end of this run is found by asking IsRunning every 50 ms, so the GUI thread stays free
    // meanwhile. The timer is a child of the dialog and goes with it if the dialog is destroyed
    // first.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
      if (op_->IsRunning()) return;
      poll->stop();
      // The timer is still sending the signal that called this code, so it may be deleted only
      // after control is back in the event loop.
      poll->deleteLater();
      // Joined only after IsRunning has turned false, and before the buttons allow another run.
      op_->Join();
      RefreshRows();
      action_->setEnabled(true);
      fetch_->setEnabled(true);
    });
    poll->start(kOperateRefreshMs);
  VK_CATCH_VOID("CDlgOperateSetting::OnButtonFetchPara()")
}

platform::LRESULT CDlgOperateSetting::OnMessage(platform::Message& m) {
  switch (m.msg) {
    case vkmsg::UM_SETTING_PROGRESS:
      // The message's wParam carries the position.
      OnSettingProgress(static_cast<int>(m.wParam));
      return 0;
    case vkmsg::UM_SETTING_FETCH_FAILED:
      OnFetchFailed();
      return 0;
    // This way round OnCancel, the Cancel and Join of the operation are left to the destructor.
    case vkmsg::WM_CLOSE:
      // The worker is done: close without waiting.
      EndDialog(IDCANCEL);
      return 0;
    default:
      return vkui::DialogBase::OnMessage(m);
  }
}

}  // namespace VkSetting
