// The generic reader and writer of the element tree: whatever a class does
// not model is read into generic elements and written back unchanged in name,
// attributes (in order), text and structure; what it models is written from
// its bound members.
#include "framework/TextUtil.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

int32_t CXlsxBase::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  return ReadGeneric(node);
}

int32_t CXlsxBase::ReadGeneric(const CXlsxNode* node) {
  if (!node || !node->Node()) return 0;
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    AddAttribute(attrs.Current().Name(), attrs.Current().Value(), {}, 0, -1);
  }
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, 0) != kDomOk) return 0;
    if (!children.Current().IsElement()) continue;  // text, comments, processing instructions
    AddChild(&children.Current(), nullptr, -1, 0);
  }
  return 1;
}

// The text a new slot takes from its node: only a node without element
// children carries text of its own. A typed child gets it when the reader
// asked for text; a generic copy always keeps it.
void CXlsxBase::TakeNodeText(const CXlsxNode* node, CXlsxBase* holder) {
  if (!node || !node->Node() || HasElementChild(node->Node())) return;
  if (CXlsxBase* bound = holder->GetBoundElement()) {
    if (node->Text()) bound->SetText(*node->Text());
  } else {
    holder->SetText(node->Text() ? *node->Text() : NodeTextContent(node->Node()));
  }
}

int32_t CXlsxBase::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (!param) return 0;
  CXlsxElement root(param->pDocument, param->elemCurrent);
  CXlsxElement* into = target ? target : &root;
  if (!into->Element()) return 0;

  // Attributes: unbound entries only into a new element; the root element
  // keeps its own. A bound entry whose member is empty is not written (that
  // is how a class removes an attribute). An unbound entry is carried as it
  // was read, an empty value included: dropping it would lose attributes the
  // schema requires (typeface="" of a theme's or a drawing's fonts).
  for (const CXlsxBaseAttr& entry : Attributes()) {
    if (entry.strName.empty()) continue;
    const bool bound = entry.member.IsBound();
    if (!target && !bound) continue;
    std::string_view value = entry.CurrentValue();
    if (bound && value.empty()) continue;
    if (into->SetAttribute(entry.strName, value) != kDomOk) return 0;
  }

  // Child slots: a slot whose element answers other than 1 is left out.
  for (const auto& slot : ChildSlotList()) {
    if (!slot) continue;
    CXlsxBase* bound = slot->GetBoundElement();
    CXlsxBase* element = bound ? bound : slot.get();
    if ((element->m_nWriteFlags & kWriteOmitWhenEmpty) && element->m_arrMain.empty()) continue;
    CXlsxElement child;
    if (child.CreateFromParam(param, element->GetName()) != kDomOk) return 0;
    if (element->SetElementData(param, &child) == 1) {
      if (into->AppendChild(child) != kDomOk) return 0;
    }
  }

  // Main children: a failing one fails the element.
  for (const auto& item : m_arrMain) {
    if (!item) continue;
    CXlsxElement child;
    if (child.CreateFromParam(param, item->GetName()) != kDomOk) return 0;
    if (item->SetElementData(param, &child) == 0) return 0;
    if (into->AppendChild(child) != kDomOk) return 0;
  }

  // Text.
  if (!GetText().empty()) {
    if (into->AppendText(param->pDocument, std::string_view(GetText())) != kDomOk) return 0;
  }
  return 1;
}

int32_t CXlsxBase::SetRootElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (!m_bModified) return 1;
  if (!param || !param->elemCurrent) return 0;
  CXlsxNodeList children(param->pDocument, param->elemCurrent);
  children.RemoveChild(std::nullopt);
  return CXlsxBase::SetElementData(param, target);
}

}  // namespace Tabulo
