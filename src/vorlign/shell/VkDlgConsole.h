#pragma once
// A text console to a box: one tab of the "Consoles" pane. What is typed or
// pasted is written to the console's transport; what the box sends arrives
// as UM_CONSOLE_RECV_CHAR and is appended (backspaces applied, the last 499
// lines kept). The transport is not owned: it belongs to the box's protocol
// or the port discovery.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "vkdialog/QtMessageTarget.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/shell/VkConsoleList.h"

class CVkConsoleRichEdit;
class CVkConsoleViewPane;
class QPushButton;

class CVkDlgConsole : public QWidget, public vkui::QtMessageTarget, public IVkConsole {
  Q_OBJECT

 public:
  enum { IDD = 239, IDC_EDIT = 1021, IDC_DOWNLOAD = 1033 };
  static constexpr int kMaxLines = 499;

  // pane: where the tab is (may be null); closed: asks the owner to remove
  // this console from its list (it is deleted there).
  CVkDlgConsole(CVkConsoleViewPane* pane, std::function<void(CVkDlgConsole*)> closed);
  ~CVkDlgConsole() override;

  // The dialog's initialisation, once its window exists.
  virtual void OnInitDialog();
  // Stores the transport; 1.
  virtual int SetCommunication(VkCommunication::CVkCommunication* transport);
  virtual void DoConnectedDevice(const CVkDevicePtr& device);
  virtual bool IsConsoleReady();

  void SetDevice(const CVkDevicePtr& device) { device_ = device; }
  CVkDevicePtr GetDevice() const { return device_; }
  const std::string& GetTitle() const { return title_; }
  CVkConsoleRichEdit* GetEdit() const { return edit_; }
  // The tab caption shown for this console.
  QString GetCaption() const;

  // --- IVkConsole ---
  std::string GetKey() const override { return key_; }
  const VkCommunication::CVkCommunication* GetTransport() const override { return transport_; }
  platform::HWND GetHandle() const override { return GetSafeHwnd(); }
  void Close() override;

  platform::LRESULT HandleMessage(platform::Message& m) override;

  // Message handlers (the GUI thread).
  int OnEditInputChar(int ch);
  void OnConsoleRecvChar(int count, const std::string& bytes);
  void OnConsolePortClose();
  int OnReconnectConsole(const CVkDevicePtr& device);
  void OnCommand(int id);

 protected:
  void SetTitle(const std::string& title);
  void SetCaption(const QString& caption);
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  std::string title_;
  VkCommunication::CVkCommunication* transport_ = nullptr;
  CVkDevicePtr device_;
  int buttonRow_ = 1;
  std::string key_;

 private:
  void OnConsoletextPaste();
  void FormatEditTextFont();
  // The box title of the device's type, or the title as it is.
  std::string TitleFor(const CVkDevicePtr& device) const;

  CVkConsoleViewPane* pane_;
  std::function<void(CVkDlgConsole*)> closed_;
  CVkConsoleRichEdit* edit_ = nullptr;
  QPushButton* download_ = nullptr;
  bool closing_ = false;
};
