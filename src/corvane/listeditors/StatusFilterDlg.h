#pragma once
// "Status Filter Selection": which kinds of unsolicited status items a
// serial port passes on, one check box per bit of the port's filter word.
// Enter and Escape act as in any modal dialog. The caller sets the protocol
// name and the word, runs it, and takes the word back after OK.
#include <QString>
#include <array>
#include <cstdint>

#include "vkdialog/DialogBase.h"

class QCheckBox;
class QPushButton;

class CStatusFilterDlg : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 821;

  // A bit of the word and the check box that shows it.
  struct FilterBox {
    int bit;
    int id;
    const char* text;
  };
  // In the boxes' order on the screen: left column top down, then right.
  static const std::array<FilterBox, 25> kBoxes;

  explicit CStatusFilterDlg(QWidget* parent = nullptr);
  ~CStatusFilterDlg() override;

  // Sets the caption and the boxes, then runs modally through the seam.
  int DoModal();

  QString m_strProtocol;
  uint32_t m_dwFilter = 0;

  QCheckBox* Box(int id) const;

 protected:
  void OnInitDialog();
  void OnOK() override;

 private:
  std::array<QCheckBox*, 25> m_boxes{};
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
