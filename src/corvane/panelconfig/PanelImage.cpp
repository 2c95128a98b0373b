/*
 * Keeps panel models under their names: records go in as copies and come out as pointers into the
 * table, which hold until the table is cleared or destroyed.
 */
#include "corvane/panelconfig/PanelImage.h"

namespace VkControl {

CPanelImage::CPanelImage() : m_pMap(std::make_unique<std::map<std::string, std::unique_ptr<PanelModel>>>()) {}

CPanelImage::~CPanelImage() { Clear(); }

PanelModel* CPanelImage::Find(const std::string& name) const {
  if (!m_pMap) return nullptr;
  const auto it = m_pMap->find(name);
  return it == m_pMap->end() ? nullptr : it->second.get();
}

int CPanelImage::Add(const PanelModel* model) {
  if (!model || !m_pMap || m_pMap->count(model->name)) return 0;
  m_pMap->emplace(model->name, std::make_unique<PanelModel>(*model));
  ++m_nCount;
  return 1;
}

void CPanelImage::Clear() {
  // With the map gone, Find returns null and Add returns 0.
  m_pMap.reset();
  m_nCount = 0;
}

}  // namespace VkControl
