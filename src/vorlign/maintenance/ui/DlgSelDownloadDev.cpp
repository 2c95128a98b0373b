/*
 * Turns the device tree and one image into a sortable, checkable list and passes the image to
 * DoDownload of each checked device. SetImage has to come before the first show, because
 * OnInitDialog copies the image data into the labels then. FillList builds rows_, SortByColumn
 * orders it and Populate shows it, handing the list raw pointers to the elements of rows_. A check
 * is held both in the list widget and in its Row: ReadChecks copies it from the widget, while
 * CheckRow writes both.
 */
#include "vorlign/maintenance/ui/DlgSelDownloadDev.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>

#include "platform/ByteOrder.h"
#include "vkdialog/VkListCtrlEx.h"
#include "vkshared/P2BoardRecords.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkP2Device.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/maintenance/ui/DlgDownloadFinish.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkSetting {

namespace dlgseldownloaddev {

constexpr int kSaltor1500 = 13;
constexpr size_t kParamBoardType = 4;  // big-endian word of a board-parameter record
constexpr int kHeaderTop = 10;
constexpr int kHeaderRow = 24;
// The five header rows end at 10 + 5 * 24 = 130. The group box (140), the radio buttons (162) and
// the list (190) are all placed from this value, so another header field needs the 5 raised.
constexpr int kVersionBottom = kHeaderTop + 5 * kHeaderRow;

bool IsMelkoBoardType(uint32_t type) { return type == 56 || type == 57; }

void PostEvent(int code, const CVkDevicePtr& device) {
  CVkP2Device::PostSystemEvent(code, device, VkDiscovery::DiscoveryAlarms().GetAlarmText(code));
}

}  // namespace dlgseldownloaddev

using namespace dlgseldownloaddev;

CDlgSelDownloadDev::CDlgSelDownloadDev(QWidget* parent)
    : vkui::DialogBase(IDD, parent), rules_(DownloadRowRules::Program()) {
  VK_TRY
    roots_ = [] { return CVkDBHarnwell::GetInstance()->GetDeviceList(); };
    setObjectName("DlgSelDownloadDev");
    setWindowTitle("Download Flash File");
    setWindowIcon(QApplication::windowIcon());
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    struct Field {
      const char* label;
      int id;
    };
    const Field fields[] = {{"File Path:", IDC_IMAGE_PATH},
                            {"Board Type:", IDC_BOARD_TYPE},
                            {"Additional Type:", IDC_ADDITIONAL_TYPE},
                            {"Date:", IDC_DATE},
                            {"Version:", IDC_VERSION}};
    int y = kHeaderTop;
    for (const Field& f : fields) {
      auto* label = new QLabel(f.label, this);
      label->setGeometry(20, y, 110, 20);
      auto* value = new QLabel(this);
      vkui::SetCtrlId(value, f.id);
      value->setGeometry(135, y, 380, 20);
      if (f.id == IDC_VERSION) version_ = value;
      y += kHeaderRow;
    }

    const struct {
      const char* text;
      int id;
    } buttons[] = {{"Manual Select", IDC_MANUAL_SELECT},
                   {"Select All", IDC_SELECT_ALL},
                   {"Select Upgrades", IDC_SELECT_UPGRADES},
                   {"Select Reloads", IDC_SELECT_RELOADS},
                   {"Select BackRev", IDC_SELECT_BACKREV}};
    // The five buttons start at 20, 142, 264, 386 and 508; the last one ends at 626, which still
    // fits the minimum width of 660.
    int x = 20;
    for (const auto& b : buttons) {
      auto* radio = new QRadioButton(b.text, this);
      vkui::SetCtrlId(radio, b.id);
      radio->setObjectName(QString::number(b.id));
      radio->setGeometry(x, kVersionBottom + 32, 118, 20);
      x += 122;
    }

    group_ = new QGroupBox("The corresponding connected device:", this);
    // Qt stacks a newer sibling above the older ones, so without this the group box would lie over
    // the radio buttons created before it.
    group_->lower();
    list_ = new CVkListCtrlEx(this);
    vkui::SetCtrlId(list_, IDC_DEVICE_LIST);
    list_->setObjectName(QString::number(IDC_DEVICE_LIST));
    list_->SetExtendedStyle(vkui::LVS_EX_FULLROWSELECT | vkui::LVS_EX_GRIDLINES);
    list_->InsertColumn(0, "Device Type", vkui::LVCFMT_LEFT, 190);
    list_->InsertColumn(1, "Device Name", vkui::LVCFMT_CENTER, 130);
    list_->InsertColumn(2, "IP Address", vkui::LVCFMT_CENTER, 100);
    list_->InsertColumn(3, "Version", vkui::LVCFMT_CENTER, 80);
    list_->InsertColumn(4, "Select Action", vkui::LVCFMT_LEFT, 100);
    list_->SetColumnCheckable(kCheckColumn);
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int col) { SortByColumn(col); });

    download_ = new QPushButton("Download", this);
    vkui::SetCtrlId(download_, IDC_DOWNLOAD);
    download_->setObjectName(QString::number(IDC_DOWNLOAD));
    exit_ = new QPushButton("Exit", this);
    vkui::SetCtrlId(exit_, IDCANCEL);
    exit_->setObjectName("IDCANCEL");
    Layout();
  VK_CATCH_VOID("CDlgSelDownloadDev::CDlgSelDownloadDev()")
}

CDlgSelDownloadDev::~CDlgSelDownloadDev() {
  // The list is a child widget that Qt deletes only after rows_ is gone, so its pointers into
  // rows_ are dropped first.
  if (list_) list_->DeleteAllItems();
}

void CDlgSelDownloadDev::SetImage(const FLASH_IMAGE_INFO& image, const std::string& path) {
  image_ = image;
  path_ = path;
}

// Goes through the pointer stored with the list row, not through an index into rows_. A missing
// record or pointer gives null.
CVkDevicePtr CDlgSelDownloadDev::GetRowDevice(int row) const {
  auto* record = list_->GetItemRecord(row);
  if (!record || !record->pUserData) return nullptr;
  return static_cast<const Row*>(record->pUserData)->data.device;
}

void CDlgSelDownloadDev::resizeEvent(QResizeEvent* e) {
  DialogBase::resizeEvent(e);
  Layout();
}

// Does nothing until the list exists, as a resize may arrive earlier. At 660 x 530 the group box
// spans 140 to 482, the list 190 to 472, and the buttons start at 492. The max calls keep a small
// window from giving negative sizes.
void CDlgSelDownloadDev::Layout() {
  if (!list_) return;
  const int w = width(), h = height();
  group_->setGeometry(10, kVersionBottom + 10, std::max(0, w - 20), std::max(0, h - 48 - kVersionBottom - 10));
  list_->setGeometry(20, kVersionBottom + 60, std::max(0, w - 40), std::max(0, h - 58 - kVersionBottom - 60));
  download_->setGeometry(w - 200, h - 38, 90, 28);
  exit_->setGeometry(w - 100, h - 38, 90, 28);
}

void CDlgSelDownloadDev::showEvent(QShowEvent* e) {
  // A caller may already have run OnInitDialog itself; the flag then keeps the first show from
  // filling everything again.
  if (!initialised_) OnInitDialog();
  DialogBase::showEvent(e);
}

bool CDlgSelDownloadDev::OnInitDialog() {
  VK_TRY
    initialised_ = true;
    findControl(IDC_IMAGE_PATH)->setProperty("text", QString::fromStdString(path_));
    version_->setText(QString::fromStdString(image_.version));
    char date[64];
    std::snprintf(date, sizeof date, "%02d/%02d/%d %02d:%02d", image_.month, image_.day, image_.year, image_.hour,
                  image_.minute);
    findControl(IDC_DATE)->setProperty("text", QString(date));
    findControl(IDC_BOARD_TYPE)->setProperty("text", QString::fromStdString(GetBoardTypeName(image_.boardType)));
    findControl(IDC_ADDITIONAL_TYPE)
        ->setProperty("text", QString::fromStdString(GetImageTypeName(static_cast<int>(image_.imageType))));
    FillList();
    if (auto* manual = findControl<QRadioButton>(IDC_MANUAL_SELECT)) manual->setChecked(true);
    return true;
  VK_CATCH_RETURN("CDlgSelDownloadDev::OnInitDialog()", true)
}

// Rebuilds the rows from the current devices with every check cleared, but keeps the sort column
// and direction.
void CDlgSelDownloadDev::FillList() {
  VK_TRY
    DownloadRowBuilder builder(image_, rules_);
    list_->DeleteAllItems();  // its rows point into the old rows
    rows_.clear();
    for (auto& row : builder.Build(roots_ ? roots_() : CVkDeviceList())) rows_.push_back({std::move(row), false});
    // SortByColumn flips the direction when it gets the current column again, so it is flipped
    // beforehand: 1 becomes 0 here and 1 again there.
    sortAscending_ = 1 - sortAscending_;  // the sort below keeps the direction
    SortByColumn(sortColumn_);
  VK_CATCH_VOID("CDlgSelDownloadDev::FillList()")
}

// Brings the Row flags up to date with what the user clicked. This has to happen before rows_ is
// reordered, since Populate restores the checks from those flags.
void CDlgSelDownloadDev::ReadChecks() {
  for (int i = 0; i < list_->GetItemCount() && i < static_cast<int>(rows_.size()); ++i)
    if (auto* record = list_->GetItemRecord(i); record && record->pUserData)
      static_cast<Row*>(record->pUserData)->checked = list_->GetItemCheck(i, kCheckColumn) != 0;
}

void CDlgSelDownloadDev::SortByColumn(int column) {
  VK_TRY
    if (column < 0 || column > kCheckColumn) return;
    ReadChecks();
    // The same column again reverses the order; a different column starts ascending.
    if (column == sortColumn_)
      sortAscending_ = 1 - sortAscending_;
    else
      sortAscending_ = 1;
    sortColumn_ = column;
    const bool ascending = sortAscending_ == 1;
    // Equal rows compare false in both directions and so keep their previous order. Sorting by
    // name and then by type leaves the names ordered within each type.
    std::stable_sort(rows_.begin(), rows_.end(), [column, ascending](const Row& a, const Row& b) {
      const int c = CompareDownloadRows(a.data, b.data, column);
      return ascending ? c < 0 : c > 0;
    });
    Populate();
  VK_CATCH_VOID("CDlgSelDownloadDev::SortByColumn()")
}

// Must run after every change to the order or size of rows_, because each list row stores the
// address of a rows_ element and would otherwise show one device and refer to another.
void CDlgSelDownloadDev::Populate() {
  list_->DeleteAllItems();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const auto& d = rows_[i].data;
    const int row = list_->InsertItem(static_cast<int>(i), QString::fromStdString(d.type));
    list_->SetItemText(row, 1, QString::fromStdString(d.name));
    list_->SetItemText(row, 2, QString::fromStdString(d.address));
    list_->SetItemText(row, 3, QString::fromStdString(d.version));
    list_->SetItemText(row, 4, QString::fromStdString(d.action));
    list_->SetItemDataPtr(row, &rows_[i]);
    list_->SetItemCheck(row, kCheckColumn, rows_[i].checked);
  }
  list_->viewport()->update();
}

// Sets the widget and the Row together so that they agree. With `notify`, the pair rule runs only
// when the row goes from unchecked to checked.
void CDlgSelDownloadDev::CheckRow(int row, bool checked, bool notify) {
  const bool was = list_->GetItemCheck(row, kCheckColumn) != 0;
  list_->SetItemCheck(row, kCheckColumn, checked);
  if (auto* record = list_->GetItemRecord(row); record && record->pUserData)
    static_cast<Row*>(record->pUserData)->checked = checked;
  if (notify && checked && !was) OnRowChecked(row);
}

// Works in two passes: first each row is checked or cleared by its action text, then the pair rule
// is applied. If rows 2 and 5 belong to one redundant pair and both match, row 2 clears row 5,
// which the second pass then skips, so the first one stays.
void CDlgSelDownloadDev::SelectByAction(const char* action) {
  for (int i = 0; i < list_->GetItemCount(); ++i)
    CheckRow(i, list_->GetItemText(i, kCheckColumn) == QLatin1String(action), false);
  for (int i = 0; i < list_->GetItemCount(); ++i)
    if (list_->GetItemCheck(i, kCheckColumn)) OnRowChecked(i);
}

void CDlgSelDownloadDev::OnRowChecked(int row) {
  VK_TRY
    CVkDevicePtr device = GetRowDevice(row);
    if (!device || !list_->GetItemCheck(row, kCheckColumn)) return;
    CVkDevicePtr parent = device->GetParent();
    // Devices without a parent, or whose parent has no redundant controllers, can be checked in
    // any number.
    if (!parent || !rules_.hasRedundantControllers || !rules_.hasRedundantControllers(parent)) return;
    // At most one member of such a pair is downloaded.
    for (int i = 0; i < list_->GetItemCount(); ++i) {
      if (i == row || !list_->GetItemCheck(i, kCheckColumn)) continue;
      CVkDevicePtr other = GetRowDevice(i);
      // Clearing passes notify as false, so this method does not call itself again.
      if (other && other->GetParent() == parent) CheckRow(i, false, false);
    }
    list_->viewport()->update();
  VK_CATCH_VOID("CDlgSelDownloadDev::OnRowChecked()")
}

platform::LRESULT CDlgSelDownloadDev::OnMessage(platform::Message& m) {
  if (m.msg == vkmsg::UM_LIST_CELL_CHECKED) {
    // The click has changed only the widget, so the Row flags are refreshed before the pair rule
    // looks at the row.
    ReadChecks();
    OnRowChecked(static_cast<int>(m.wParam));
    return 0;
  }
  return DialogBase::OnMessage(m);
}

bool CDlgSelDownloadDev::OnCommand(int id) {
  switch (id) {
    case IDC_MANUAL_SELECT:
      for (int i = 0; i < list_->GetItemCount(); ++i) CheckRow(i, false, false);
      break;
    case IDC_SELECT_ALL:
      // Each row is checked with notify on, so the pair rule runs at once. For redundant members
      // in rows 2 and 5, checking row 5 clears row 2 and the last one stays, unlike in
      // SelectByAction.
      for (int i = 0; i < list_->GetItemCount(); ++i)
        if (!list_->GetItemCheck(i, kCheckColumn)) CheckRow(i, true, true);
      break;
    case IDC_SELECT_UPGRADES:
      SelectByAction("Upgrade");
      break;
    case IDC_SELECT_RELOADS:
      SelectByAction("Reload");
      break;
    case IDC_SELECT_BACKREV:
      SelectByAction("Backrev");
      break;
    case IDC_DOWNLOAD:
      OnDownload();
      return true;
    case IDOK:
      return true;  // Enter does not download
    default:
      return DialogBase::OnCommand(id);
  }
  list_->viewport()->update();
  return true;
}

void CDlgSelDownloadDev::OnDownload() {
  VK_TRY
    ReadChecks();
    // The choice is copied before the loop starts, because checks are cleared as devices succeed.
    // The type text is kept for the standby test below.
    struct Chosen {
      CVkDevicePtr device;
      int row;
      std::string type;
    };
    std::vector<Chosen> chosen;
    for (int i = 0; i < list_->GetItemCount(); ++i)
      if (list_->GetItemCheck(i, kCheckColumn))
        chosen.push_back({GetRowDevice(i), i, list_->GetItemText(i, 0).toStdString()});
    if (chosen.empty()) {
      MessageBox("A device has not been selected.");
      return;
    }
    // Pinging is stopped for the whole run and started again after the loop. An empty choice has
    // already returned, so it leaves the thread alone.
    DeviceServices().StopPingThread();
    VK_TRY
      const size_t n = chosen.size();
      for (size_t i = 0; i < n; ++i) {
        const CVkDevicePtr& d = chosen[i].device;
        // Devices that are gone, inactive or not downloadable are passed over without an event or
        // a report.
        if (!d || !d->IsActive() || !d->IsDownloadable()) continue;
        const bool last = i + 1 == n;
        // Each device starts from the image's own board type.
        FLASH_IMAGE_INFO info = image_;
        const int32_t type = d->GetDeviceType();
        if (type == DeviceType::OrvikSubBoard) {
          if (auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(d))
            board->SetDownloadSide(chosen[i].type.rfind("[Standby]", 0) == 0 ? 0 : 1);
        }
        std::shared_ptr<CVkSSSC> melkoChassis;
        if (type == DeviceType::SSSCSubBoard && IsMelkoBoardType(image_.boardType) &&
            ControllerEntityTypeOf(d) == kSaltor1500) {
          auto board = std::dynamic_pointer_cast<CVkSSSCSubBoard>(d);
          melkoChassis = std::dynamic_pointer_cast<CVkSSSC>(d->GetParent());
          p2_present_board_parameter_data record{};
          // The record is looked up by board key plus one, so key 0 asks for record 1. A failed
          // cast gives -1, which the range test rejects, as it does anything that would not fit in
          // 16 bits. If the lookup fails, info keeps the image's board type.
          const int key = board ? board->GetBoardKey() + 1 : -1;
          if (melkoChassis && key > 0 && key <= 0xFFFF &&
              melkoChassis->GetBoardParameterData(&record, static_cast<uint16_t>(key)))
            info.boardType = platform::PayloadReader(record.bytes).BE16(kParamBoardType);
        }
        const int ok = d->DoDownload(path_, info, last);
        if (ok) {
          // The record gets the same info that was downloaded, including a board type replaced
          // above. Clearing the check marks the device as done in the list.
          d->WriteDownloadRecord(path_, info);
          CheckRow(chosen[i].row, false, false);
          PostEvent(vkevent::DownloadOk, d);
          // Asks the active controller for the board's data again, but only if the type in info is
          // still 56 or 57 after the lookup.
          if (melkoChassis && IsMelkoBoardType(info.boardType))
            if (auto pair = melkoChassis->GetHASystemController())
              if (auto active = pair->GetActiveSystemController())
                active->RequestBoardData(1, static_cast<uint16_t>(info.boardType), 0);
        } else {
          PostEvent(vkevent::DownloadFailed, d);
        }
        // The report appears only between devices: with three downloads it comes after the first
        // and the second, and the user can cancel the remaining ones there.
        if (last) break;
        CDlgDownloadFinish finish(ok ? "One device download finished." : "One device download failed.", this);
        finish.DoModal();
        if (finish.cancelRequested) {
          PostEvent(vkevent::DownloadCanceled, nullptr);
          break;
        }
      }
    VK_CATCH_VOID("CDlgSelDownloadDev::OnDownload()")
    DeviceServices().StartPingThread();
    // The versions and actions may have changed, so the rows are built again. This also clears the
    // checks of devices whose download failed.
    FillList();
  VK_CATCH_VOID("CDlgSelDownloadDev::OnDownload()")
}

}  // namespace VkSetting
