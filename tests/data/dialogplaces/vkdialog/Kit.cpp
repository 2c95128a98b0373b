// The kit itself maps rectangles.
QWidget* PlaceAt(DialogBase& dialog, QWidget* control, int id, const QRect& dlu) {
  control->setGeometry(dialog.MapDialogRect(dlu));
  return control;
}
