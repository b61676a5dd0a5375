// Relationships parts ("_rels/.rels", "xl/_rels/workbook.xml.rels", the
// relationships of sheets and drawings): the root CT_Relationships with its
// CT_Relationship items, the numbering of new identifiers and the rule that
// turns a short relationship type into a whole type URI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"

namespace Tabulo {

class CXmlsEntry;

// The prefixes of the short relationship types ("worksheet", "image" ...).
inline constexpr std::string_view kDocRelationshipPrefix =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr std::string_view kDocRelationshipPrefixStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/";

// One "Relationship" element.
class CT_Relationship : public CXlsxBase {
 public:
  CT_Relationship() = default;  // for the add operations
  CT_Relationship(const CXlsxNode* node, CXlsxBase* parent);

  // Binds "Id", "Target", "TargetMode" and "Type"; carries any other
  // attribute. 1, or 0 when an attribute cannot be fetched.
  int32_t GetElementData(const CXlsxNode* node) override;

  std::string m_strId;          // "Id"
  std::string m_strTarget;      // "Target"
  std::string m_strTargetMode;  // "TargetMode": "External" or empty
  std::string m_strType;        // "Type"
  // The part the relationship leads to; set and used by the book model.
  CXmlsEntry* m_pTargetPart = nullptr;
};

// The root "Relationships". Its items are the main children in document
// order; any other child element is carried in a child slot. Written (at
// save) only when marked modified: every child of the document's root is
// removed and written again, the root keeps its attributes.
class CT_Relationships : public CXlsxBase {
 public:
  CT_Relationships(const CXlsxNode* node, CXlsxBase* parent);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // Appends a new relationship with the next free "rId<n>" and answers it.
  // A type beginning with "http:" (any case) is used as it is, any other is
  // appended to the prefix. The counter starts, at the first call, from the
  // highest "rId" number present (prefix compared ignoring case) and never
  // hands out an Id that a relationship of the part already has. Null only
  // when the numbers are used up.
  CT_Relationship* AddRelationship(std::string_view type, std::string_view target,
                                   std::string_view typePrefix);
  // AddRelationship with the transitional prefix.
  CT_Relationship* AddDocRelationship(std::string_view type, std::string_view target);
  // Appends a copy (Id, Type, TargetMode; the new target when given, else
  // the source's) of a relationship of another part. Null, and nothing
  // added, when the source is null or has no Id, or when this part already
  // has a relationship with that Id (a second one would make the part
  // invalid and leave references ambiguous).
  CT_Relationship* AddRelationshipWithId(const CT_Relationship* source,
                                         std::optional<std::string_view> newTarget);
  // The first relationship whose Id equals the identifier exactly; its index
  // goes to position when given. Null when none matches.
  CT_Relationship* FindRelationship(std::string_view id, int32_t* position = nullptr) const;
  // Deletes the relationship when it is one of this part's items and marks
  // the part modified; false, and nothing changed, otherwise.
  bool RemoveRelationship(const CT_Relationship* relationship);

  int32_t GetRelationshipCount() const { return GetMainChildCount(); }
  CT_Relationship* GetRelationship(int32_t index) const;

  // The number of the last identifier handed out; -1 until the first
  // AddRelationship computes it.
  int32_t m_nNextId = -1;

 private:
  bool HasIdIgnoringCase(std::string_view id) const;
};

}  // namespace Tabulo
