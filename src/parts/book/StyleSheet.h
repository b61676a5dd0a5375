// The styles part: its root CT_styleSheet, the typed lists under it, the
// find-or-add of fonts, fills, borders, number formats, cell formats and
// cell styles, and the book's wrapper CXlsxStyles.
//
// Every list keeps its records as main children in document order: a
// record's position in its list is the number by which the rest of the
// package refers to it, so records are only ever appended. Beside the
// records most lists keep a lookup index, the same records sorted by the
// list's Compare, built on the first find-or-add (one stable sort, the order
// repeated sorted inserts would give) and kept up to date by every record
// added. A find-or-add answers the position of the equal record, adding one
// when there is none, or -1 when it neither finds nor adds.
//
// Lists marked modified write their "count" attribute anew (when the file
// had one) as the number of their records; "dxfs" keeps its count as read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/XlsxBase.h"
#include "parts/book/Borders.h"
#include "parts/book/CellFormats.h"
#include "parts/book/Colors.h"
#include "parts/book/Fills.h"
#include "parts/book/Fonts.h"
#include "parts/book/NumFmts.h"
#include "parts/book/StyleKeys.h"

namespace Tabulo {

class CXmlsEntry;

// What the lists of the styles part share: the count attribute, records of
// one element name as main children, other children generic, the lookup
// index.
class CXlsxStyleList : public CXlsxBase {
 public:
  // Name from the node; "count" bound (and what BindExtraAttribute takes),
  // other attributes kept in order; children named RecordName become records
  // through MakeRecord, other element children generic slots. 1, or 0 when
  // an attribute or child cannot be fetched.
  int32_t GetElementData(const CXlsxNode* node) override;
  // When counting and modified, the count text becomes the number of
  // records; then the generic writer.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  const std::optional<std::string>& GetCount() const { return m_strCount; }
  int32_t GetRecordCount() const { return GetMainChildCount(); }
  // The lookup index (empty until the first find-or-add).
  const std::vector<CXlsxBase*>& GetLookupIndex() const { return m_arrIndex; }
  // Rebuilds the lookup index when its length differs from the number of
  // records: every record gets its position, then one stable sort by
  // Compare. Records for which IsUnordered answers true (a nameless font or
  // cell style, which compares after everything) are put first, the later
  // ones before the earlier, where sorted inserts would have put them.
  void UpdateLookupIndex();

 protected:
  CXlsxStyleList(std::string_view recordName, bool counting);
  virtual std::unique_ptr<CXlsxBase> MakeRecord(const CXlsxNode* node) = 0;
  // Another attribute bound to a field of the list; false when not known.
  virtual bool BindExtraAttribute(const CXlsxAttribute&) { return false; }
  // Called for each record, in document order, when the index is rebuilt.
  virtual void IndexRecord(CXlsxBase* record, int32_t position) = 0;
  virtual bool IsUnordered(const CXlsxBase*) const { return false; }
  // Appends a new record to the records and to the index, and marks the
  // list modified. Answers the record's position (the number of records
  // before it).
  int32_t AppendRecord(std::unique_ptr<CXlsxBase> record);
  // The record equal to the probe in the index, or null.
  CXlsxBase* FindInIndex(const CXlsxBase* probe) const;
  const std::string& GetRecordName() const { return m_strRecordName; }

  std::optional<std::string> m_strCount;
  std::vector<CXlsxBase*> m_arrIndex;  // not owning

 private:
  std::string m_strRecordName;
  bool m_bCounting;
};

// How a keyed list orders its records: by Key::Compare alone, or with the
// nameless ones (an empty "name" in the key) after everything: a probe
// without a name is never equal to a record, and nameless records are never
// found.
enum class CKeyOrder { kByKey, kNamelessLast };

// A style list whose records of class Item each hold a Key (read through
// GetKey, set through SetKey) and their position in the list. It makes the
// records as it reads them, gives them their positions when the lookup
// index is rebuilt, orders them by their keys, and finds and adds records
// by key. Item has a constructor from (node, parent), a default one for
// probes and new records, and GetPosition/SetPosition.
template <class Item, class Key, auto GetKey, auto SetKey, CKeyOrder Order = CKeyOrder::kByKey>
class CXlsxKeyedList : public CXlsxStyleList {
 public:
  // By Key::Compare of the two keys (see CKeyOrder).
  int32_t Compare(const CSortArray* entry, const CSortArray* probe) const override {
    const Key& b = KeyOf(probe);
    if constexpr (Order == CKeyOrder::kNamelessLast) {
      if (b.name.empty()) return 1;
    }
    return Key::Compare(KeyOf(entry), b);
  }
  Item* GetRecord(int32_t position) const { return static_cast<Item*>(GetMainChild(position)); }

 protected:
  using CXlsxStyleList::CXlsxStyleList;

  static const Key& KeyOf(const CSortArray* record) { return (static_cast<const Item*>(record)->*GetKey)(); }

  std::unique_ptr<CXlsxBase> MakeRecord(const CXlsxNode* node) override { return std::make_unique<Item>(node, this); }
  void IndexRecord(CXlsxBase* record, int32_t position) override { static_cast<Item*>(record)->SetPosition(position); }
  bool IsUnordered(const CXlsxBase* record) const override {
    if constexpr (Order == CKeyOrder::kNamelessLast) return KeyOf(record).name.empty();
    return false;
  }

  // The record whose key equals `key`, or null; the lookup index must be up
  // to date (UpdateLookupIndex).
  Item* FindRecord(const Key& key) const {
    Item probe;
    (probe.*SetKey)(key);
    return static_cast<Item*>(FindInIndex(&probe));
  }
  // A new record named as the list's records, with the list as parent,
  // filled by build(record), then given its position and appended (the
  // list is marked modified). Answers its position.
  template <class Build>
  int32_t AddRecord(Build&& build) {
    auto record = std::make_unique<Item>();
    record->SetParent(this, GetRecordName());
    build(*record);
    record->SetPosition(GetMainChildCount());
    return AppendRecord(std::move(record));
  }
  // Find-or-add: the index brought up to date; -1 without a key; the
  // position of the record equal to it, else of a record added through
  // AddRecord(build).
  template <class Build>
  int32_t FindOrAddRecord(const Key* key, Build&& build) {
    UpdateLookupIndex();
    if (!key) return -1;
    if (Item* found = FindRecord(*key)) return found->GetPosition();
    return AddRecord(build);
  }
};

class CT_numFmts : public CXlsxKeyedList<CT_numFmt, CNumFmtKey, &CT_numFmt::GetNumFmtKey, &CT_numFmt::SetNumFmtKey> {
 public:
  // Empty, for a list the system adds: no name, no parent, no records.
  // Records are ordered by numFmtId: equal ids are the same record whatever
  // their codes.
  CT_numFmts();
  CT_numFmts(const CXlsxNode* node, CXlsxBase* parent);

  // Find-or-add of a number format: a key with an id above 0 finds the
  // record of that id; a built-in id (1 to 58) without record answers -1.
  // Otherwise by format code: the first record with that code, else a new
  // record numbered with the built-in id of the code when the list has no
  // record of that id, else 176 or one above the highest id in the list.
  // -1 without a key, with an empty code, or when no id is left.
  int32_t GetNumFmtId(const CNumFmtKey* key);
  CT_numFmt* GetNumFmt(int32_t position) const { return GetRecord(position); }
  int32_t GetMaxNumFmtId() const { return m_nMaxNumFmtId; }

 protected:
  void IndexRecord(CXlsxBase* record, int32_t position) override;

 private:
  int32_t m_nMaxNumFmtId = -1;
};

// Ordered by name (UTF-16 code units), then by the font definitions.
class CT_fonts
    : public CXlsxKeyedList<CT_font, CFontKey, &CT_font::GetFontKey, &CT_font::SetFontKey, CKeyOrder::kNamelessLast> {
 public:
  CT_fonts(const CXlsxNode* node, CXlsxBase* parent);
  // -1 without a key or for a key without a name.
  int32_t SearchFontNo(const CFontKey* key);
  CT_font* GetFont(int32_t position) const { return GetRecord(position); }
};

class CT_fills : public CXlsxKeyedList<CT_fill, CFillKey, &CT_fill::GetFillKey, &CT_fill::SetFillKey> {
 public:
  CT_fills(const CXlsxNode* node, CXlsxBase* parent);
  int32_t SearchFillNo(const CFillKey* key);
  CT_fill* GetFill(int32_t position) const { return GetRecord(position); }
};

class CT_borders : public CXlsxKeyedList<CT_border, CBorderKey, &CT_border::GetBorderKey, &CT_border::SetBorderKey> {
 public:
  CT_borders(const CXlsxNode* node, CXlsxBase* parent);
  // New borders are named "start" and "end" instead of "left" and "right"
  // in a strict book (the flag of the style sheet above the list).
  int32_t SearchBorderNo(const CBorderKey* key);
  CT_border* GetBorder(int32_t position) const { return GetRecord(position); }
};

// "cellXfs" and "cellStyleXfs", ordered by CXFKey::Compare. In
// "cellStyleXfs" a record without xfId keys as xfId -1, whether read from the
// file or added by the find-or-add; in "cellXfs" as the schema's default 0.
class CT_cellXfs : public CXlsxKeyedList<CT_xf, CXFKey, &CT_xf::GetXfKey, &CT_xf::SetXfKey> {
 public:
  CT_cellXfs(const CXlsxNode* node, CXlsxBase* parent);

  // Find-or-add of a cell format. A key without vertical alignment first
  // gets the list's default vertical alignment (fixed when a default is
  // first needed: the vertical of the format that sorts first, "center" for
  // a list without records, none when that format has none), written into the
  // caller's key, so that an equal request always finds the record it added.
  // The whole key takes part, xfId included, so a record read from the file
  // is found by its own key. In "cellStyleXfs" a new record is keyed and
  // written without xfId (xfId -1), and a request whose xfId differs also
  // finds a record without xfId: an equal request gets the record the first
  // one added, also after a save and a reload. In "cellXfs" a negative xfId
  // is written as 0, which a record without xfId reads as, and is found so.
  // -1 without a key.
  int32_t SearchXfNo(CXFKey* key);
  CT_xf* GetXf(int32_t position) const { return GetRecord(position); }
  int32_t GetStyleList() const { return m_nStyleList; }

 protected:
  std::unique_ptr<CXlsxBase> MakeRecord(const CXlsxNode* node) override;

 private:
  const std::string& DefaultVertical();

  int32_t m_nStyleList = 0;
  std::optional<std::string> m_strDefaultVertical;  // none until first needed
};

// Ordered by name (UTF-16 code units).
class CT_cellStyles : public CXlsxKeyedList<CT_cellStyle, CCellStyleKey, &CT_cellStyle::GetCellStyleKey,
                                            &CT_cellStyle::SetCellStyleKey, CKeyOrder::kNamelessLast> {
 public:
  CT_cellStyles(const CXlsxNode* node, CXlsxBase* parent);
  // A new cell style gets the xfId one above the highest in the list (0 in
  // an empty list); -1 without a key or when no xfId is left.
  int32_t SearchCellStyleNo(const CCellStyleKey* key);
  CT_cellStyle* GetCellStyle(int32_t position) const { return GetRecord(position); }
  int32_t GetMaxXfId() const { return m_nMaxXfId; }

 protected:
  void IndexRecord(CXlsxBase* record, int32_t position) override;

 private:
  int32_t m_nMaxXfId = -1;
};

class CT_tableStyles : public CXlsxStyleList {
 public:
  CT_tableStyles(const CXlsxNode* node, CXlsxBase* parent);
  // Every table style counts as the same record.
  int32_t Compare(const CSortArray* entry, const CSortArray* probe) const override;
  const std::optional<std::string>& GetDefaultPivotStyle() const { return m_strDefaultPivotStyle; }
  const std::optional<std::string>& GetDefaultTableStyle() const { return m_strDefaultTableStyle; }

 protected:
  std::unique_ptr<CXlsxBase> MakeRecord(const CXlsxNode* node) override;
  bool BindExtraAttribute(const CXlsxAttribute& attribute) override;
  void IndexRecord(CXlsxBase* record, int32_t position) override;

 private:
  std::optional<std::string> m_strDefaultPivotStyle;
  std::optional<std::string> m_strDefaultTableStyle;
};

// "dxfs": no lookup, count kept as read.
class CT_dxfs : public CXlsxStyleList {
 public:
  CT_dxfs(const CXlsxNode* node, CXlsxBase* parent);
  CT_dxf* GetDxf(int32_t position) const;

 protected:
  std::unique_ptr<CXlsxBase> MakeRecord(const CXlsxNode* node) override;
  void IndexRecord(CXlsxBase*, int32_t) override {}
};

class CT_styleSheet : public CXlsxBase {
 public:
  // Reads the part's document element at once; strict is the book's flag.
  CT_styleSheet(const CXlsxNode* node, CXlsxBase* parent, int32_t strict);

  // The ten lists become typed children (a second list of a name the member
  // points at the later one), every other element child a generic slot.
  // The element's own attributes stay in the document. Always 1.
  int32_t GetElementData(const CXlsxNode* node) override;
  // Only when modified: the part's root element is emptied and written anew.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // A new empty "numFmts" list as the first child, kept in the numFmts
  // member; marks the style sheet modified. Null, and nothing changed, when
  // the style sheet already has the list.
  CT_numFmts* CreateNumFmts();

  int32_t GetStrict() const { return m_nStrict; }
  CT_borders* GetBorders() const { return m_pBorders; }
  CT_cellStyles* GetCellStyles() const { return m_pCellStyles; }
  CT_cellXfs* GetCellStyleXfs() const { return m_pCellStyleXfs; }
  CT_cellXfs* GetCellXfs() const { return m_pCellXfs; }
  CT_colors* GetColors() const { return m_pColors; }
  CT_dxfs* GetDxfs() const { return m_pDxfs; }
  CT_fills* GetFills() const { return m_pFills; }
  CT_fonts* GetFonts() const { return m_pFonts; }
  CT_numFmts* GetNumFmts() const { return m_pNumFmts; }
  CT_tableStyles* GetTableStyles() const { return m_pTableStyles; }

 private:
  // Observing: the child slots own them.
  CT_borders* m_pBorders = nullptr;
  CT_cellStyles* m_pCellStyles = nullptr;
  CT_cellXfs* m_pCellStyleXfs = nullptr;
  CT_cellXfs* m_pCellXfs = nullptr;
  CT_colors* m_pColors = nullptr;
  CT_dxfs* m_pDxfs = nullptr;
  CT_fills* m_pFills = nullptr;
  CT_fonts* m_pFonts = nullptr;
  CT_numFmts* m_pNumFmts = nullptr;
  CT_tableStyles* m_pTableStyles = nullptr;
  int32_t m_nStrict = 0;
};

// The book's styles part: the style sheet read from the part's document,
// and the style lookups the book model answers with.
class CXlsxStyles {
 public:
  // Reads the part's document element; without an entry or a parsed
  // document there is no style sheet and every lookup answers -1 or null.
  CXlsxStyles(int32_t strict, CXmlsEntry* entry);
  CXlsxStyles(const CXlsxStyles&) = delete;
  CXlsxStyles& operator=(const CXlsxStyles&) = delete;

  CT_styleSheet* GetStyleSheet() const { return m_pStyleSheet.get(); }
  CXmlsEntry* GetEntry() const { return m_pEntry; }

  // Find-or-add by key; -1 without a style sheet or the list.
  int32_t SearchFontNo(const CFontKey* key);
  int32_t SearchFillNo(const CFillKey* key);
  int32_t SearchBorderNo(const CBorderKey* key);
  int32_t SearchXfNo(CXFKey* key);           // "cellXfs"
  int32_t SearchCellStyleXfNo(CXFKey* key);  // "cellStyleXfs"
  int32_t SearchCellStyleNo(const CCellStyleKey* key);
  // Creates a missing "numFmts" list first; -1 only without a style sheet.
  int32_t SearchNumFmtNo(const CNumFmtKey* key);
  // The "numFmt" record with this numFmtId, or null (ids below 1 included).
  CT_numFmt* GetNumFmtId(int32_t numFmtId);
  // Entry `index` of "indexedColors", or null.
  CT_rgbColor* GetPalette(int32_t index) const;

  // Writes the style sheet into the part's document when it is modified. 1,
  // or 0 on a document error or without a style sheet.
  int32_t SetElementData();

 private:
  CXmlsEntry* m_pEntry = nullptr;
  std::unique_ptr<CT_styleSheet> m_pStyleSheet;
};

}  // namespace Tabulo
