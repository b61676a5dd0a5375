/*
 * Turns style elements from XML nodes into records and, for number formats and cell styles, also
 * fills new records from values in memory. Each node constructor stores the parent and then calls
 * GetElementData, which takes the name, reads the attributes where the class reads them, then the
 * children, and builds the key last. A failed read returns before the key is touched. CT_dxf hands
 * known children to their own classes, while CT_cellStyle and CT_tableStyle keep theirs
 * generically.
 */
#include "parts/book/NumFmts.h"

#include "framework/ElementReading.h"

#include <memory>

#include "framework/TextUtil.h"
#include "parts/book/Borders.h"
#include "parts/book/CellFormats.h"
#include "parts/book/Colors.h"
#include "parts/book/Fills.h"
#include "parts/book/Fonts.h"

namespace Tabulo {

namespace {

// Child elements kept generically, in document order. 1, or 0 when a child
// cannot be fetched.
int32_t ReadGenericChildren(CXlsxBase& element, const CXlsxNode* node) {
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, 0) != kDomOk) return 0;
    const CXlsxNode& c = children.Current();
    // Text and comment nodes between the children are passed over. A failed fetch ends the walk,
    // but children added before it stay on the element.
    if (c.IsElement()) element.AddChild(&c, nullptr, -1, 0);
  }
  return 1;
}

}  // namespace

// --- CT_numFmt ---------------------------------------------------------------------------

CT_numFmt::CT_numFmt() { InitMembers(); }

CT_numFmt::CT_numFmt(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  // A virtual call in a constructor stops at this class, so an override in a derived class would
  // not run here. The result is dropped; a caller learns of a failed read only by calling
  // GetElementData itself.
  GetElementData(node);
}

int32_t CT_numFmt::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"formatCode", &m_strFormatCode}, {"numFmtId", &m_strNumFmtId}})) return 0;
  m_nId = m_strNumFmtId ? LenientInt(*m_strNumFmtId) : 0;
  m_NumFmtKey.numFmtId = m_nId;
  // A missing code and an empty one give the same key. Only the optional member still tells them
  // apart.
  m_NumFmtKey.formatCode = m_strFormatCode.value_or(std::string());
  return 1;
}

void CT_numFmt::SetNumFmt(int32_t id, std::string_view formatCode) {
  m_strNumFmtId = IntToText(id);
  // The member must hold its text before this call, because it is dereferenced for the value as
  // well as passed for the binding.
  AddAttribute("numFmtId", *m_strNumFmtId, &m_strNumFmtId);
  m_strFormatCode = std::string(formatCode);
  AddAttribute("formatCode", *m_strFormatCode, &m_strFormatCode);
  m_nId = id;
  m_NumFmtKey.numFmtId = id;
  m_NumFmtKey.formatCode = std::string(formatCode);
}

// --- CT_cellStyle --------------------------------------------------------------------------

CT_cellStyle::CT_cellStyle() { InitMembers(); }

CT_cellStyle::CT_cellStyle(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_cellStyle::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node,
                           {{"name", &m_strName},
                            {"xfId", &m_strXfId},
                            {"builtinId", &m_strBuiltinId},
                            {"hidden", &m_strHidden},
                            {"iLevel", &m_strILevel}}))
    return 0;
  if (!ReadGenericChildren(*this, node)) return 0;
  m_nXfId = m_strXfId ? LenientInt(*m_strXfId) : 0;
  m_CellStyleKey.xfId = m_nXfId;
  m_CellStyleKey.name = m_strName.value_or(std::string());
  // The three optional numbers are replaced only when their attribute is present, so -1 keeps
  // meaning "absent". An iLevel of "0" gives 0 and would be written again by SetCellStyle, while a
  // missing one stays -1 and would not.
  if (m_strHidden) m_CellStyleKey.hidden = StyleBoolValue(m_strHidden);
  if (m_strILevel) m_CellStyleKey.iLevel = LenientInt(*m_strILevel);
  if (m_strBuiltinId) m_CellStyleKey.builtinId = LenientInt(*m_strBuiltinId);
  return 1;
}

void CT_cellStyle::SetCellStyle(const CCellStyleKey& key, int32_t xfId) {
  auto bind = [this](std::string_view name, std::optional<std::string>& text, std::string value) {
    text = std::move(value);
    AddAttribute(name, *text, &text);
  };
  bind("name", m_strName, key.name);
  bind("xfId", m_strXfId, IntToText(xfId));
  // Zero is a real value, so the test is for 0 or more. A key with builtinId 0, hidden -1 and
  // iLevel -1 produces name, xfId and builtinId only.
  if (key.builtinId >= 0) bind("builtinId", m_strBuiltinId, IntToText(key.builtinId));
  if (key.hidden >= 0) bind("hidden", m_strHidden, IntToText(key.hidden));
  if (key.iLevel >= 0) bind("iLevel", m_strILevel, IntToText(key.iLevel));
  m_CellStyleKey = key;
  // Must follow the copy of the whole key, which brings its own xfId along. With key.xfId 5 and
  // xfId 2, the record ends up with 2 in the text, the key and m_nXfId.
  m_CellStyleKey.xfId = xfId;
  m_nXfId = xfId;
}

// --- CT_dxf --------------------------------------------------------------------------------

CT_dxf::CT_dxf(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_dxf::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    const std::string& name = *c.Name();
    // Each typed child reads itself in its constructor, with this record as parent. If a name
    // occurs twice, the later child replaces the earlier one in the pointer.
    if (name == "alignment") m_pAlignment = AddTypedChild(&c, std::make_unique<CT_alignment>(&c, this));
    else if (name == "border") m_pBorder = AddTypedChild(&c, std::make_unique<CT_border>(&c, this));
    else if (name == "fill") m_pFill = AddTypedChild(&c, std::make_unique<CT_fill>(&c, this));
    else if (name == "font") m_pFont = AddTypedChild(&c, std::make_unique<CT_font>(&c, this));
    else if (name == "numFmt") m_pNumFmt = AddTypedChild(&c, std::make_unique<CT_numFmt>(&c, this));
    else if (name == "protection") m_pProtection = AddTypedChild(&c, std::make_unique<CT_protection>(&c, this));
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  return 1;
}

// --- CT_tableStyle ------------------------------------------------------------------------

CT_tableStyle::CT_tableStyle(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_tableStyle::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node, {{"dxfId", &m_strDxfId}, {"size", &m_strSize}, {"type", &m_strType}})) return 0;
  // Reached only when all attributes were read, so the result of the child walk is the result of
  // the whole read.
  return ReadGenericChildren(*this, node);
}

}  // namespace Tabulo
