// The shared strings part ("sst"): its items (CT_si) with their text (CT_t,
// drawing/Text.h) and rich-text runs (CT_RElt, parts/sheet/RichTextRun.h),
// phonetic runs (CT_rPh) and phonetic properties (CT_phoneticPr), and the
// text index (CS_sst) through which the book finds the position of a text
// and adds new texts.
//
// Items are the main children of the root in document order: position i is
// item i. A text added through the index exists only as an index entry
// after the items; both writers put it after the loaded items.
//
// The text reader keeps the most common item, a text plus phonetic
// properties that carry only a font id, in compact form (no element
// objects): its two children are pending, made when anything asks for the
// item's child slots; the writers write them from the fields.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/Text.h"
#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

class CXmlsEntry;

// Phonetic properties of an item or of a worksheet.
class CT_phoneticPr : public CXlsxBase {
 public:
  CT_phoneticPr() = default;
  CT_phoneticPr(const CXlsxNode* node, CXlsxBase* parent);
  CT_phoneticPr(COrvXml& reader, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);

  std::string m_strAlignment;
  std::string m_strFontId;
  std::string m_strType;

 private:
  bool BindKnown(std::string_view name, std::string_view value);
};

// A phonetic run "rPh".
class CT_rPh : public CXlsxBase {
 public:
  CT_rPh() = default;
  CT_rPh(const CXlsxNode* node, CXlsxBase* parent);
  CT_rPh(COrvXml& reader, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);

  std::string m_strEb;
  std::string m_strSb;
  CT_t* m_pT = nullptr;  // owned by its child slot
};

// One item "si".
class CT_si : public CXlsxBase {
 public:
  static constexpr uint8_t kElements = 0;
  static constexpr uint8_t kCompactPlain = 1;
  static constexpr uint8_t kCompactPreserve = 2;  // t had xml:space="preserve"

  CT_si() = default;
  CT_si(const CXlsxNode* node, CXlsxBase* parent);
  CT_si(COrvXml& reader, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  // Writes a compact item in its element form; other items generically.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;
  // A compact item's t and phoneticPr as the text writer writes them.
  void AppendPendingChildren(std::string& out) const override;

  // The text the book answers for the item: the compact text, else the
  // text of t when it has some, else the texts of the runs named "r"
  // joined, else the (empty) text of t; none for an item with neither.
  std::optional<std::string> GetItemText() const;
  // The text the index holds for the item, and whether the item is rich
  // (its text lives only in runs named "r").
  std::string IndexText(bool& rich) const;

  CT_t* m_pT = nullptr;                    // owned by its child slot
  CT_phoneticPr* m_pPhoneticPr = nullptr;  // owned by its child slot
  // The "r" and "rPh" children in document order (owned by their slots).
  std::vector<CXlsxBase*> m_arrRuns;
  uint8_t m_nCompact = kElements;
  std::string m_strCompact;
  int32_t m_nCompactFontId = 0;

 protected:
  // Gives a compact item its t and phoneticPr elements back.
  void MakePendingChildren() override;

 private:
  void MakeCompact();
};

// One index entry: a text and its position.
struct CXlsxSStr {
  std::string strText;
  int32_t nPos = 0;
  int32_t nRich = 0;  // 1: the item's text is held only in rich-text runs
};

// The text index of the shared strings root: one entry per item, then one
// per text added since, and a hash lookup of the plain entries' texts.
class CS_sst : public CSortArray {
 public:
  CS_sst() = default;
  CS_sst(const CS_sst&) = delete;
  CS_sst& operator=(const CS_sst&) = delete;
  ~CS_sst() override = default;

  // The position of the text; a new text is appended and gets the next
  // position. -1 for no text, or when no further position fits.
  int32_t FindOrAdd(const std::optional<std::string_view>& text);
  // Rebuilds the lookup from the entries in one pass: every plain entry,
  // the first of equal texts answering.
  void Sort();
  void Init();
  void Dispose();

  int32_t Count() const { return static_cast<int32_t>(m_arrPos.size()); }
  const CXlsxSStr* GetEntry(int32_t position) const;
  // Replaces the entries (used when the root builds its index).
  void Reset(std::vector<std::unique_ptr<CXlsxSStr>> entries);

  int32_t m_nEnabled = 0;

 private:
  // The lookup is an open-addressing table of 8-byte slots (a 32-bit tag of
  // the text's hash and the position) over a copy of the indexed texts laid
  // end to end; m_arrOffsets[p] .. m_arrOffsets[p + 1] is the copy of the
  // text of position p (empty for a position that is not indexed). A hit
  // reads the slot, the two offsets and the text bytes.
  struct CSlot {
    uint32_t tag = 0;       // the upper 32 bits of the hash; its low bits pick the home slot
    int32_t position = -1;  // -1: empty slot
  };
  int32_t Lookup(std::string_view text, uint32_t tag) const;
  void Insert(uint32_t tag, int32_t position);
  void Grow(size_t entries);
  void ClearLookup();

  std::vector<std::unique_ptr<CXlsxSStr>> m_arrPos;
  std::vector<CSlot> m_arrSlots;  // size a power of two, or empty
  std::vector<uint64_t> m_arrOffsets;  // one per position seen by the lookup, plus one
  std::string m_strTexts;
  size_t m_nUsed = 0;
  bool m_bBuilt = false;
};

// The append record the book's save gives the shared strings part's reader:
// the texts added to the index since loading, for the text writer.
class CXlsxSstAppendRecord : public CXlsxAppendRecord {
 public:
  CXlsxSstAppendRecord(CS_sst* index, size_t loaded) : CXlsxAppendRecord(1, index, loaded) {}
  std::optional<std::string_view> GetPositionText(size_t position) const override;
};

// The root "sst".
class CT_sst : public CXlsxBase {
 public:
  CT_sst() = default;
  CT_sst(const CXlsxNode* node, CXlsxBase* parent);
  // Reads from the reader's current node, which must be the "sst" start tag.
  CT_sst(COrvXml& reader, CXlsxBase* parent);

  // The root from a part's text: Begin, the "sst" start tag, the root read,
  // the text released. Null when the reader has no text to read, or when
  // the text does not read to the end of its root (COrvXml::Failed): the
  // text is then dropped from the reader (DropText), so that the part is
  // read and written through its document.
  static std::unique_ptr<CT_sst> FromText(COrvXml& reader);

  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);
  // The document writer: 1 and nothing written when not modified; else the
  // counts refreshed, the root's children replaced by every item and then
  // every text added since.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;
  // The text writer: 1 and nothing written when not modified; else the
  // counts refreshed, the reader given the append record of the texts added
  // to the index after the items, and the tree written as text (every item,
  // then those texts) into a temporary file that the reader holds. 1 when
  // that file is complete, else 0.
  int32_t SaveXml(CXmlsEntry& entry, COrvXml& reader);
  // Items by the text of their t elements; an item without t text last.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override;

  // The position of the text, added when new; -1 when the index is not
  // enabled, no text is given or no position is left.
  int32_t BuildIndex(const std::optional<std::string_view>& text);
  // uniqueCount = the larger of items and index entries, count = that plus
  // the surplus read from the part; both computed in 64 bits.
  void RefreshCounts();

  CT_si* GetItem(int32_t index) const { return static_cast<CT_si*>(GetMainChild(index)); }
  int32_t GetItemCount() const { return GetMainChildCount(); }
  CS_sst& Index() { return m_index; }
  const CS_sst& Index() const { return m_index; }

  std::string m_strCount;
  std::string m_strUniqueCount;
  int64_t m_nSurplus = 0;  // count minus uniqueCount as read, never negative

 private:
  void ComputeSurplus();
  CS_sst m_index;
};

}  // namespace Tabulo
