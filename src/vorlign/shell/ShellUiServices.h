#pragma once
// The user-interface services non-UI code calls, served on the GUI thread:
// boxes through the kit's modal seam, file dialogs and progress. A call from
// another thread is handed to the GUI thread and waited for.
#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "vorlign/core/UiServices.h"

class QFileDialog;
class QMessageBox;

class CShellUiServices : public QObject, public IUiServices {
  Q_OBJECT
 public:
  CShellUiServices();
  ~CShellUiServices() override;

  // An OK-only box asked for while another box is open is held and shown
  // once that box (and every box held before it) is answered: the answer is
  // IDOK at once. Any other box is shown at once.
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  // The boxes held, for the whole program (GUI thread).
  static size_t GetHeldBoxCount();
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
  // Once the hand-overs have ended, work asked for from another thread and
  // not yet begun is dropped and the caller goes on with its default answer.
  static void RunOnGuiThread(const std::function<void()>& work);
  // The program is closing: the GUI thread may join a worker without serving
  // it (a dialog's loop ended by the quit), so no worker waits for it any more.
  static void EndHandOvers();
  // A new main window serves the hand-overs again.
  static void ResumeHandOvers();
  // Workers waiting for their work to run on the GUI thread.
  static size_t GetWaitingHandOverCount();
  static bool IsGuiThread();

 private:
  // A message box on the screen that waits for its answer; null when none is.
  static QMessageBox* OpenBox();
  static int ShowBox(const std::string& text, const std::string& caption, unsigned type);
  // Shows the held boxes in turn, waiting for any box that is open.
  static void ShowHeldBoxes();
  static void ShowHeldBoxesAfter(QMessageBox* open);
};
