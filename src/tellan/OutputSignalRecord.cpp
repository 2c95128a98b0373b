/*
 * Builds the rows of an output card's report and rewrites their cells by fixed index. The base
 * constructor creates cells 0 to 8 and fills the later ones through the same setters that updates
 * use; the SFP constructor runs after it and appends cells 9 and 10. Inserting a column therefore
 * means renumbering the GetItem calls behind it.
 */
#include "tellan/OutputSignalRecord.h"

namespace VkControl {

namespace {

QString YesNo(bool flag) { return flag ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace

COutputSignalRecord::COutputSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput,
                                         const QString& dataLock, const QString& frameInput, const QString& forceLock,
                                         const QString& aspect, bool safeGraticule, bool sideCrop, bool focusMode) {
  SetId(id);
  // The nine cells are created empty first, since the setters below look them up by index.
  for (int i = 0; i < 9; ++i) AddItem(std::make_unique<vkreport::ReportRecordItemText>());
  GetItem(0)->SetCaption(boardOutput);
  GetItem(1)->SetCaption(frameOutput);
  SetDataLock(dataLock);
  SetFrameInput(frameInput);
  SetPicture(forceLock, aspect, safeGraticule, sideCrop, focusMode);
}

COutputSignalRecord::~COutputSignalRecord() = default;

void COutputSignalRecord::SetDataLock(const QString& dataLock) { GetItem(2)->SetCaption(dataLock); }

void COutputSignalRecord::SetFrameInput(const QString& frameInput) { GetItem(3)->SetCaption(frameInput); }

// Cells 4 to 8 are rewritten together, so a caller has to pass all five values even when one
// changed.
void COutputSignalRecord::SetPicture(const QString& forceLock, const QString& aspect, bool safeGraticule, bool sideCrop,
                                     bool focusMode) {
  GetItem(4)->SetCaption(forceLock);
  GetItem(5)->SetCaption(aspect);
  GetItem(6)->SetCaption(YesNo(safeGraticule));
  GetItem(7)->SetCaption(YesNo(sideCrop));
  GetItem(8)->SetCaption(YesNo(focusMode));
}

COutputSFPSignalRecord::COutputSFPSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput,
                                               const QString& dataLock, const QString& frameInput,
                                               const QString& forceLock, const QString& aspect, bool safeGraticule,
                                               bool sideCrop, bool focusMode, const QString& sfpPower, uint32_t colour,
                                               const QString& sfp)
    : COutputSignalRecord(id, boardOutput, frameOutput, dataLock, frameInput, forceLock, aspect, safeGraticule,
                          sideCrop, focusMode) {
  // These must follow the base constructor's nine cells: they become 9 and 10, the indexes SetSFP
  // writes.
  AddItem(std::make_unique<vkreport::ReportRecordItemText>());
  AddItem(std::make_unique<vkreport::ReportRecordItemText>());
  SetSFP(sfpPower, colour, sfp);
}

COutputSFPSignalRecord::~COutputSFPSignalRecord() = default;

void COutputSFPSignalRecord::SetSFP(const QString& sfpPower, uint32_t colour, const QString& sfp) {
  GetItem(9)->SetCaption(sfpPower);
  // The colour goes to the power cell alone, not to the module text beside it.
  GetItem(9)->SetBackgroundColor(colour);
  GetItem(10)->SetCaption(sfp);
}

}  // namespace VkControl
