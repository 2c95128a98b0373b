#pragma once
// Each frame controller's address and redundancy mode, radios that make the
// other controller active, and the matrix boards' take-over mode. The dialog
// asks its host through three hooks whether a side is active already and
// hands confirmed changes over as private messages.
#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgFrameControllerControl : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1801;
  enum enumMode { kNotFound = 0, kSingle = 1, kActive = 2, kStandby = 3 };

  explicit CDlgFrameControllerControl(QWidget* parent = nullptr);
  ~CDlgFrameControllerControl() override;

  void InitData(int primaryMode, const QString& primaryIP, int redundantMode, const QString& redundantIP);
  void InitTakeOverData(bool show, bool automatic);
  void EnableControl(bool enable);

 protected:
  // Hooks for the deriving host; the defaults answer false.
  virtual bool IsPrimatyActive() const;
  virtual bool IsRedauntActive() const;
  virtual bool IsAutoOfMatrix() const;

  bool OnCommand(int id) override;

 private:
  void InitSide(int side, int mode, const QString& ip);
  void OnModeRadio(int id);
  void OnTakeOver();
};

}  // namespace VkControl
