#pragma once
// A question with "Yes" and "No" (the default) under a caption of the
// caller's choice.
#include <string>

#include "vkdialog/DialogBase.h"

class CDlgYesNoPrompt : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 276, IDC_ICON = 275, IDC_QUESTION = 1116, IDC_YES = 1114, IDC_NO = 1115 };

  explicit CDlgYesNoPrompt(QWidget* parent = nullptr);

  std::string m_strQuestion;
  std::string m_strCaption = "Vorlign";

 protected:
  bool OnCommand(int id) override;
  void showEvent(QShowEvent* e) override;
};
