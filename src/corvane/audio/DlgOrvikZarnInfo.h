#pragma once
// The controller pair's identity: for each controller its type, serial
// number, addresses, power-supply and fan summary and its versions (the
// Saltor1500's second label set adds the redboot version). Fields that report
// an error are painted red.
#include <QString>
#include <array>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgOrvikZarnInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 833;
  static constexpr int IDC_PRI_NOT_FOUND = 1761;
  static constexpr int IDC_RED_NOT_FOUND = 1762;

  // One side's ids: labels and edits of the rows Type, Serial Number, IP
  // Address, MAC Address, Power Supply, Fan, Boot, APP, CPLD, Redboot.
  struct Side {
    std::array<int, 10> labels;
    std::array<int, 10> edits;
    int notFound;
  };
  static const Side kPrimary;
  static const Side kRedundant;

  explicit CDlgOrvikZarnInfo(QWidget* parent = nullptr);
  ~CDlgOrvikZarnInfo() override;

  void InitPrimaryData(const QString& type, const QString& serial, const QString& ip, const QString& mac,
                       const QString& powerSupply, const QString& fan, bool found);
  void InitRedundantData(const QString& type, const QString& serial, const QString& ip, const QString& mac,
                         const QString& powerSupply, const QString& fan, bool found);
  void InitPriVersionData(const QString& first, const QString& second, const QString& third, const QString& fourth,
                          bool present, bool newLayout);
  void InitRedVersionData(const QString& first, const QString& second, const QString& third, const QString& fourth,
                          bool present, bool newLayout);

 private:
  void BuildSide(const Side& side, const QString& caption, int top);
  void InitData(const Side& side, const std::array<QString, 6>& texts, bool found);
  void InitVersionData(const Side& side, const std::array<QString, 4>& texts, bool present, bool newLayout);
};

}  // namespace VkControl
