// The shared strings part: reading from a document and from text, the
// compact item form, the text index and the document writer.
#include "parts/sheet/SharedStrings.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/CellAddress.h"
#include "framework/DirectTextWriter.h"
#include "framework/ElementReading.h"
#include "framework/TextUtil.h"
#include "package/XlsxZip.h"
#include "parts/sheet/RichTextRun.h"
#include "parts/sheet/StreamRead.h"

namespace Tabulo {

namespace {

// The text of the "t" child of a run, or empty.
std::string RunText(const CXlsxBase& run) {
  // A run without a t child counts as empty text and adds nothing to the joined string.
  int32_t slot = run.FindChildSlot("t");
  if (slot < 0) return {};
  return run.GetSlotElement(slot)->GetText();
}

}  // namespace

// --- CT_phoneticPr ------------------------------------------------------------------

CT_phoneticPr::CT_phoneticPr(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_phoneticPr::CT_phoneticPr(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

// Returns false for a name without a field of its own, which tells the attribute walk that nothing
// was bound. The document and the text reader share this list, so a new attribute is added once.
bool CT_phoneticPr::BindKnown(std::string_view name, std::string_view value) {
  if (name == "alignment") BindAttribute(name, value, m_strAlignment);
  else if (name == "fontId") BindAttribute(name, value, m_strFontId);
  else if (name == "type") BindAttribute(name, value, m_strType);
  else return false;
  return true;
}

int32_t CT_phoneticPr::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  if (!ForEachAttribute(*this, node, [this](std::string_view n, std::string_view v) { return BindKnown(n, v); }))
    return 0;
  return ForEachChildElement(node, 0, [this](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

int32_t CT_phoneticPr::ReadText(COrvXml& reader) {
  // Name and attributes are taken before the children, because the reader moves on through the
  // text as each child is read from it.
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [this](std::string_view n, std::string_view v) { return BindKnown(n, v); });
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind == COrvXml::kKindTag) AddChildFromText(*this, reader);
  });
  return 1;
}

// --- CT_rPh ------------------------------------------------------------------------

CT_rPh::CT_rPh(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_rPh::CT_rPh(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_rPh::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view name, std::string_view value) {
    if (name == "eb") BindAttribute(name, value, m_strEb);
    else if (name == "sb") BindAttribute(name, value, m_strSb);
    else return false;
    return true;
  });
  if (!result) return 0;
  return ForEachChildElement(node, 1, [this](const CXlsxNode& child) {
    // Only the first t is bound to m_pT. A second one is kept as an ordinary child, so that it is
    // not lost on writing.
    if (*child.Name() == "t" && !m_pT) m_pT = AddTypedChild(&child, std::make_unique<CT_t>(&child, this));
    else AddChild(&child, nullptr, -1, 0);
  });
}

int32_t CT_rPh::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [this](std::string_view name, std::string_view value) {
    if (name == "eb") BindAttribute(name, value, m_strEb);
    else if (name == "sb") BindAttribute(name, value, m_strSb);
    else return false;
    return true;
  });
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "t" && !m_pT) m_pT = AddTypedChild(nullptr, std::make_unique<CT_t>(reader, this));
    else AddChildFromText(*this, reader);
  });
  return 1;
}

// --- CT_si ---------------------------------------------------------------------------

CT_si::CT_si(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_si::CT_si(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_si::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  if (!ForEachAttribute(*this, node, Unbound)) return 0;
  return ForEachChildElement(node, 1, [this](const CXlsxNode& child) {
    // Typed fields take the first t and the first phoneticPr; a repeated one falls through to the
    // plain children. Both rPh and r go into m_arrRuns in document order, so readers of that list
    // must tell them apart by name.
    const std::string& name = *child.Name();
    if (name == "t" && !m_pT) {
      m_pT = AddTypedChild(&child, std::make_unique<CT_t>(&child, this));
    } else if (name == "phoneticPr" && !m_pPhoneticPr) {
      m_pPhoneticPr = AddTypedChild(&child, std::make_unique<CT_phoneticPr>(&child, this));
    } else if (name == "rPh") {
      m_arrRuns.push_back(AddTypedChild(&child, std::make_unique<CT_rPh>(&child, this)));
    } else if (name == "r") {
      CT_RElt* run = AddTypedChild(&child, std::make_unique<CT_RElt>(&child, this));
      run->SetText({});
      m_arrRuns.push_back(run);
    } else {
      AddChild(&child, nullptr, -1, 0);
    }
  });
}

int32_t CT_si::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, Unbound);
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    const std::string& name = node.nameText;
    if (name == "t" && !m_pT) {
      // There is no source node when reading from text, hence the null. The child slots own the
      // element and m_pT only points to it.
      m_pT = AddTypedChild(nullptr, std::make_unique<CT_t>(reader, this));
    } else if (name == "phoneticPr" && !m_pPhoneticPr) {
      m_pPhoneticPr = AddTypedChild(nullptr, std::make_unique<CT_phoneticPr>(reader, this));
    } else if (name == "rPh") {
      m_arrRuns.push_back(AddTypedChild(nullptr, std::make_unique<CT_rPh>(reader, this)));
    } else if (name == "r") {
      CT_RElt* run = AddTypedChild(nullptr, std::make_unique<CT_RElt>(reader, this));
      m_arrRuns.push_back(run);
    } else {
      AddChildFromText(*this, reader);
    }
  });
  // Must come last, since only after all children are read is it known whether the item has the
  // simple shape. Items read from a document are not compacted.
  MakeCompact();
  return 1;
}

// Replaces the two elements of a simple item by a string, a font id and a flag. Afterwards m_pT
// and m_pPhoneticPr are null, so code that reads them has to look at m_nCompact first.
void CT_si::MakeCompact() {
  // Two slots that are both taken by t and phoneticPr also prove that the item has no runs and no
  // other children.
  if (GetChildSlotCount() != 2 || !m_pT || !m_pPhoneticPr) return;
  // Exactly one attribute together with a filled font id means that the attribute is fontId. An
  // alignment or type would have no place in the compact form.
  if (m_pPhoneticPr->GetChildSlotCount() != 0 || m_pPhoneticPr->Attributes().size() != 1 ||
      m_pPhoneticPr->m_strFontId.empty())
    return;
  if (m_pT->GetChildSlotCount() != 0) return;
  const auto& attrs = m_pT->Attributes();
  if (attrs.size() > 1) return;
  uint8_t flag = kCompactPlain;
  if (attrs.size() == 1) {
    // The flag can record only this attribute with this value, so any other keeps the item in
    // elements.
    if (attrs[0].strName != "xml:space" || attrs[0].strValue != "preserve") return;
    flag = kCompactPreserve;
  }
  m_nCompact = flag;
  // Text and font id are copied out before the slots are removed, as they are read from those
  // elements.
  m_strCompact = m_pT->GetText();
  m_nCompactFontId = LenientInt(m_pPhoneticPr->m_strFontId);
  RemoveChildSlot(m_pT);
  RemoveChildSlot(m_pPhoneticPr);
  // The slots held the elements, so the pointers must not outlive them.
  m_pT = nullptr;
  m_pPhoneticPr = nullptr;
  // Records that children are still to be built. MakePendingChildren is the way back from the
  // fields to elements.
  SetChildrenPending(true);
}

// Rebuilds what MakeCompact took away, t first and then phoneticPr. SetElementData and
// AppendPendingChildren write the same two elements straight from the fields, so a change to the
// compact form has to be made in all three.
void CT_si::MakePendingChildren() {
  if (m_nCompact == kElements) return;
  auto t = std::make_unique<CT_t>();
  t->SetParent(this, "t");
  if (m_nCompact == kCompactPreserve) t->AddAttribute("xml:space", "preserve");
  t->SetText(std::move(m_strCompact));
  auto phonetic = std::make_unique<CT_phoneticPr>();
  phonetic->SetParent(this, "phoneticPr");
  phonetic->BindAttribute("fontId", IntToText(m_nCompactFontId), phonetic->m_strFontId);
  // The item counts as elements before the children are added, and the fields are reset because
  // their content now lives in those elements. The font id was turned into text above, before it
  // is set to 0.
  m_nCompact = kElements;
  m_strCompact.clear();
  m_nCompactFontId = 0;
  m_pT = AddTypedChild(nullptr, std::move(t));
  m_pPhoneticPr = AddTypedChild(nullptr, std::move(phonetic));
}

// Takes the first source that applies: compact text, a t with text, the joined runs, then an empty
// t. No value means the item has neither t nor r, which differs from an empty string.
std::optional<std::string> CT_si::GetItemText() const {
  if (m_nCompact != kElements) return m_strCompact;
  if (m_pT && !m_pT->GetText().empty()) return m_pT->GetText();
  std::string joined;
  bool anyRun = false;
  for (const CXlsxBase* run : m_arrRuns) {
    // Phonetic runs share this list, and their reading aid must not be mixed into the cell's text.
    if (run->GetName() != "r") continue;
    anyRun = true;
    joined += RunText(*run);
  }
  if (anyRun) return joined;
  if (m_pT) return m_pT->GetText();
  return std::nullopt;
}

// Unlike GetItemText this does not join runs. A rich item gives an empty text with rich set, so
// that the lookup leaves it out and a plain string is not given the position of a formatted one.
std::string CT_si::IndexText(bool& rich) const {
  rich = false;
  if (m_nCompact != kElements) return m_strCompact;
  if (m_pT && !m_pT->GetText().empty()) return m_pT->GetText();
  for (const CXlsxBase* run : m_arrRuns) {
    if (run->GetName() == "r") {
      rich = true;
      break;
    }
  }
  return {};
}

int32_t CT_si::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // In element form the base class writes the child slots. Null arguments are passed on to it as
  // well.
  if (m_nCompact == kElements || !param || !target) return CXlsxBase::SetElementData(param, target);
  // The compact form has no child slots: write its elements from the fields.
  for (const CXlsxBaseAttr& entry : Attributes()) {
    if (!entry.strName.empty() && target->SetAttribute(entry.strName, entry.CurrentValue()) != kDomOk) return 0;
  }
  CXlsxElement t;
  if (t.CreateFromParam(param, "t") != kDomOk) return 0;
  if (m_nCompact == kCompactPreserve && t.SetAttribute("xml:space", "preserve") != kDomOk) return 0;
  // An empty text still gets its t element, only without a text node.
  if (!m_strCompact.empty() &&
      t.AppendText(param->pDocument, std::string_view(EscapeXString(m_strCompact, true))) != kDomOk)
    return 0;
  if (target->AppendChild(t) != kDomOk) return 0;
  CXlsxElement ph;
  if (ph.CreateFromParam(param, "phoneticPr") != kDomOk) return 0;
  if (ph.SetAttribute("fontId", IntToText(m_nCompactFontId)) != kDomOk) return 0;
  return target->AppendChild(ph) == kDomOk ? 1 : 0;
}

// The counterpart of SetElementData for the text writer. It adds nothing in element form, where
// the children are in their slots.
void CT_si::AppendPendingChildren(std::string& out) const {
  if (m_nCompact == kElements) return;
  out += m_nCompact == kCompactPreserve ? "<t xml:space=\"preserve\">" : "<t>";
  AppendXmlText(out, m_strCompact);
  out += "</t><phoneticPr fontId=\"";
  out += IntToText(m_nCompactFontId);
  out += "\"/>";
}

std::optional<std::string_view> CXlsxSstAppendRecord::GetPositionText(size_t position) const {
  // The range is checked before the cast, since a larger position would change its value in 32
  // bits. The returned view points into the entry and lasts only as long as the entry and its
  // text.
  if (!m_pSst || position > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  const CXlsxSStr* entry = m_pSst->GetEntry(static_cast<int32_t>(position));
  if (!entry) return std::nullopt;
  return std::string_view(entry->strText);
}

// --- CS_sst ------------------------------------------------------------------------------

void CS_sst::Init() {
  m_arrPos.clear();
  ClearLookup();
  m_nEnabled = 0;
}

void CS_sst::Dispose() {
  ClearLookup();
  m_arrPos.clear();
}

// Drops the lookup but not the entries, so positions already given out stay valid. With m_bBuilt
// false the next FindOrAdd builds it again.
void CS_sst::ClearLookup() {
  m_arrSlots.clear();
  m_arrOffsets.clear();
  m_strTexts.clear();
  m_nUsed = 0;
  m_bBuilt = false;
}

const CXlsxSStr* CS_sst::GetEntry(int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= m_arrPos.size()) return nullptr;
  return m_arrPos[static_cast<size_t>(position)].get();
}

// The order of the entries matters: the place in this vector is the position that the lookup
// returns.
void CS_sst::Reset(std::vector<std::unique_ptr<CXlsxSStr>> entries) {
  ClearLookup();
  m_arrPos = std::move(entries);
  Sort();
}

namespace {

// The tag gives the home slot and also spares most text comparisons. std::hash promises no stable
// value from one program run to another, so a tag must not be stored in a file.
uint32_t HashTag(std::string_view text) {
  return static_cast<uint32_t>(std::hash<std::string_view>()(text) >> 32);
}

}  // namespace

// Open addressing with linear probing. The slot count is a power of two, so the mask replaces a
// division: with 64 slots tag 130 starts at slot 2, and after slot 63 the probe wraps to 0.
int32_t CS_sst::Lookup(std::string_view text, uint32_t tag) const {
  if (m_arrSlots.empty()) return -1;
  const size_t mask = m_arrSlots.size() - 1;
  for (size_t i = tag & mask;; i = (i + 1) & mask) {
    const CSlot slot = m_arrSlots[i];
    // A free slot ends the probe, and there is one because Grow keeps the table at most half full.
    // Entries are not removed singly, so a free slot cannot hide a match behind it.
    if (slot.position < 0) return -1;
    if (slot.tag != tag) continue;
    const size_t position = static_cast<size_t>(slot.position);
    const uint64_t offset = m_arrOffsets[position];
    // The text of position p lies between offsets p and p + 1 in m_strTexts. Comparing lengths
    // first keeps memcmp inside the buffer.
    if (m_arrOffsets[position + 1] - offset == text.size() &&
        (text.empty() || std::memcmp(m_strTexts.data() + offset, text.data(), text.size()) == 0))
      return slot.position;
  }
}

void CS_sst::Grow(size_t entries) {
  // At most half full, so that probe runs stay short. The home slot comes
  // from the tag, so the slots move without hashing the texts again.
  if (entries == 0) return;
  // Starts at 64 slots and doubles: 32 entries fit, 33 need 128 and 100 need 256. The size must
  // stay a power of two for the mask to work.
  size_t size = m_arrSlots.empty() ? 64 : m_arrSlots.size();
  while (size / 2 < entries) size *= 2;
  if (size == m_arrSlots.size()) return;
  std::vector<CSlot> old = std::move(m_arrSlots);
  m_arrSlots.assign(size, CSlot());
  const size_t mask = size - 1;
  for (const CSlot& slot : old) {
    if (slot.position < 0) continue;
    size_t i = slot.tag & mask;
    while (m_arrSlots[i].position >= 0) i = (i + 1) & mask;
    m_arrSlots[i] = slot;
  }
}

void CS_sst::Insert(uint32_t tag, int32_t position) {
  // Grows before the search, so that a free slot is certain and the mask belongs to the final
  // table. The caller must have looked the text up first, as Insert does not check for duplicates.
  Grow(m_nUsed + 1);
  const size_t mask = m_arrSlots.size() - 1;
  size_t i = tag & mask;
  while (m_arrSlots[i].position >= 0) i = (i + 1) & mask;
  m_arrSlots[i] = CSlot{tag, position};
  ++m_nUsed;
}

// Builds the lookup from the entries and numbers them; their order does not change.
void CS_sst::Sort() {
  ClearLookup();
  m_bBuilt = true;
  m_arrOffsets.reserve(m_arrPos.size() + 1);
  m_arrOffsets.push_back(0);
  // Sized for all entries at once, so that Insert does not have to move the slots during the loop.
  Grow(m_arrPos.size());
  for (size_t i = 0; i < m_arrPos.size(); ++i) {
    CXlsxSStr& entry = *m_arrPos[i];
    entry.nPos = static_cast<int32_t>(i);
    // Rich entries get no slot and so cannot be found by text, but they keep their position.
    if (entry.nRich != 1 && entry.strText.size() <= std::numeric_limits<uint32_t>::max()) {
      const uint32_t tag = HashTag(entry.strText);
      if (Lookup(entry.strText, tag) < 0) {  // the first of equal texts stays
        m_strTexts.append(entry.strText);
        Insert(tag, entry.nPos);
      }
    }
    // Added for skipped entries too, or the offsets would no longer line up with the positions.
    // Texts a, b, a give the buffer ab and offsets 0, 1, 2, 2, and looking up a returns 0.
    m_arrOffsets.push_back(m_strTexts.size());
  }
}

// Returns the position of the text and appends an entry when it is new. It answers -1 for no
// value, for a full table and for a text too long for the lookup; an empty string is a valid text.
int32_t CS_sst::FindOrAdd(const std::optional<std::string_view>& text) {
  if (!text) return -1;
  if (!m_bBuilt) Sort();
  const uint32_t tag = HashTag(*text);
  const int32_t found = Lookup(*text, tag);
  if (found >= 0) return found;
  if (m_arrPos.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return -1;
  if (text->size() > std::numeric_limits<uint32_t>::max()) return -1;
  auto entry = std::make_unique<CXlsxSStr>();
  entry->strText = std::string(*text);
  entry->nPos = static_cast<int32_t>(m_arrPos.size());
  const int32_t position = entry->nPos;
  // Entry, text, offset and slot belong together: the new text becomes the last piece of the
  // buffer and the new offset closes it. Leaving one out would make later lookups compare the
  // wrong bytes.
  m_arrPos.push_back(std::move(entry));
  m_strTexts.append(*text);
  m_arrOffsets.push_back(m_strTexts.size());
  Insert(tag, position);
  return position;
}

// --- CT_sst -------------------------------------------------------------------------------

CT_sst::CT_sst(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_sst::CT_sst(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

std::unique_ptr<CT_sst> CT_sst::FromText(COrvXml& reader) {
  // A null result means that the streamed reading did not succeed. The constructor itself reports
  // nothing, so the reader is asked afterwards whether it failed.
  if (!reader.Begin()) return nullptr;
  std::unique_ptr<CT_sst> root;
  if (reader.Next(true)) root = std::make_unique<CT_sst>(reader, nullptr);
  if (!root || reader.Failed()) {
    // Not read to the end of the root: the part is read and written
    // through its document.
    reader.DropText();
    return nullptr;
  }
  reader.ReleaseText();
  return root;
}

// The surplus is how many more uses than distinct strings the part declared. Count 10 and unique
// count 4 give 6; a negative difference becomes 0.
void CT_sst::ComputeSurplus() {
  int64_t count = LenientInt64(m_strCount);
  int64_t unique = LenientInt64(m_strUniqueCount);
  // Both are saturated 64-bit reads; a difference that would overflow is
  // as good as the largest.
  int64_t surplus = 0;
  if (__builtin_sub_overflow(count, unique, &surplus)) surplus = count > 0 ? std::numeric_limits<int64_t>::max() : 0;
  m_nSurplus = surplus > 0 ? surplus : 0;
}

int32_t CT_sst::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view name, std::string_view value) {
    if (name == "count") BindAttribute(name, value, m_strCount);
    else if (name == "uniqueCount") BindAttribute(name, value, m_strUniqueCount);
    else return false;
    return true;
  });
  if (result) {
    result = ForEachChildElement(node, 0, [this](const CXlsxNode& child) {
      // The items live in their own list, and their place in it is the index that cells refer to.
      // Other children go into the slots.
      if (*child.Name() == "si") m_arrMain.push_back(std::make_unique<CT_si>(&child, this));
      else AddChild(&child, nullptr, -1, 0);
    });
  }
  // Runs on failure as well, so that m_nSurplus always fits the attributes that were read.
  ComputeSurplus();
  return result;
}

int32_t CT_sst::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [this](std::string_view name, std::string_view value) {
    if (name == "count") BindAttribute(name, value, m_strCount);
    else if (name == "uniqueCount") BindAttribute(name, value, m_strUniqueCount);
    else return false;
    return true;
  });
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "si") m_arrMain.push_back(std::make_unique<CT_si>(reader, this));
    else AddChildFromText(*this, reader);
  });
  ComputeSurplus();
  return 1;
}

int32_t CT_sst::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* a = static_cast<const CT_si*>(entry);
  const auto* b = static_cast<const CT_si*>(key);
  const bool aHas = a->m_pT && !a->m_pT->GetText().empty();
  const bool bHas = b->m_pT && !b->m_pT->GetText().empty();
  if (!aHas) return 1;
  if (!bHas) return -1;
  int c = a->m_pT->GetText().compare(b->m_pT->GetText());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Finds or adds a text, building the index on first use. After a part with 3 items a new text gets
// position 3, while the item list stays at 3 until the part is written. Returns -1 while the index
// is not enabled.
int32_t CT_sst::BuildIndex(const std::optional<std::string_view>& text) {
  if (!m_index.m_nEnabled) return -1;
  const int32_t items = GetItemCount();
  // The index may be longer than the item list because of added texts; only a shorter one is
  // filled again from the items.
  if (m_index.Count() < items) {
    std::vector<std::unique_ptr<CXlsxSStr>> entries;
    entries.reserve(static_cast<size_t>(items));
    for (int32_t i = 0; i < items; ++i) {
      auto entry = std::make_unique<CXlsxSStr>();
      bool rich = false;
      // A missing item still yields an empty entry, so that index positions and item positions
      // stay the same.
      if (const CT_si* item = GetItem(i)) entry->strText = item->IndexText(rich);
      entry->nRich = rich ? 1 : 0;
      entries.push_back(std::move(entry));
    }
    m_index.Reset(std::move(entries));
  }
  return m_index.FindOrAdd(text);
}

void CT_sst::RefreshCounts() {
  // The larger of the two is needed: the index is empty if it was not built, and longer than the
  // items once texts were added.
  const int64_t unique = std::max<int64_t>(GetItemCount(), m_index.Count());
  int64_t count = 0;
  // The surplus from reading is put back on top. With a surplus of 6 and 5 distinct strings now,
  // the count becomes 11; a sum too large for 64 bits stops at the maximum.
  if (__builtin_add_overflow(unique, m_nSurplus, &count)) count = std::numeric_limits<int64_t>::max();
  m_strUniqueCount = IntToText(unique);
  m_strCount = IntToText(count);
  AddAttribute("count", m_strCount, &m_strCount, 1);
  AddAttribute("uniqueCount", m_strUniqueCount, &m_strUniqueCount, 1);
}

int32_t CT_sst::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (!m_bModified) return 1;
  if (!param || !param->elemCurrent) return 0;
  // Before the root is written, because that writes the attributes refreshed here.
  RefreshCounts();
  if (SetRootElementData(param, target) != 1) return 0;
  // Texts added since the part was read follow the items.
  CXlsxElement root(param->pDocument, param->elemCurrent);
  CXlsxElement* into = target ? target : &root;
  // Index positions below the item count are the items already written. The rest must follow in
  // index order, since cells refer to them by position.
  for (int32_t i = GetItemCount(); i < m_index.Count(); ++i) {
    const std::string text = EscapeXString(m_index.GetEntry(i)->strText, true);
    CXlsxElement si;
    CXlsxElement t;
    if (si.CreateFromParam(param, "si") != kDomOk || t.CreateFromParam(param, "t") != kDomOk) return 0;
    if (!text.empty()) {
      const unsigned char first = static_cast<unsigned char>(text.front());
      const unsigned char last = static_cast<unsigned char>(text.back());
      // XML readers may drop blanks at the ends of a text, so a first or last byte from 1 to 0x20
      // asks for them to be kept. Blanks inside need no mark.
      if ((first >= 1 && first <= 0x20) || (last >= 1 && last <= 0x20)) t.SetAttribute("xml:space", "preserve");
      if (t.AppendText(param->pDocument, std::string_view(text)) != kDomOk) return 0;
    }
    if (si.AppendChild(t) != kDomOk || into->AppendChild(si) != kDomOk) return 0;
  }
  return 1;
}

// The text counterpart of SetElementData. An unmodified part needs no writing and counts as
// success.
int32_t CT_sst::SaveXml(CXmlsEntry& entry, COrvXml& reader) {
  if (!m_bModified) return 1;
  RefreshCounts();
  // The record gets the index and the item count, the first position still to be appended. It
  // points to m_index and does not copy it, so the index has to stay alive and unchanged while the
  // text is written.
  reader.SetAppendRecord(std::make_unique<CXlsxSstAppendRecord>(&m_index, static_cast<size_t>(GetItemCount())));
  return SaveXmlText(*this, entry.GetTempDirectory(), reader) ? 1 : 0;
}

}  // namespace Tabulo
