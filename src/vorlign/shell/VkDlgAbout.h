#pragma once
// "About Vorlign": the program's version and build, a notice line and two
// links (web site and support mail).
#include <string>

#include "vkdialog/DialogBase.h"

class CVkDlgAbout : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum {
    IDD = 98,
    IDC_ICON = 128,
    IDC_VERSION = 1004,
    IDC_REVISION = 1005,
    IDC_NOTICE = 1002,
    IDC_WEB_LINK = 1000,
    IDC_MAIL_LINK = 1001
  };
  static constexpr const char* kNotice = "Vorlign configures and monitors broadcast routing installations.";
  static constexpr const char* kWebSite = "https://www.example.com/vorlign";
  static constexpr const char* kSupportMail = "mailto:support@example.com";

  explicit CVkDlgAbout(QWidget* parent = nullptr);

  // "2, 0, 5, 17" gives "Vorlign Version 2.0.5".
  static std::string VersionText(const std::string& fileVersion);
};
