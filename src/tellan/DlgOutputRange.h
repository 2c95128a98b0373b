#pragma once
// What the output reclock and HD-to-SD converter dialogs share: a start and
// an end output checked on "Execute", written back and handed to the host
// with the range; the setting itself is each dialog's.
#include <cstdint>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class COutputRangeDialog : public CDialogEx {
  Q_OBJECT

 public:
  // The controls and the one text in which the two dialogs differ.
  struct RangeIds {
    int startEdit;
    int endEdit;
    int execute;
    const char* startAboveEnd;
  };

  COutputRangeDialog(unsigned templateId, const RangeIds& ids, QWidget* parent);
  ~COutputRangeDialog() override;

  uint16_t GetFirstOutput() const { return m_nFirstOutput; }
  uint16_t GetLastOutput() const { return m_nLastOutput; }

 protected:
  void InitData(uint16_t firstOutput, uint16_t lastOutput);
  void EnableControl(bool enable);
  bool OnCommand(int id) override;
  void OnBnClickedButtonExecute();

  // The range group with its two edits, the button, at the dialog's layout.
  void BuildRange(int groupTop, int buttonTop);

 private:
  RangeIds m_ids;
  uint16_t m_nFirstOutput = 0;
  uint16_t m_nLastOutput = 0;
};

}  // namespace VkControl
