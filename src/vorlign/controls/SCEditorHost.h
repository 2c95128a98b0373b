#pragma once
// What every system-controller configuration editor host shares: the editor
// dialog as a child page of the view, filled from the pair's model (after
// its offer to load the configuration) or from the model given, and kept
// alive while the editor shows it, even when the pair puts a new model in
// place meanwhile. The interface says whose pair it is, and so which
// online-update pane the edits go to: a stand-alone pair's or the pair of
// a small-scale chassis.
#include <QObject>
#include <QWidget>
#include <memory>

#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCConfigControl.h"

class CSCCommonCfg;

namespace VkControl {

// Holds the shown model as a child of the dialog, so that it goes only
// after the dialog's own destructor, which may still read it.
class CSCShownModelKeeper : public QObject {
 public:
  CSCShownModelKeeper(QObject* dialog, std::shared_ptr<CSCCommonCfg> model)
      : QObject(dialog), model_(std::move(model)) {}

 private:
  std::shared_ptr<CSCCommonCfg> model_;
};

template <class Dialog, bool Moves = true, class Interface = CSCConfigControl>
class CSCEditorHost : public Dialog, public Interface {
 public:
  explicit CSCEditorHost(QWidget* parent) : Dialog(parent) { Dialog::setWindowFlags(Qt::Widget); }

  void InitControl() override {
    std::shared_ptr<CSCCommonCfg> cfg = this->OpenConfiguration();
    if (!cfg) return;
    BeforeInitData();
    new CSCShownModelKeeper(this, cfg);
    this->m_pShownCfg = cfg;
    InitEditor(cfg.get());
  }
  void DoDestroy() override { Dialog::close(); }
  void MoveControl(const VkBDXData::BDX_RECT& r) override {
    if constexpr (Moves) {
      Dialog::setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
      Dialog::update();
    }
  }
  bool IsDataChanged() override { return false; }

 protected:
  // Steps of a member before the editor is filled (only with a model).
  virtual void BeforeInitData() {}
  // Fills the editor from the model; a member whose editor takes more than
  // the model (capability flags, addresses) fills it here.
  virtual void InitEditor(CSCCommonCfg* cfg) {
    if constexpr (requires(Dialog & d, CSCCommonCfg * c) { d.InitData(c); }) Dialog::InitData(cfg);
  }
};

}  // namespace VkControl
