#include "parts/sheet/RichTextRun.h"

#include <memory>

#include "framework/ElementReading.h"
#include "parts/sheet/StreamRead.h"

namespace Tabulo {

// --- CT_RPrElt ----------------------------------------------------------------------

CT_RPrElt::CT_RPrElt(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_RPrElt::CT_RPrElt(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_RPrElt::ReadText(COrvXml& reader) {
  ReadTextGeneric(*this, reader);
  return 1;
}

// --- CT_RElt ------------------------------------------------------------------------

CT_RElt::CT_RElt(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_RElt::CT_RElt(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_RElt::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  if (!ForEachAttribute(*this, node, Unbound)) return 0;
  return ForEachChildElement(node, 1, [this](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    if (name == "rPr" && !m_pRPr) m_pRPr = AddTypedChild(&child, std::make_unique<CT_RPrElt>(&child, this));
    else if (name == "t" && !m_pT) m_pT = AddTypedChild(&child, std::make_unique<CT_t>(&child, this));
    else AddChild(&child, nullptr, -1, 0);
  });
}

int32_t CT_RElt::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, Unbound);
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;  // white space between the children
    if (node.nameText == "rPr" && !m_pRPr) m_pRPr = AddTypedChild(nullptr, std::make_unique<CT_RPrElt>(reader, this));
    else if (node.nameText == "t" && !m_pT) m_pT = AddTypedChild(nullptr, std::make_unique<CT_t>(reader, this));
    else AddChildFromText(*this, reader);
  });
  return 1;
}

}  // namespace Tabulo
