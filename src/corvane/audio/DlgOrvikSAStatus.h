#pragma once
// The standalone audio router's status: its picture, its name, I/O size,
// power and temperature, and its primary and redundant controllers (each
// three texts, or a not-found text in their place).
#include <QString>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgOrvikSAStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 855;
  static constexpr int IDC_SYSTEM_GROUP = 1951;
  static constexpr int IDC_IO_SIZE = 1952;
  static constexpr int IDC_POWER = 1953;
  static constexpr int IDC_TEMPERATURE = 1954;
  static constexpr int IDC_PRI_NOT_FOUND = 1943;
  static constexpr int IDC_RED_NOT_FOUND = 1944;
  static constexpr int kPrimaryEdits[3] = {1945, 1946, 1947};
  static constexpr int kRedundantEdits[3] = {1948, 1949, 1950};

  explicit CDlgOrvikSAStatus(QWidget* parent = nullptr);
  ~CDlgOrvikSAStatus() override;

  void UpdateCtrlData(const QString& name, const QString& ioSize, const QString& power, const QString& temperature);
  void UpdatePrimaryData(const QString& state, const QString& power, const QString& fan, bool found);
  void UpdateRedundantData(const QString& state, const QString& power, const QString& fan, bool found);

 private:
  void UpdateController(const int (&edits)[3], int notFound, const QString (&texts)[3], bool found);
};

}  // namespace VkControl
