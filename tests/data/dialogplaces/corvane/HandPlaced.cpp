// A dialog that places one control through the kit and one by hand.
void Build(Dialog& dialog) {
  vkui::PlaceAt(dialog, new QComboBox(&dialog), 1001, QRect(10, 10, 80, 12));
  auto* list = new QListWidget(&dialog);
  list->setGeometry(
      dialog.MapDialogRect(QRect(10, 30, 80, 40)));
  limit = dialog.MapDialogRect(QRect(0, 0, 160, 40)).width();
}
