#pragma once
// A page that previews the colours of the five classes of panel keys
// (sources, destinations, salvos, levels, control keys): for each a list of
// eight colours and a 64 x 32 preview of the class name on the colour
// chosen. The colours live only while the page is open; the configuration is
// neither read nor written.
#include <QImage>
#include <array>
#include <cstdint>

#include "corvane/controls/SCCfgDlg.h"
#include "vkdialog/ColorConvert.h"

class CSCCommonCfg;
class QComboBox;
class QLabel;

namespace VkControl {

class CDlgButtonColors : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 2173;
  static constexpr int IDC_FIRST_LIST = 2174;     // 2174 to 2178
  static constexpr int IDC_FIRST_PREVIEW = 2193;  // 2193 to 2197
  static constexpr int IDC_RESET = 2179, IDC_BUTTON2 = 2180;
  static constexpr int kClassCount = 5;
  static constexpr int kColorCount = 8;

  // The class texts SOURCE, DEST, SALVO, LEVEL, CTRL.
  static const std::array<const char*, kClassCount> kClassTexts;
  // The colour of a list position: Blue, Cyan, Green, Orange, Purple, Red,
  // White (not pure white), Yellow.
  static const std::array<COLORREF, kColorCount> kColors;

  explicit CDlgButtonColors(QWidget* parent = nullptr);
  ~CDlgButtonColors() override;

  // Keeps nothing: the page works on its own colours.
  void InitData(CSCCommonCfg* config);

  // The colour index of a class and the picture its preview shows.
  int GetColorIndex(int cls) const { return m_colors[static_cast<size_t>(cls)]; }
  QImage GetPreview(int cls) const;

 protected:
  bool OnCommand(int id) override;

  void OnSourceChanged() { OnClassChanged(0); }
  void OnDestinationChanged() { OnClassChanged(1); }
  void OnSalvoChanged() { OnClassChanged(2); }
  void OnLevelChanged() { OnClassChanged(3); }
  void OnControlChanged() { OnClassChanged(4); }
  void OnBnClickedButtonReset();

 private:
  void OnInitDialog();
  void OnClassChanged(int cls);
  // Reads the list positions (each 0 to 7).
  void LoadIndexesFromLists();
  QImage GenerateTextBitmap(int color, const QString& text);
  void ShowPreview(int cls);

  std::array<QLabel*, kClassCount> m_previews{};
  std::array<QComboBox*, kClassCount> m_lists{};
  QImage m_picture;
  std::array<int, kClassCount> m_listIndexes{};
  std::array<int, kClassCount> m_colors{};
};

}  // namespace VkControl
