/*
 * Reads cell format records from XML nodes into attribute texts and comparison keys, and writes
 * new records from keys. When reading, a constructor sets the parent and calls GetElementData,
 * which binds the attributes, creates typed children and derives the key last. When writing, the
 * caller stores a key first and then calls SetXf, which fills the texts and, if alignment applies,
 * passes the alignment part to its child. The protection child is written separately by
 * CreateProtection. Texts and key are separate copies: changing one does not update the other
 * until MakeKey, SetXf or SetAlignment runs.
 */
#include "parts/book/CellFormats.h"

#include "framework/ElementReading.h"

#include <memory>

#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"
#include "parts/book/Colors.h"

namespace Tabulo {

int32_t StyleBoolValue(const std::optional<std::string>& text) {
  if (!text) return 0;
  // "true" gives 1 and "0" gives 0 here; a text such as "2" falls through to the integer reading,
  // so the result is not limited to 0 and 1.
  if (std::optional<bool> b = ParseXsdBool(*text)) return *b ? 1 : 0;
  return LenientInt(*text);
}

namespace {

// Absent and "0" give the same number, so a key cannot tell them apart.
int32_t IntOf(const std::optional<std::string>& text) { return text ? LenientInt(*text) : 0; }

// A flag of the alignment: on when present, unless it reads as false.
int32_t FlagOf(const std::optional<std::string>& text) {
  if (!text) return 0;
  // Unlike StyleBoolValue, a text that is no xsd:boolean counts as on, and the result is only ever
  // 0 or 1.
  return XsdBoolOr(std::string_view(*text), true) ? 1 : 0;
}

// 45 becomes "45"; 0 and negative numbers become an empty text.
std::string PositiveText(int32_t value) { return value >= 1 ? IntToText(value) : std::string(); }

}  // namespace

// --- CT_alignment ----------------------------------------------------------------------

CT_alignment::CT_alignment() { InitMembers(); }

CT_alignment::CT_alignment(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  // Called from a constructor, this runs the version of this class even if a further class
  // overrides it. The result is dropped, so the caller of the constructor is not told of a failed
  // read.
  GetElementData(node);
}

int32_t CT_alignment::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ReadStyleAttributes(*this, node,
                           {{"horizontal", &m_strHorizontal},
                            {"indent", &m_strIndent},
                            {"justifyLastLine", &m_strJustifyLastLine},
                            {"mergeCell", &m_strMergeCell},
                            {"readingOrder", &m_strReadingOrder},
                            {"relativeIndent", &m_strRelativeIndent},
                            {"shrinkToFit", &m_strShrinkToFit},
                            {"textRotation", &m_strTextRotation},
                            {"vertical", &m_strVertical},
                            {"wrapText", &m_strWrapText}}))
    return 0;
  // Runs only after all attributes were fetched; on an early return the key keeps its constructed
  // state.
  MakeKey();
  return 1;
}

void CT_alignment::MakeKey() {
  CAlignmentKey& k = m_AlignmentKey;
  // Resetting first makes repeated calls independent: a value from an earlier call cannot survive
  // when its attribute is now absent.
  k.Init();
  // The lookup is skipped for an absent attribute, which keeps "not given" (0) apart from "name
  // unknown" (-1).
  if (m_strHorizontal) k.horizontal = ST_HorizontalAlignment::GetIndex(*m_strHorizontal);
  if (m_strVertical) k.vertical = ST_VerticalAlignment::GetIndex(*m_strVertical);
  k.indent = IntOf(m_strIndent);
  k.textRotation = IntOf(m_strTextRotation);
  k.readingOrder = IntOf(m_strReadingOrder);
  k.relativeIndent = IntOf(m_strRelativeIndent);
  k.wrapText = FlagOf(m_strWrapText);
  k.shrinkToFit = FlagOf(m_strShrinkToFit);
  k.mergeCell = FlagOf(m_strMergeCell);
  k.justifyLastLine = FlagOf(m_strJustifyLastLine);
}

void CT_alignment::SetAlignment() {
  const CAlignmentKey& k = m_AlignmentKey;
  auto name = [](std::optional<std::string_view> text) { return text ? std::string(*text) : std::string(); };
  // Both 0 and -1 end as an empty text, so an unknown name that was read cannot be restored from
  // the key. An index for which GetName returns nothing is also turned into an empty text.
  m_strHorizontal = k.horizontal >= 1 ? name(ST_HorizontalAlignment::GetName(k.horizontal)) : std::string();
  m_strVertical = k.vertical >= 1 ? name(ST_VerticalAlignment::GetName(k.vertical)) : std::string();
  m_strIndent = PositiveText(k.indent);
  m_strTextRotation = PositiveText(k.textRotation);
  m_strReadingOrder = PositiveText(k.readingOrder);
  m_strRelativeIndent = PositiveText(k.relativeIndent);
  m_strWrapText = k.wrapText != 0 ? "1" : "";
  m_strShrinkToFit = k.shrinkToFit != 0 ? "1" : "";
  m_strMergeCell = k.mergeCell != 0 ? "1" : "";
  m_strJustifyLastLine = k.justifyLastLine != 0 ? "1" : "";
  const struct {
    std::string_view name;
    std::optional<std::string>* text;
  } order[] = {{"vertical", &m_strVertical},         {"horizontal", &m_strHorizontal},
               {"indent", &m_strIndent},             {"textRotation", &m_strTextRotation},
               {"wrapText", &m_strWrapText},         {"shrinkToFit", &m_strShrinkToFit},
               {"readingOrder", &m_strReadingOrder}, {"mergeCell", &m_strMergeCell},
               {"justifyLastLine", &m_strJustifyLastLine}, {"relativeIndent", &m_strRelativeIndent}};
  // The double dereference needs every text to hold a value; the assignments above guarantee that,
  // using an empty string rather than no value. The array order is the order in which new
  // attributes are added.
  for (const auto& entry : order) AddAttribute(entry.name, **entry.text, entry.text, 1);
}

void CT_alignment::SetVerticalText(std::string_view text) {
  // Only the text and attribute change; the vertical value in the alignment key stays as it was
  // until MakeKey is called.
  m_strVertical = std::string(text);
  AddAttribute("vertical", text, &m_strVertical, 1);
}

// --- CT_protection ---------------------------------------------------------------------

CT_protection::CT_protection() { InitMembers(); }

CT_protection::CT_protection(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_protection::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  // No key is built here: CT_xf::MakeKey reads these two texts itself when protection applies.
  if (!ReadStyleAttributes(*this, node, {{"hidden", &m_strHidden}, {"locked", &m_strLocked}})) return 0;
  return 1;
}

void CT_protection::SetLocked(std::string_view text) {
  m_strLocked = std::string(text);
  AddAttribute("locked", text, &m_strLocked, 1);
}

void CT_protection::SetHidden(std::string_view text) {
  m_strHidden = std::string(text);
  AddAttribute("hidden", text, &m_strHidden, 1);
}

// --- CT_xf -------------------------------------------------------------------------------

CT_xf::CT_xf() { InitMembers(); }

CT_xf::CT_xf(const CXlsxNode* node, CXlsxBase* parent) {
  InitMembers();
  SetParent(parent);
  GetElementData(node);
}

// Maps an attribute name to its member by exact, case-sensitive comparison. Null tells
// GetElementData that the name is not one of the bound ones.
std::optional<std::string>* CT_xf::AttributeField(std::string_view name) {
  if (name == "applyAlignment") return &m_strApplyAlignment;
  if (name == "applyBorder") return &m_strApplyBorder;
  if (name == "applyFill") return &m_strApplyFill;
  if (name == "applyFont") return &m_strApplyFont;
  if (name == "applyNumberFormat") return &m_strApplyNumberFormat;
  if (name == "applyProtection") return &m_strApplyProtection;
  if (name == "borderId") return &m_strBorderId;
  if (name == "fillId") return &m_strFillId;
  if (name == "fontId") return &m_strFontId;
  if (name == "numFmtId") return &m_strNumFmtId;
  if (name == "pivotButton") return &m_strPivotButton;
  if (name == "quotePrefix") return &m_strQuotePrefix;
  if (name == "xfId") return &m_strXfId;
  return nullptr;
}

int32_t CT_xf::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  if (!node || !node->Node()) return 0;
  if (!ForEachAttribute(*this, node, [this](std::string_view name, std::string_view value) {
        std::optional<std::string>* field = AttributeField(name);
        if (field) BindStyleAttribute(*this, name, value, *field);
        // The result reports whether the attribute was bound here; false leaves it to
        // ForEachAttribute.
        return field != nullptr;
      }))
    return 0;
  if (!ForEachChildElement(node, 0, [&](const CXlsxNode& c) {
    const std::string& name = *c.Name();
    // If an alignment or protection element occurs twice, both are added as children, but the
    // member points to the later one, which then feeds the key.
    if (name == "alignment") m_pAlignment = AddTypedChild(&c, std::make_unique<CT_alignment>(&c, this));
    else if (name == "protection") m_pProtection = AddTypedChild(&c, std::make_unique<CT_protection>(&c, this));
    else AddChild(&c, nullptr, -1, 0);
  }))
    return 0;
  // Has to follow the child loop, because the alignment and protection parts of the key come from
  // the children.
  MakeKey();
  return 1;
}

void CT_xf::MakeKey() {
  CXFKey& k = m_XfKey;
  k.Init();
  k.numFmtId = IntOf(m_strNumFmtId);
  k.fontId = IntOf(m_strFontId);
  k.fillId = IntOf(m_strFillId);
  k.borderId = IntOf(m_strBorderId);
  k.xfId = IntOf(m_strXfId);
  k.pivotButton = StyleBoolValue(m_strPivotButton);
  k.quotePrefix = StyleBoolValue(m_strQuotePrefix);
  const struct {
    const std::optional<std::string>* text;
    uint32_t bit;
  } flags[] = {{&m_strApplyAlignment, kXfApplyAlignment}, {&m_strApplyBorder, kXfApplyBorder},
               {&m_strApplyFill, kXfApplyFill},           {&m_strApplyFont, kXfApplyFont},
               {&m_strApplyNumberFormat, kXfApplyNumberFormat}, {&m_strApplyProtection, kXfApplyProtection}};
  for (const auto& f : flags) {
    // Only exactly 1 sets the bit: "1" and "true" do, while "0", an absent attribute or a text
    // read as 2 do not.
    if (StyleBoolValue(*f.text) == 1) k.applyFlags |= f.bit;
  }
  if (m_pAlignment) k.alignment = m_pAlignment->GetAlignmentKey();
  if ((k.applyFlags & kXfApplyProtection) && m_pProtection) {
    k.protection.given = 1;
    // The presence tests matter: StyleBoolValue would turn an absent attribute into 0, whereas
    // here it keeps the value from Init. With applyProtection="1" and a child holding only
    // locked="0", given is 1, locked is 0 and hidden is untouched.
    if (m_pProtection->GetLocked()) k.protection.locked = StyleBoolValue(m_pProtection->GetLocked());
    if (m_pProtection->GetHidden()) k.protection.hidden = StyleBoolValue(m_pProtection->GetHidden());
  }
}

CT_alignment* CT_xf::CreateAlignment(int32_t attach) {
  auto alignment = std::make_unique<CT_alignment>();
  alignment->SetParent(this, "alignment");
  if (!attach) {
    m_pUnplacedAlignment = std::move(alignment);
    // Taken from the new owner, since the local pointer is null after the move. A later call
    // without attach destroys this object, and pointers to it then dangle.
    m_pAlignment = m_pUnplacedAlignment.get();
    return m_pAlignment;
  }
  // The slot of the protection child is the insert position, and -1 appends. This keeps alignment
  // before protection, the order the SpreadsheetML schema requires, even if protection was created
  // first.
  const int32_t protection = m_pProtection ? FindChildSlot("protection") : -1;
  m_pAlignment = AddTypedChild(nullptr, std::move(alignment), protection, 0);
  SetModify();
  return m_pAlignment;
}

CT_protection* CT_xf::CreateProtection(const CProtectionKey& key) {
  auto protection = std::make_unique<CT_protection>();
  protection->SetParent(this, "protection");
  // Written even for 0, so an unlocked cell is stated explicitly: locked 0 and hidden 0 give
  // locked="0" and no "hidden". The applyProtection flag is not touched here; SetXf writes it from
  // the key.
  protection->SetLocked(IntToText(key.locked));
  if (key.hidden != 0) protection->SetHidden(IntToText(key.hidden));
  m_pProtection = AddTypedChild(nullptr, std::move(protection));
  m_pProtection->SetModify();
  return m_pProtection;
}

// A key with numFmtId 14, the other ids 0, only the number format bit set and both remaining
// values 0 gives numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1".
void CT_xf::SetXf() {
  const CXFKey& k = m_XfKey;
  auto bind = [this](std::string_view name, std::optional<std::string>& text, std::string value) {
    text = std::move(value);
    // Uses the member, not the parameter, whose content has just been moved away.
    AddAttribute(name, *text, &text);
  };
  bind("numFmtId", m_strNumFmtId, IntToText(k.numFmtId));
  bind("fontId", m_strFontId, IntToText(k.fontId));
  bind("fillId", m_strFillId, IntToText(k.fillId));
  bind("borderId", m_strBorderId, IntToText(k.borderId));
  if (k.xfId >= 0) bind("xfId", m_strXfId, IntToText(k.xfId));
  const struct {
    std::string_view name;
    std::optional<std::string>* text;
    uint32_t bit;
  } flags[] = {{"applyNumberFormat", &m_strApplyNumberFormat, kXfApplyNumberFormat},
               {"applyFont", &m_strApplyFont, kXfApplyFont},
               {"applyFill", &m_strApplyFill, kXfApplyFill},
               {"applyBorder", &m_strApplyBorder, kXfApplyBorder},
               {"applyAlignment", &m_strApplyAlignment, kXfApplyAlignment},
               {"applyProtection", &m_strApplyProtection, kXfApplyProtection}};
  // The order of this table is the order of the attributes, unlike in MakeKey, where it has no
  // effect. A flag that is off gets no attribute at all rather than "0".
  for (const auto& f : flags) {
    if (k.applyFlags & f.bit) bind(f.name, *f.text, "1");
  }
  if (k.pivotButton != 0) bind("pivotButton", m_strPivotButton, IntToText(k.pivotButton));
  if (k.quotePrefix != 0) bind("quotePrefix", m_strQuotePrefix, IntToText(k.quotePrefix));
  if (k.applyFlags & kXfApplyAlignment) {
    // An alignment already held is reused, so no second one is created.
    CT_alignment* alignment = m_pAlignment ? m_pAlignment : CreateAlignment(1);
    // The key must be in place first, because SetAlignment derives its texts from it.
    alignment->SetAlignmentKey(k.alignment);
    alignment->SetAlignment();
    alignment->SetModify();
  }
}

}  // namespace Tabulo
