#pragma once
// One control of a description's zone: its type, the parameter it shows, its
// caption and size, and the content of the same pane it is bound to.
#include <cstdint>
#include <string>

#include "vorlign/bdx/BDXRect.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkControlDefine {
 public:
  CVkControlDefine();
  // A copy keeps pointing at the source's content until AdjustControl.
  CVkControlDefine(const CVkControlDefine& other) = default;
  CVkControlDefine& operator=(const CVkControlDefine& other) = default;
  virtual ~CVkControlDefine();

  // The bound content's value; nothing or empty while unbound.
  virtual void SetValue(const std::string& text);
  virtual std::string GetValue() const;
  virtual std::string GetDefault() const;
  // Binds to the content named PName (an unknown name keeps the binding);
  // an editable control other than a button or a static text makes its
  // content settable.
  virtual void AdjustControl(const CVkBDXContentIndex& contents);

  const std::string& GetControlID() const { return m_strId; }
  void SetControlID(const std::string& id) { m_strId = id; }
  BDX_RECT GetRect() const;
  std::string GetWenName() const;
  // Its own label, else its content's.
  std::string GetLabel() const;
  // True while unbound.
  bool IsLocalContent() const;
  bool IsContentReceived() const;

  uint32_t GetType() const { return m_nType; }
  void SetType(uint32_t type) { m_nType = type; }
  const std::string& GetPName() const { return m_strPName; }
  void SetPName(const std::string& name) { m_strPName = name; }
  const std::string& GetOwnLabel() const { return m_strLabel; }
  void SetLabel(const std::string& label) { m_strLabel = label; }
  int32_t GetX() const { return m_nX; }
  int32_t GetY() const { return m_nY; }
  void SetPosition(int32_t x, int32_t y) {
    m_nX = x;
    m_nY = y;
  }
  int32_t GetWidth() const { return m_nWidth; }
  void SetWidth(int32_t width) { m_nWidth = width; }
  int32_t GetHeight() const { return m_nHeight; }
  void SetHeight(int32_t height) { m_nHeight = height; }
  uint32_t GetBorder() const { return m_nBorder; }
  void SetBorder(uint32_t border) { m_nBorder = border; }
  uint32_t GetAlignment() const { return m_nAlignment; }
  void SetAlignment(uint32_t alignment) { m_nAlignment = alignment; }
  uint32_t GetEditable() const { return m_nEditable; }
  void SetEditable(uint32_t editable) { m_nEditable = editable; }
  uint32_t GetOrder() const { return m_nOrder; }
  void SetOrder(uint32_t order) { m_nOrder = order; }
  CVkBDXContent* GetContent() const { return m_pContent; }
  void SetContent(CVkBDXContent* content) { m_pContent = content; }
  uint32_t GetVertical() const { return m_nVertical; }
  void SetVertical(uint32_t vertical) { m_nVertical = vertical; }

 private:
  uint32_t m_nType = 0;
  std::string m_strId;
  std::string m_strPName;
  std::string m_strLabel;
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  uint32_t m_nBorder = 1;
  uint32_t m_nAlignment = 0;
  uint32_t m_nEditable = 1;
  uint32_t m_nOrder = 0;
  CVkBDXContent* m_pContent = nullptr;
  uint32_t m_nVertical = 0;
};

}  // namespace VkBDXData
