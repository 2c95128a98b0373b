#pragma once
// The small modal dialog of "Add Redundant" (mode 1: choose the partner from
// the list of candidates) and "Unpair Controllers" (mode 0: enter a new
// address). After OK the result holds the chosen or entered address.
#include <QString>
#include <vector>

#include "vkdialog/DialogEx.h"

namespace vkui {
class IPAddressCtrl;
class ListCtrl;
}  // namespace vkui

namespace VkControl {

class CDlgSystemInfoPairSetting : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 860;
  static constexpr size_t kMaxCandidates = 5000;
  enum : int { IDC_LABEL = 2129, IDC_ADDRESS = 2130, IDC_LIST = 2131 };

  explicit CDlgSystemInfoPairSetting(QWidget* parent = nullptr);
  ~CDlgSystemInfoPairSetting() override;

  void SetMode(int mode) { m_nMode = mode; }
  int GetMode() const { return m_nMode; }
  // Copies the candidates up to the first empty one, at most 5000.
  void SetList(const std::vector<QString>& list);
  const QString& GetResult() const { return m_strResult; }
  // Sets the dialog up for its mode, then runs it through the modal seam.
  int DoModal();
  void OnInitDialog();

  vkui::ListCtrl* GetList() const { return m_pList; }
  vkui::IPAddressCtrl* GetAddressCtrl() const { return m_pAddress; }

 protected:
  void OnOK() override;

 private:
  QString m_strResult;
  std::vector<QString> m_candidates;
  vkui::ListCtrl* m_pList = nullptr;
  vkui::IPAddressCtrl* m_pAddress = nullptr;
  int m_nMode = 1;
};

}  // namespace VkControl
