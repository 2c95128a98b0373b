#pragma once
// The reduced configuration progress (template 287) for the controller of a
// small-scale chassis: no buttons; its texts follow the pair's
// configuration variant, its wait is 300,000 ms in both directions, and the
// result comes as a message box before it ends by itself.
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"

class CDlgSSSCCfgUploadProgress : public CDlgCfgUploadProgress {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 287;
  static constexpr int IDC_PROGRESS = 1131;
  static constexpr int IDC_TEXT = 1132;

  CDlgSSSCCfgUploadProgress(std::shared_ptr<CVkSystemController> device, bool upload, bool showResult,
                            QWidget* parent = nullptr);

  // The opening text by the configuration variant (5: Saltor1500, else Lunet).
  static std::string OpeningText(bool upload, int configureVersion, const std::string& alias, const std::string& ip);

 protected:
  bool Prepare() override;
  std::string CurrentOpeningText() const override;
  int Wait() override;
  void OnDone() override;
};
