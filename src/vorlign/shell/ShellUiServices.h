#pragma once
// The user-interface services non-UI code calls, served on the GUI thread:
// boxes through the kit's modal seam, file dialogs and progress. A call from
// another thread is handed to the GUI thread and waited for.
#include <QObject>
#include <memory>

#include "vorlign/core/UiServices.h"

class QFileDialog;

class CShellUiServices : public QObject, public IUiServices {
  Q_OBJECT
 public:
  CShellUiServices();
  ~CShellUiServices() override;

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                      std::string& chosen) override;
  bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                      std::string& chosen) override;
  bool SaveFileDialogWithFilter(const std::string& title, const std::string& filter, const std::string& initialPath,
                                std::string& chosen, int& filterIndex) override;
  std::unique_ptr<IProgress> BeginProgress(const std::string& title) override;
  // Shown with CDlgYesNoPrompt.
  int YesNoPrompt(const std::string& question, const std::string& caption) override;
  // Shown with CDlgSelectSerialPort; Cancel is no port.
  bool SelectSerialPort(const std::vector<uint32_t>& ports, std::string& chosen) override;
  // CVkDlgDownloadCfgSelDev with the kind and configuration version.
  bool SelectConfigController(int32_t entityClass, int version, std::shared_ptr<CVkDevice>& chosen) override;
  // A CVkDlgDownloadDnSoftware over the active window.
  std::unique_ptr<IDownloadDialog> CreateDownloadDialog() override;

  // The file dialog the services show (open or save), before it runs.
  static std::unique_ptr<QFileDialog> MakeFileDialog(bool open, const std::string& title,
                                                     const std::string& initialPath, const QString& filters);
  // "Text (*.txt)|*.txt|All (*.*)|*.*||" as a Qt filter.
  static QString ToQtFilter(const std::string& filter);

  // Runs work on the GUI thread: inline there, else queued and waited for.
  static void RunOnGuiThread(const std::function<void()>& work);
  static bool IsGuiThread();
};
