#pragma once
// What the two revert dialogs share: the list of recorded downloads, each row
// remembering its pair member and how the current version compares with the
// recorded one, and the revert of the selected row (a download of the
// recorded image to that member, like a new download).
#include <string>
#include <vector>

#include "vkdialog/DialogBase.h"
#include "vorlign/devices/VkDevice.h"

namespace vkui {
class ListCtrl;
}

namespace VkSetting {

class CDlgRevertBase : public vkui::DialogBase {
  Q_OBJECT

 public:
  // How the current version compares with the recorded one.
  enum Mark { kNewer, kSame, kOlder };
  struct RowInfo {
    CVkDevicePtr member;
    Mark mark = kOlder;
  };

  void SetMembers(CVkDevicePtr active, CVkDevicePtr standby) {
    active_ = std::move(active);
    standby_ = std::move(standby);
  }
  void SetShowAdditionalType(bool show) { showAdditionalType_ = show; }

  vkui::ListCtrl* GetList() const { return list_; }
  const std::vector<RowInfo>& GetRows() const { return rows_; }
  // Reverts to the selected row's image.
  void OnRevert();

 protected:
  // What a column shows of a record; the additional type only with the flag.
  enum Role { kStatus, kAdditionalType, kVersion, kCurrentVersion, kPath, kDate };
  struct Column {
    const char* caption;
    int width;
    Role role;
  };
  CDlgRevertBase(unsigned templateId, const char* caption, const char* text, int listId, int revertId, int cancelId,
                 const char* noSelection, QWidget* parent);

  // The columns in their order.
  virtual std::vector<Column> Columns() const = 0;
  virtual void FillList() = 0;
  // Adds one row: the status, the record's image type, version, path and date.
  void AddRow(const CVkDevicePtr& member, const std::string& status, int imageType, const std::string& version,
              const std::string& path, const std::string& date);

  bool OnCommand(int id) override;
  void showEvent(QShowEvent* e) override;

  CVkDevicePtr active_;
  CVkDevicePtr standby_;
  bool showAdditionalType_ = true;

 private:
  void CreateColumns();
  int ColumnOf(Role role) const;

  int revertId_;
  int cancelId_;
  std::string noSelection_;
  vkui::ListCtrl* list_ = nullptr;
  std::vector<RowInfo> rows_;
  std::vector<Role> roles_;  // of the columns shown
  bool initialised_ = false;
};

}  // namespace VkSetting
