// Common machinery of the DrawingML element classes of drawing parts.
//
// Every drawing element class derives from CXlsxDrwBase and describes itself
// by one table (CDrwTable): which attributes are bound to which text members,
// and which child elements become typed objects, each either held in a member
// pointer (and in a child slot, which owns it) or appended to the main
// children. The one reader and the one writer of this file work from that
// table, so every class reads and writes the same way:
//   - attributes and child elements are recognised by their qualified names
//     exactly as written ("xdr:sp", "a:off"); anything else is carried: an
//     unknown attribute as an unbound entry, an unknown child as a generic
//     copy that keeps its attributes, children and text at any depth;
//   - text, comments and white space between elements are not stored;
//   - children are written back in the order they were read, slots and main
//     children interleaved as in the document; children added later follow
//     them (slots before main children);
//   - a bound attribute is written while its member holds a value, an empty
//     value included, and left out while the member is absent.
//
// Ownership: a child slot owns its typed child; member pointers only observe.
// Main children are owned by the base. Deleting the root deletes the tree
// once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo {

class CXlsxDrwBase;

// Makes the typed object of a child element from its node, with its parent.
using DrwChildFactory = std::unique_ptr<CXlsxBase> (*)(const CXlsxNode* node, CXlsxBase* parent);

// An attribute bound to a text member.
struct CDrwAttrEntry {
  std::string_view name;                                  // qualified name, exact
  std::optional<std::string>* (*member)(CXlsxDrwBase&);  // the member it binds
};

// A child element read as a typed object.
struct CDrwChildEntry {
  std::string_view name;  // qualified name, exact
  DrwChildFactory make;
  // Stores the object in its member pointer (the object then sits in a child
  // slot); null for a main child.
  void (*store)(CXlsxDrwBase&, CXlsxBase*);
};

// The description of one class.
struct CDrwTable {
  std::vector<CDrwAttrEntry> attrs;
  std::vector<CDrwChildEntry> children;
  // Factory for a child that matches no entry; null keeps it as a generic copy.
  DrwChildFactory fallback = nullptr;
};

// Factories of the tables.
template <class T>
std::unique_ptr<CXlsxBase> MakeDrwChild(const CXlsxNode* node, CXlsxBase* parent) {
  return std::make_unique<T>(node, parent);
}
// A plain element held in a member (a:noFill): read generically, so its
// attributes, children and text are kept.
std::unique_ptr<CXlsxBase> MakePlainChild(const CXlsxNode* node, CXlsxBase* parent);

class CXlsxDrwBase : public CXlsxBase {
 public:
  CXlsxDrwBase() = default;

  // This object's description. Called by the reader, the writer and Init.
  virtual const CDrwTable& Table() const = 0;

  // Reads the element of the node into this object by its table. 1, or 0 when
  // the document model failed to deliver an attribute or child, or when the
  // element lies deeper than kMaxXmlDepth below its tree's root (what was
  // read until then stays).
  int32_t GetElementData(const CXlsxNode* node) override;
  // Writes attributes, then slots and main children in document order, then
  // the text. 1, or 0 on a document error.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // Resets the base's members and every member pointer of the table.
  void Init();

  // The member an attribute of this name binds, or null. The default looks up
  // the table by exact name.
  virtual std::optional<std::string>* MatchAttribute(std::string_view name);

 protected:
  // Runs after all children were read.
  virtual void AfterRead() {}

 private:
  bool BoundMemberPresent(const CXlsxBaseAttr& entry);
  int32_t WriteSlot(const DOMPARAM_t* param, CXlsxElement* into, const CXlsxBase* slot);
  int32_t WriteMain(const DOMPARAM_t* param, CXlsxElement* into, CXlsxBase* item);

  // Document order of the children read: 1 a child slot, 0 a main child.
  std::vector<uint8_t> m_arrOrder;
};

// Base of the five kinds of anchored drawing object.
constexpr int32_t kDrwKindPicture = 1;
constexpr int32_t kDrwKindShape = 2;
constexpr int32_t kDrwKindConnector = 3;
constexpr int32_t kDrwKindGroup = 4;
constexpr int32_t kDrwKindGraphicFrame = 5;

class CXlsxBaseDrw : public CXlsxDrwBase {
 public:
  explicit CXlsxBaseDrw(int32_t kind) : m_nKind(kind) {}
  int32_t GetKind() const { return m_nKind; }
  // Set at construction, never changed.
  const int32_t m_nKind;
};

// True for an xsd:boolean attribute text meaning true ("true", "1"); false for
// an absent member or any other text. For the flags whose value is used
// (flipH, b, txBox, ...).
bool DrwFlag(const std::optional<std::string>& value);

// The two constructors and the table accessor of a drawing element class.
#define TABULO_DRW_CLASS(Cls, BaseInit)                                   \
 public:                                                                  \
  Cls() : BaseInit { Init(); }                                            \
  Cls(const CXlsxNode* node, CXlsxBase* parent) : BaseInit {              \
    Init();                                                               \
    SetParent(parent);                                                    \
    GetElementData(node);                                                 \
  }                                                                       \
  static const CDrwTable& ClassTable();                                     \
  const CDrwTable& Table() const override { return ClassTable(); }

}  // namespace Tabulo
