/*
 * Adds a picture name to what the base class keeps; the name is stored unchecked as given, and
 * GetPicName returns a reference valid only while the object lives.
 */
#pragma once
// A picture shown by its name.
#include "vorlign/bdx/VkMultiParaDefine.h"

namespace VkBDXData {

class CVkPictureDefine : public CVkMultiParaDefine {
 public:
  CVkPictureDefine();
  CVkPictureDefine(const CVkPictureDefine& other) = default;
  CVkPictureDefine& operator=(const CVkPictureDefine& other) = default;
  ~CVkPictureDefine() override;

  const std::string& GetPicName() const { return m_strPicName; }
  void SetPicName(const std::string& name) { m_strPicName = name; }

 private:
  std::string m_strPicName;
};

}  // namespace VkBDXData
