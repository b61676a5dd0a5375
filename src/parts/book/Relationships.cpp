/*
 * Holds the relationships of one part in memory: reads them, looks them up, and adds, copies or
 * removes them. The root reads its children into CT_Relationship items, and its lookups are linear
 * scans over those items. Additions build a complete item first, append it and then mark the part
 * modified, which is what gets it written at save. New numbers come from m_nNextId, which is
 * computed at the first AddRelationship and only grows from there.
 */
#include "parts/book/Relationships.h"

#include <limits>
#include <memory>

#include "framework/TextUtil.h"
#include "framework/ElementReading.h"

namespace Tabulo {

CT_Relationship::CT_Relationship(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Relationship::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // An attribute that is absent leaves its member empty, so a missing Id and an empty one look
  // alike to the rest of the class.
  return ReadKnownAttributes(*this, node,
                             {{"Id", &m_strId},
                              {"Target", &m_strTarget},
                              {"TargetMode", &m_strTargetMode},
                              {"Type", &m_strType}});
}

CT_Relationships::CT_Relationships(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Relationships::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The root's own attributes (namespace declarations) stay on the
  // document's root element, which is never replaced.
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    if (*child.Name() == "Relationship") {
      // Position -1 appends, which keeps the items in document order.
      InsertMainChild(std::make_unique<CT_Relationship>(&child, this), -1);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

int32_t CT_Relationships::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  return SetRootElementData(param, target);
}

CT_Relationship* CT_Relationships::GetRelationship(int32_t index) const {
  // The cast is unchecked. It holds because the reader and both add operations put nothing but
  // CT_Relationship objects among the main children; other elements go to AddChild.
  return static_cast<CT_Relationship*>(GetMainChild(index));
}

// Looser than FindRelationship, which compares exactly: an existing "rid4" keeps "rId4" from being
// handed out, though a search for "rId4" would not find it.
bool CT_Relationships::HasIdIgnoringCase(std::string_view id) const {
  for (int32_t i = 0; i < GetRelationshipCount(); ++i) {
    if (EqualsIgnoreAsciiCase(GetRelationship(i)->m_strId, id)) return true;
  }
  return false;
}

CT_Relationship* CT_Relationships::AddRelationship(std::string_view type, std::string_view target,
                                                   std::string_view typePrefix) {
  // With the Ids "rId2", "RID7" and "image9" present, the scan skips the last and leaves the
  // counter at 7, so the first new Id is "rId8".
  if (m_nNextId == -1) {
    m_nNextId = 0;
    for (int32_t i = 0; i < GetRelationshipCount(); ++i) {
      const std::string& id = GetRelationship(i)->m_strId;
      if (id.size() < 3 || !EqualsIgnoreAsciiCase(std::string_view(id).substr(0, 3), "rId")) continue;
      // Digits only: a sign or blanks after "rId" do not make a number.
      std::string_view rest = std::string_view(id).substr(3);
      int32_t number = (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') ? LenientInt(rest) : 0;
      if (number > m_nNextId) m_nNextId = number;
    }
  }
  // An Id copied in with AddRelationshipWithId after the counter was set
  // may stand where the counter goes next: step past it.
  std::string id;
  do {
    // Tested before the increment, since going past the largest int32_t would be signed overflow.
    // With the counter at 3 and a copied "rId4" present, the loop passes 4 and stops at "rId5".
    if (m_nNextId == std::numeric_limits<int32_t>::max()) return nullptr;
    ++m_nNextId;
    id = "rId" + IntToText(m_nNextId);
  } while (HasIdIgnoringCase(id));

  auto rel = std::make_unique<CT_Relationship>();
  rel->SetParent(this, "Relationship");
  rel->m_strId = std::move(id);
  if (type.size() >= 5 && EqualsIgnoreAsciiCase(type.substr(0, 5), "http:")) {
    rel->m_strType = std::string(type);
  } else {
    // A short type such as "worksheet" is joined directly to the prefix, so the prefix has to
    // bring its own trailing slash.
    rel->m_strType = std::string(typePrefix) + std::string(type);
  }
  rel->m_strTarget = std::string(target);
  rel->AddAttribute("Id", rel->m_strId, &rel->m_strId, 0, -1);
  rel->AddAttribute("Type", rel->m_strType, &rel->m_strType, 0, -1);
  rel->AddAttribute("Target", rel->m_strTarget, &rel->m_strTarget, 0, -1);
  // Taken before the move, which leaves rel null. The list owns the item from then on, and the
  // caller only observes it.
  CT_Relationship* raw = rel.get();
  InsertMainChild(std::move(rel), -1);
  SetModify();
  return raw;
}

CT_Relationship* CT_Relationships::AddDocRelationship(std::string_view type, std::string_view target) {
  return AddRelationship(type, target, kDocRelationshipPrefix);
}

CT_Relationship* CT_Relationships::AddRelationshipWithId(const CT_Relationship* source,
                                                         std::optional<std::string_view> newTarget) {
  // Also refuses a relationship that is already an item here, because its own Id is found.
  if (!source || source->m_strId.empty() || HasIdIgnoringCase(source->m_strId)) return nullptr;
  auto rel = std::make_unique<CT_Relationship>();
  rel->SetParent(this, "Relationship");
  // The Id is kept rather than renumbered, so references by Id in copied content still fit. The
  // counter is left alone; AddRelationship steps over such Ids.
  rel->m_strId = source->m_strId;
  rel->m_strType = source->m_strType;
  // A given but empty target is used as it is; only an absent one falls back to the source.
  rel->m_strTarget = newTarget ? std::string(*newTarget) : source->m_strTarget;
  rel->AddAttribute("Id", rel->m_strId, &rel->m_strId, 0, -1);
  rel->AddAttribute("Type", rel->m_strType, &rel->m_strType, 0, -1);
  rel->AddAttribute("Target", rel->m_strTarget, &rel->m_strTarget, 0, -1);
  if (!source->m_strTargetMode.empty()) {
    rel->m_strTargetMode = source->m_strTargetMode;
    rel->AddAttribute("TargetMode", rel->m_strTargetMode, &rel->m_strTargetMode, 0, -1);
  }
  CT_Relationship* raw = rel.get();
  InsertMainChild(std::move(rel), -1);
  SetModify();
  return raw;
}

CT_Relationship* CT_Relationships::FindRelationship(std::string_view id, int32_t* position) const {
  for (int32_t i = 0; i < GetRelationshipCount(); ++i) {
    CT_Relationship* rel = GetRelationship(i);
    // Items without an Id never match, even when the identifier searched for is empty.
    if (rel->m_strId.empty()) continue;
    if (rel->m_strId == id) {
      if (position) *position = i;
      return rel;
    }
  }
  return nullptr;
}

bool CT_Relationships::RemoveRelationship(const CT_Relationship* relationship) {
  if (!relationship) return false;
  for (int32_t i = 0; i < GetRelationshipCount(); ++i) {
    // Compares addresses, not Ids, so an equal copy from another part is not removed. The counter
    // is not lowered, so once it is set a removed number is not handed out again.
    if (GetMainChild(i) == relationship) {
      DeleteMainChildren(i, 1);
      SetModify();
      return true;
    }
  }
  return false;
}

}  // namespace Tabulo
