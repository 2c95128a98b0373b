#pragma once
// Chooses the system-controller model of a new offline configuration: the
// caller's models and "Saltor3000".
#include <map>
#include <string>

#include "vkdialog/DialogBase.h"

class CVkDlgSelectCfgDevType : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 254, IDC_TYPE = 1070, IDC_OK = 1071, IDC_CANCEL = 1072 };
  // The models offered, by name; what each name maps to is the caller's.
  using ModelMap = std::map<std::string, int>;

  explicit CVkDlgSelectCfgDevType(QWidget* parent = nullptr);

  const ModelMap* m_pModelMap = nullptr;
  std::string m_strModel;
  int32_t m_bSaltor3000 = 0;

 protected:
  bool OnCommand(int id) override;
  void showEvent(QShowEvent* e) override;

 private:
  void FillModels();
  bool m_bFilled = false;
};
