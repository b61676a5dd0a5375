#include "drawing/DrawingBase.h"

#include "framework/TextUtil.h"

namespace Tabulo {

std::unique_ptr<CXlsxBase> MakePlainChild(const CXlsxNode* node, CXlsxBase* parent) {
  auto element = std::make_unique<CXlsxBase>(node, parent);
  element->ReadGeneric(node);
  return element;
}

bool DrwFlag(const std::optional<std::string>& value) { return XsdBoolOr(value, false); }

void CXlsxDrwBase::Init() {
  InitMembers();
  for (const CDrwChildEntry& child : Table().children) {
    if (child.store) child.store(*this, nullptr);
  }
}

std::optional<std::string>* CXlsxDrwBase::MatchAttribute(std::string_view name) {
  for (const CDrwAttrEntry& attr : Table().attrs) {
    if (attr.name == name) return attr.member(*this);
  }
  return nullptr;
}

int32_t CXlsxDrwBase::GetElementData(const CXlsxNode* node) {
  if (!node || !node->Node()) return 0;
  // Trees come from parsed documents, which are depth-capped already; the
  // count here keeps every reader bounded whatever node it is handed.
  int depth = 0;
  for (const CXlsxBase* p = GetParent(); p; p = p->GetParent()) {
    if (++depth > kMaxXmlDepth) return 0;
  }
  SetNameFromNode(node);

  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    const CXlsxAttribute& a = attrs.Current();
    if (std::optional<std::string>* member = MatchAttribute(a.Name())) {
      // A second attribute for the same member (two "embed" names) takes the
      // member; the earlier one is kept as read, unbound.
      for (CXlsxBaseAttr& earlier : AttributeList()) {
        if (earlier.member.Refers(member)) earlier.member = {};
      }
      BindAttribute(a.Name(), a.Value(), *member);
    } else {
      AddAttribute(a.Name(), a.Value());
    }
  }

  const CDrwTable& table = Table();
  CXlsxNodeList children(node->Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, 0) != kDomOk) return 0;
    const CXlsxNode& c = children.Current();
    if (!c.IsElement() || !c.Name()) continue;
    const std::string& name = *c.Name();
    const CDrwChildEntry* match = nullptr;
    for (const CDrwChildEntry& entry : table.children) {
      if (entry.name == name) {
        match = &entry;
        break;
      }
    }
    DrwChildFactory make = match ? match->make : table.fallback;
    if (!make) {
      AddChild(&c, nullptr, -1, 0);  // generic copy, text kept at any depth
      m_arrOrder.push_back(1);
      continue;
    }
    std::unique_ptr<CXlsxBase> child = make(&c, this);
    // A typed element without element children keeps its text (a:t, xdr:col).
    if (!HasElementChild(c.Node())) {
      std::string text = NodeTextContent(c.Node());
      if (!text.empty()) child->SetText(std::move(text));
    }
    if (match && !match->store) {
      InsertMainChild(std::move(child), -1);
      m_arrOrder.push_back(0);
    } else {
      CXlsxBase* raw = child.get();
      AddChild(&c, std::move(child), -1, 0);
      if (match) match->store(*this, raw);  // a later child of the name wins
      m_arrOrder.push_back(1);
    }
  }
  AfterRead();
  return 1;
}

bool CXlsxDrwBase::BoundMemberPresent(const CXlsxBaseAttr& entry) {
  for (const CDrwAttrEntry& attr : Table().attrs) {
    std::optional<std::string>* member = attr.member(*this);
    if (entry.member.Refers(member)) return member->has_value();
  }
  return false;
}

int32_t CXlsxDrwBase::WriteSlot(const DOMPARAM_t* param, CXlsxElement* into, const CXlsxBase* slot) {
  if (!slot) return 1;
  CXlsxBase* element = slot->GetBoundElement() ? slot->GetBoundElement() : const_cast<CXlsxBase*>(slot);
  if ((element->GetWriteFlags() & kWriteOmitWhenEmpty) && element->GetMainChildCount() == 0) return 1;
  CXlsxElement child;
  if (child.CreateFromParam(param, element->GetName()) != kDomOk) return 0;
  if (element->SetElementData(param, &child) == 1) {
    if (into->AppendChild(child) != kDomOk) return 0;
  }
  return 1;
}

int32_t CXlsxDrwBase::WriteMain(const DOMPARAM_t* param, CXlsxElement* into, CXlsxBase* item) {
  if (!item) return 1;
  CXlsxElement child;
  if (child.CreateFromParam(param, item->GetName()) != kDomOk) return 0;
  if (item->SetElementData(param, &child) == 0) return 0;
  return into->AppendChild(child) == kDomOk ? 1 : 0;
}

int32_t CXlsxDrwBase::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (!param) return 0;
  CXlsxElement root(param->pDocument, param->elemCurrent);
  CXlsxElement* into = target ? target : &root;
  if (!into->Element()) return 0;

  // Attributes: into the part's root element only the bound ones (it keeps
  // its own); a bound entry while its member holds a value.
  for (const CXlsxBaseAttr& entry : Attributes()) {
    if (entry.strName.empty()) continue;
    const bool bound = entry.member.IsBound();
    if (!target && !bound) continue;
    std::string_view value = entry.CurrentValue();
    if (bound && value.empty() && !BoundMemberPresent(entry)) continue;
    if (into->SetAttribute(entry.strName, value) != kDomOk) return 0;
  }

  // Children in document order; what was added after reading follows.
  size_t slot = 0;
  size_t main = 0;
  for (uint8_t kind : m_arrOrder) {
    if (kind == 1 && slot < ChildSlotList().size()) {
      if (WriteSlot(param, into, ChildSlotList()[slot++].get()) == 0) return 0;
    } else if (kind == 0 && main < m_arrMain.size()) {
      if (WriteMain(param, into, m_arrMain[main++].get()) == 0) return 0;
    }
  }
  for (; slot < ChildSlotList().size(); ++slot) {
    if (WriteSlot(param, into, ChildSlotList()[slot].get()) == 0) return 0;
  }
  for (; main < m_arrMain.size(); ++main) {
    if (WriteMain(param, into, m_arrMain[main].get()) == 0) return 0;
  }

  if (!GetText().empty()) {
    if (into->AppendText(param->pDocument, std::string_view(GetText())) != kDomOk) return 0;
  }
  return 1;
}

}  // namespace Tabulo
