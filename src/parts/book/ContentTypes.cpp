/*
 * Reads, searches and extends the table that gives the parts of a package their content types, by
 * part name or by file extension. The two kinds of entry are stored differently: overrides are
 * main children of CT_Types, while defaults belong to a separate table and are only referred to
 * from the child slots. Both Add methods look for an existing entry first and append one only when
 * the search fails. An entry's attributes are bound to its string members, so a member is set
 * before its attribute is added.
 */
#include "parts/book/ContentTypes.h"

#include <memory>

#include "framework/TextUtil.h"
#include "framework/ElementReading.h"

namespace Tabulo {

CT_Default::CT_Default(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Default::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The members are plain strings, so a missing attribute and an empty one look the same
  // afterwards.
  return ReadKnownAttributes(*this, node,
                             {{"Extension", &m_strExtension}, {"ContentType", &m_strContentType}});
}

CT_Override::CT_Override(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Override::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  return ReadKnownAttributes(*this, node,
                             {{"PartName", &m_strPartName}, {"ContentType", &m_strContentType}});
}

CT_Types::CT_Types(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_Types::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  // The empty list means that no root attribute has a member of its own. A failure here returns
  // before any child is read.
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) {
    const std::string& name = *child.Name();
    if (name == "Override") {
      InsertMainChild(std::make_unique<CT_Override>(&child, this), -1);
    } else if (name == "Default") {
      // The table takes ownership first, because the slot added next needs the plain pointer it
      // returns.
      CT_Default* entry = m_tblDefaults.Add(std::make_unique<CT_Default>(&child, this));
      AddChildRef(&child, entry, -1, 0);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

int32_t CT_Types::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  return SetRootElementData(param, target);
}

CT_Override* CT_Types::GetOverride(int32_t index) const {
  // The static_cast holds because the read and AddOverride put nothing but CT_Override objects
  // among the main children. Code that inserts another type there would break it.
  return static_cast<CT_Override*>(GetMainChild(index));
}

CT_Default* CT_Types::GetDefault(int32_t index) const {
  return static_cast<CT_Default*>(m_tblDefaults.Get(index));
}

CT_Override* CT_Types::AddOverride(std::string_view partName, std::string_view contentType) {
  for (int32_t i = 0; i < GetOverrideCount(); ++i) {
    CT_Override* entry = GetOverride(i);
    // An entry found here keeps its own spelling of the part name: asking for "/xl/styles.xml"
    // when "/xl/Styles.xml" is stored returns the stored entry with its name unchanged.
    if (!EqualsIgnoreAsciiCase(entry->m_strPartName, partName)) continue;
    // An equal content type leaves the entry unmodified, so repeating a declaration has no effect.
    if (entry->m_strContentType != contentType) {
      entry->m_strContentType = std::string(contentType);
      entry->AddAttribute("ContentType", entry->m_strContentType, &entry->m_strContentType, 1, -1);
      entry->SetModify();
    }
    return entry;
  }
  auto entry = std::make_unique<CT_Override>();
  entry->SetParent(this, "Override");
  // The name is stored as given, so the caller must include the leading "/", which FindOverride
  // counts on when it drops the first character.
  entry->m_strPartName = std::string(partName);
  entry->m_strContentType = std::string(contentType);
  entry->AddAttribute("PartName", entry->m_strPartName, &entry->m_strPartName, 1, -1);
  entry->AddAttribute("ContentType", entry->m_strContentType, &entry->m_strContentType, 1, -1);
  // Taken before the move, which leaves the unique_ptr empty.
  CT_Override* raw = entry.get();
  InsertMainChild(std::move(entry), -1);
  SetModify();
  return raw;
}

CT_Override* CT_Types::AddOverrideContentType(std::string_view partName, std::string_view suffix) {
  // The suffix brings its own leading dot: ".theme+xml" gives
  // "application/vnd.openxmlformats-officedocument.theme+xml".
  return AddOverride(partName, "application/vnd.openxmlformats-officedocument" + std::string(suffix));
}

CT_Default* CT_Types::FindDefault(std::string_view extension, bool ignoreCase) const {
  for (int32_t i = 0; i < GetDefaultCount(); ++i) {
    CT_Default* entry = GetDefault(i);
    if (ignoreCase ? EqualsIgnoreAsciiCase(entry->m_strExtension, extension)
                   : entry->m_strExtension == extension) {
      return entry;
    }
  }
  return nullptr;
}

CT_Default* CT_Types::AddDefault(std::string_view extension, std::string_view contentType, int32_t search) {
  // With "PNG" stored before "png", a search for "png" returns the first when search is 0 and the
  // second when it is not. The exact search falls back to ignoring case, so "Png" still finds
  // "PNG" instead of adding a second entry.
  CT_Default* found = FindDefault(extension, search == 0);
  if (!found && search != 0) found = FindDefault(extension, true);
  if (found) {
    if (found->m_strContentType != contentType) {
      found->m_strContentType = std::string(contentType);
      found->AddAttribute("ContentType", found->m_strContentType, &found->m_strContentType, 1, -1);
    }
    // The entry is written through its slot; the whole part is rewritten.
    found->SetModify();
    SetModify();
    return found;
  }
  auto entry = std::make_unique<CT_Default>();
  entry->SetParent(this, "Default");
  entry->m_strExtension = std::string(extension);
  entry->m_strContentType = std::string(contentType);
  entry->AddAttribute("Extension", entry->m_strExtension, &entry->m_strExtension, 1, -1);
  entry->AddAttribute("ContentType", entry->m_strContentType, &entry->m_strContentType, 1, -1);
  CT_Default* raw = m_tblDefaults.Add(std::move(entry));
  // The null stands for the missing source node. Without this slot the entry would be in the table
  // but have no place among the children.
  AddChildRef(nullptr, raw, -1, 0);
  SetModify();
  return raw;
}

CT_Override* CT_Types::FindOverride(std::string_view partName, int32_t* position) const {
  const bool rooted = !partName.empty() && partName[0] == '/';
  for (int32_t i = 0; i < GetOverrideCount(); ++i) {
    CT_Override* entry = GetOverride(i);
    // An empty PartName has no first character to drop, so it must be skipped before
    // remove_prefix.
    if (entry->m_strPartName.empty()) continue;
    std::string_view name = entry->m_strPartName;
    // "xl/workbook.xml" is thus compared with "/xl/workbook.xml" less its slash.
    if (!rooted) name.remove_prefix(1);
    if (name == partName) {
      if (position) *position = i;
      return entry;
    }
  }
  // position is left untouched when nothing matches, so the caller must test the result before
  // using it.
  return nullptr;
}

}  // namespace Tabulo
