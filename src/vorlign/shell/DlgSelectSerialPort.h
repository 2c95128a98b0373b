#pragma once
// Picks one of the attached USB serial bridges; each row shows the port
// number and the box that answers on it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vkdialog/DialogBase.h"

class QTreeWidget;

class CDlgSelectSerialPort : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 258, IDC_PORT_LIST = 1076, IDC_SELECT = 1077, IDC_CANCEL = 1078 };

  // The ports listed, in their order.
  CDlgSelectSerialPort(std::vector<uint32_t> ports, QWidget* parent = nullptr);

  // The box text of a port ("Dorrin: RX-D100"), empty when none answers.
  static std::string DeviceForPort(uint32_t port);

  // After IDOK: the port number text of the chosen row.
  std::string m_strSelectedPort;

 protected:
  bool OnCommand(int id) override;

 private:
  QTreeWidget* m_pList = nullptr;
};
