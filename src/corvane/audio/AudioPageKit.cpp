#include "corvane/audio/AudioPageKit.h"

#include "vkdialog/VkStaticTables.h"

namespace audiokit {

void AttachStatusGrid(VkControl::CDialogEx* dlg, MyCug* grid, int placeholder) {
  grid->AttachGrid(dlg, placeholder);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid->SetGridDefault(def);
  grid->SetCurrentCellMode(1);
}

void FitGridToCells(MyCug* grid) { grid->resize(grid->GetTotalColsWidth(), grid->GetTotalRowsHeight()); }

void PaintRedOnError(QLineEdit* edit) {
  auto apply = [edit](const QString& text) {
    edit->setStyleSheet(text.contains(QLatin1String(VkControl::kTextError), Qt::CaseSensitive)
                            ? QStringLiteral("QLineEdit { background-color: %1; }")
                                  .arg(vkui::ToQColor(kErrorEdit).name())
                            : QString());
  };
  QObject::connect(edit, &QLineEdit::textChanged, edit, apply);
  apply(edit->text());
}

void PaintRedOnErrorAll(VkControl::CDialogEx* dlg) {
  for (QLineEdit* edit : dlg->findChildren<QLineEdit*>())
    if (edit->isReadOnly()) PaintRedOnError(edit);
}

}  // namespace audiokit
