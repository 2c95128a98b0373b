#pragma once
// "Download Flash File" (template 260): the image's header data, every
// connected device the image fits with its version and the action the
// download would be, the selection buttons, and the download to the checked
// devices one after the other, with a short report between two devices.
#include <functional>
#include <string>
#include <vector>

#include "vkdialog/DialogBase.h"
#include "vorlign/maintenance/DownloadDeviceRows.h"

class CVkListCtrlEx;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace VkSetting {

class CDlgSelDownloadDev : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 260;
  static constexpr int IDC_DEVICE_LIST = 1073;
  static constexpr int IDC_IMAGE_PATH = 1090;
  static constexpr int IDC_BOARD_TYPE = 1091;
  static constexpr int IDC_ADDITIONAL_TYPE = 1092;
  static constexpr int IDC_DATE = 1093;
  static constexpr int IDC_VERSION = 1094;
  static constexpr int IDC_DOWNLOAD = 1095;
  static constexpr int IDC_SELECT_RELOADS = 1133;
  static constexpr int IDC_SELECT_BACKREV = 1134;
  static constexpr int IDC_MANUAL_SELECT = 1135;
  static constexpr int IDC_SELECT_ALL = 1136;
  static constexpr int IDC_SELECT_UPGRADES = 1137;
  static constexpr int kCheckColumn = 4;
  static constexpr int kMinWidth = 660;
  static constexpr int kMinHeight = 530;

  explicit CDlgSelDownloadDev(QWidget* parent = nullptr);
  ~CDlgSelDownloadDev() override;

  void SetImage(const FLASH_IMAGE_INFO& image, const std::string& path);
  // Where the rows come from (the program's rules and registry unless set).
  void SetRowRules(DownloadRowRules rules) { rules_ = std::move(rules); }
  void SetRootDevices(std::function<CVkDeviceList()> roots) { roots_ = std::move(roots); }

  // Fills the texts and the list (on the first show, or by the caller).
  bool OnInitDialog();
  void FillList();
  void OnDownload();
  void OnRowChecked(int row);
  void SortByColumn(int column);

  CVkListCtrlEx* GetList() const { return list_; }
  const FLASH_IMAGE_INFO& GetImage() const { return image_; }
  // The row's device; null outside the list.
  CVkDevicePtr GetRowDevice(int row) const;

 protected:
  bool OnCommand(int id) override;
  platform::LRESULT OnMessage(platform::Message& m) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Row {
    DownloadDeviceRow data;
    bool checked = false;
  };
  void Populate();
  void ReadChecks();
  void SelectByAction(const char* action);
  void CheckRow(int row, bool checked, bool notify);
  void Layout();

  FLASH_IMAGE_INFO image_;
  std::string path_;
  DownloadRowRules rules_;
  std::function<CVkDeviceList()> roots_;
  std::vector<Row> rows_;
  int sortAscending_ = 1;
  int sortColumn_ = 2;
  bool initialised_ = false;

  CVkListCtrlEx* list_ = nullptr;
  QGroupBox* group_ = nullptr;
  QLabel* version_ = nullptr;
  QPushButton* download_ = nullptr;
  QPushButton* exit_ = nullptr;
};

}  // namespace VkSetting
