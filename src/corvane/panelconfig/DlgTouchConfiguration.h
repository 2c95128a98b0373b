#pragma once
// The page on which an engineer chooses the picture of every key a 72-key
// touch panel can carry: sources, destinations, levels, salvos, the pages of
// the touch data-key lists and the four control keys, each on its own tab.
// A key's picture is made from its panel name, a custom text, one of twenty
// predefined pictures or a bitmap file, and written into the key's picture
// record of the configuration at once. A right click on the picture saves it
// as a bitmap file with its two panel files.
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class MySourceCug;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTextEdit;

namespace VkControl {

// Natural order of texts: runs of digits compare by value, other runs as
// texts ("Page 2" before "Page 10"). Equal texts compare false both ways.
bool NaturalLess(const QString& a, const QString& b);
// Maximal runs of digits and of other characters, left to right.
void SplitIntoDigitRuns(const QString& text, QStringList& runs);
// Data-key lists by name (ordinal); pages by NaturalLess of their names.
bool LessByListName(const p2_com_data_key_list_data* a, const p2_com_data_key_list_data* b);
bool LessByPageName(const p2_data_key_list_page& a, const p2_data_key_list_page& b);

class CDlgTouchConfiguration : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 861;
  static constexpr int IDC_TAB = 2160, IDC_SRC_GRID = 2163, IDC_DST_GRID = 2164, IDC_LEV_GRID = 2165,
                       IDC_SLV_GRID = 2166, IDC_PAGE_GRID = 2168, IDC_CTRL_GRID = 2172, IDC_TYPE_LABEL = 2171,
                       IDC_RADIO_DEFNAME = 2145, IDC_RADIO_CUSTOMTEXT = 2146, IDC_RADIO_CUSTOMIMAGE = 2147,
                       IDC_RADIO_STDIMAGE = 2148, IDC_PICTURE = 2143, IDC_CUSTOMTEXT = 2141, IDC_STDIMAGE = 2150,
                       IDC_FILENAME = 2170, IDC_SUBMIT = 2192;
  static constexpr int ID_SAVE_IMAGE = 32771;
  static constexpr int kTabCount = 6;
  static constexpr int kPictureWidth = 64, kPictureHeight = 32;
  static constexpr size_t kPictureBytes = 256;

  // The twenty predefined pictures: list position n is resource 941 + n.
  static constexpr int kFirstPredefinedId = 941;
  static const std::array<const char*, 20> kPredefinedNames;
  // The four control keys {key type, display name}.
  struct ControlKey {
    int32_t keyType;
    const char* name;
  };
  static const std::array<ControlKey, 4> kControlKeys;

  explicit CDlgTouchConfiguration(QWidget* parent = nullptr);
  ~CDlgTouchConfiguration() override;

  // Binds the configuration (not owned) and fills the six grids; without one
  // the page stays empty.
  void InitData(CSCCommonCfg* config);

  MySourceCug* GetGrid(int tab) const;
  int GetCurSelTab() const;
  // Commits a custom text still being typed, as leaving its edit would: the
  // view's close check calls it before it asks about the configuration.
  void CheckForChangedData() override;

  // The picture shown (null when none).
  const QImage& GetCurrentPicture() const { return m_picture; }
  // The resource picture of a predefined name; null for a name not in the table.
  static QImage PredefinedPicture(const QString& name);

  // --- the picture forms ---
  // The shown picture as a one-bit bitmap: 14-byte file header, 48-byte info
  // block with its two colours (black, then white) and the pixel rows, bottom
  // row first. 1 on success, 0 for a null picture.
  static int CreateBitBitmap(const QImage& picture, std::vector<uint8_t>& fileHeader, std::vector<uint8_t>& info,
                             std::vector<uint8_t>& bits);
  // The 256 stored bytes of a 64 x 32 picture; false (nothing written) when
  // it cannot be converted or has another size.
  static bool PictureToStored(const QImage& picture, unsigned char* stored);
  // A stored picture drawn: 64 x 32, black on white.
  static QImage StoredToPicture(const unsigned char* stored);
  // The bytes of the ".72p" file and the text of the ".txt" file of a one-bit
  // 64 x 32 bitmap; empty for any other.
  static std::string PanelFileBytes(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits);
  static std::string PanelFileText(const std::string& panelBytes);
  // Writes "<path without .bmp>.72p" and ".txt", each whole; nothing unless
  // the bitmap is 64 x 32 with one bit a pixel. The failure text, empty when
  // written (or nothing to write).
  static QString Create72pFiles(const std::filesystem::path& path, const std::vector<uint8_t>& info,
                                const std::vector<uint8_t>& bits);
  // The folder the picture files are chosen in (made when missing).
  static QString ButtonImagesFolder();

 protected:
  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // Handlers.
  void OnBnClickedRadioDefName();
  void OnBnClickedRadioCustomText();
  void OnBnClickedRadioCustomImage();
  void OnBnClickedRadioStdImage();
  void OnCbnSelchangeComboStdImage();
  void OnSelchange();
  void OnKillFocusCustomText();
  void OnLButtonDown(const QPoint& point);
  void OnRButtonDown(const QPoint& point);
  void OnSaveCustomTextImage();
  void OnBnClickedButtonSubmit();
  void OnSize();

 private:
  void OnInitDialog();
  void InitSrcListGrid();
  void InitDstListGrid();
  void InitLevListGrid();
  void InitSalvoListGrid();
  void InitPageListGrid();
  void InitControlListGrid();
  // Attaches and sets up a grid: columns, headings, widths.
  void SetUpGrid(MySourceCug& grid, int id, const QStringList& headings, int defWidth, long rows);
  void FinishGrid(MySourceCug& grid, long rows);
  // A row of the source or destination grid.
  struct TargetRow {
    uint16_t number;
    uint16_t id;
    QString engName;
    QString nickName;
  };
  // Fills the source (tab 0) or destination (tab 1) grid, sorted by number.
  void FillTargetGrid(int tab, const QStringList& headings, const std::vector<TargetRow>& rows);
  // Reentries are listed but in the small-scale variants.
  bool ListsReentries() const;
  // Selects the first predefined entry that begins with the text (letter
  // case ignored); none when no entry does.
  void SelectPredefined(const QString& text);

  MySourceCug* GetCurrSelGrid() const;
  bool GetCurImageEntry(p2_button_image& rec);
  QString GetImageTypeString(const _p2_data_key_com& key);
  void CreateBitmapFromCfg(int32_t type, uint16_t value1, uint16_t value2);
  void ClearCreationSelect();
  void ShowControl(int kind);
  void SubmitChange(int tab, long row);
  void LoadImageFile();
  // The key of a grid row; false when the row has none.
  bool KeyOfRow(int tab, long row, _p2_data_key_com& key) const;
  void ShowRow(int tab, long row);
  // The default name of the current row of the selected tab.
  QString DefaultNameOfCurrentRow() const;
  void OnGridCellChange(int tab, long oldRow, long newRow);

  // The picture forms of the dialog.
  void CreateBitmapFromString(const unsigned char* bits);
  void ShowTextAsPicture(const QString& text);
  void ShowPictureOfFile(const QString& path);
  void SetPicture(const QImage& picture);

  // Members to and from the controls.
  void LoadMembersFromControls();
  void LoadControlsFromMembers();
  void SetRadio(int id);
  int CheckedRadio() const;
  // Writes a record and tells the configuration that it changed.
  void StoreRecord(p2_button_image& rec);

  CSCCommonCfg* m_pConfig = nullptr;
  QString m_strCustomText;
  QString m_strUserFile;
  QImage m_picture;
  std::array<MySourceCug*, kTabCount> m_grids{};

  QTabBar* m_tab = nullptr;
  QLabel* m_typeLabel = nullptr;
  std::array<QRadioButton*, 4> m_radios{};  // in the order 2145, 2146, 2148, 2147
  QLabel* m_pictureCtrl = nullptr;
  QTextEdit* m_customText = nullptr;
  QComboBox* m_stdImage = nullptr;
  QLineEdit* m_fileName = nullptr;
  QPushButton* m_submit = nullptr;
  // Set while the close check ends the custom-text edit: the focus it loses
  // then ends nothing a second time.
  bool m_bEndingEdit = false;
};

}  // namespace VkControl
