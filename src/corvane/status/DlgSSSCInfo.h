/*
 * Declares four pages that keep no data members and share no state. Setters are split by unit or
 * by kind of text, so a unit's identity and its versions arrive in separate calls. The system-info
 * and chassis-info pages can be filled by any caller, while the status and I/O board pages have
 * protected setters and can be filled only from a derived class.
 */
#pragma once
// The small-scale controller's display-only pages: the two units' identity
// and versions, the chassis status with its picture, and the chassis and I/O
// board identity. The host fills them with texts it has formatted; every value
// lives only in its control.
#include <QString>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgSSSCSystemInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 847;
  explicit CDlgSSSCSystemInfo(QWidget* parent = nullptr);
  ~CDlgSSSCSystemInfo() override;

  // The first seven arguments share one type, so the compiler accepts them in any order; swapping
  // mode and ip, for example, goes unnoticed until the page shows it.
  void InitPrimaryData(const QString& type, const QString& mode, const QString& ip, const QString& serial,
                       const QString& mac, const QString& powerSupply, const QString& fan, bool present, bool extended);
  void InitPriVersionData(const QString& mainApp, const QString& bootstrap, const QString& factoryApp,
                          const QString& redboot, bool present);
  void InitRedundantData(const QString& type, const QString& mode, const QString& ip, const QString& serial,
                         const QString& mac, const QString& powerSupply, const QString& fan, bool present,
                         bool extended);
  void InitRedVersionData(const QString& mainApp, const QString& bootstrap, const QString& factoryApp,
                          const QString& redboot, bool present);

 protected:
  // Protected, so a derived class can switch a zone without passing the unit's texts again.
  void SetPriZoneStatus(bool present, bool extended);
  void SetRedZoneStatus(bool present, bool extended);
};

class CDlgSSSCStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 839;
  explicit CDlgSSSCStatus(QWidget* parent = nullptr);
  ~CDlgSSSCStatus() override;

 protected:
  void UpdateCtrlData(const QString& name, const QString& ioSize, const QString& power, const QString& temperature);
  void UpdatePrimaryData(const QString& line1, const QString& line2, const QString& line3, bool present);
  void UpdateRedundantData(const QString& line1, const QString& line2, const QString& line3, bool present);
  // True: the Saltor1500 chassis.
  void InitDialogControl(bool saltor1500);
  bool OnInitDialog();

 private:
  // Private, unlike the zone switches of the system-info page: a derived host passes presence
  // through UpdatePrimaryData and UpdateRedundantData instead.
  void SetPriZoneStatus(bool present);
  void SetRedZoneStatus(bool present);
};

class CDlgSSSCInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 838;
  explicit CDlgSSSCInfo(QWidget* parent = nullptr);
  ~CDlgSSSCInfo() override;

  void InitData(const QString& type, const QString& serial);
  void InitVersionData(const QString& cpld);
};

class CDlgSSSCIOBrdInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 842;
  explicit CDlgSSSCIOBrdInfo(QWidget* parent = nullptr);
  ~CDlgSSSCIOBrdInfo() override;

 protected:
  void InitData(const QString& type, const QString& ioRange, const QString& fpgaVersion);
};

}  // namespace VkControl
