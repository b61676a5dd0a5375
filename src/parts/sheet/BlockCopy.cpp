// Deep copies of a cell, a row and a column range element. Each starts from
// the generic element copy and then restores what the class keeps in
// members and bindings, so that the copy never points into its source.
#include <iterator>

#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"

namespace Tabulo {

namespace {

// Binds the copy's entry of each known attribute to its member, holding the
// source's current text (an entry whose member is empty is then not
// written, as in the source).
template <class Element, class Member, size_t N>
void RebindKnown(Element& copy, const Element& source, const std::pair<const char*, Member Element::*> (&known)[N]) {
  for (const auto& [name, member] : known) {
    if (!copy.FindAttribute(name)) continue;
    copy.*member = source.*member;
    const auto& text = copy.*member;
    if constexpr (std::is_same_v<Member, std::string>) copy.AddAttribute(name, text, &(copy.*member), 1);
    else copy.AddAttribute(name, text.value_or(std::string()), &(copy.*member), 1);
  }
}

}  // namespace

void CT_c::CopyFrom(const CT_c* source) {
  if (!source || source == this) return;
  CXlsxBase::CopyFrom(source);
  for (int32_t i = 0; i < GetChildSlotCount() && i < source->GetChildSlotCount(); ++i) {
    const CXlsxBase* from = source->GetSlotElement(i);
    if (!from) continue;
    if (from == source->m_pV) {
      CT_v* v = CreateV(i);
      for (const CXlsxBaseAttr& a : from->Attributes()) v->AddAttribute(a.strName, a.CurrentValue());
      v->SetText(from->GetText());
    } else if (from == source->m_pF) {
      // A pending rebuild of the source's text is carried out first.
      auto* sourceF = const_cast<CT_f*>(source->m_pF);
      if (sourceF->HasPendingChange()) {
        sourceF->FlashString();
        sourceF->AnalysString();
      }
      CT_f* f = CreateF(i);
      for (const CXlsxBaseAttr& a : sourceF->Attributes()) {
        const std::string value(a.CurrentValue());
        if (a.strName == "t") f->BindAttribute(a.strName, value, f->m_strT);
        else if (a.strName == "ref") f->BindAttribute(a.strName, value, f->m_strRef);
        else if (a.strName == "si") f->BindAttribute(a.strName, value, f->m_strSi);
        else f->AddAttribute(a.strName, value);
      }
      f->SetText(sourceF->GetText());
      f->ParseSiRef();
      f->AnalysString();
    }
  }
  m_nCol = source->m_nCol;
  m_nRow = source->m_nRow;
  m_nStyle = source->m_nStyle;
  m_bNative = source->m_bNative;
  m_nNative = source->m_nNative;
  static const std::pair<const char*, std::string CT_c::*> kKnown[] = {
      {"r", &CT_c::m_strR}, {"s", &CT_c::m_strS}, {"t", &CT_c::m_strT}};
  RebindKnown(*this, *source, kKnown);
  m_strR = source->m_strR;
}

void CT_row::CopyFrom(const CT_row* source) {
  if (!source || source == this) return;
  CXlsxBase::CopyFrom(source);
  static const std::pair<const char*, std::string CT_row::*> kKnown[] = {
      {"collapsed", &CT_row::m_strCollapsed}, {"customFormat", &CT_row::m_strCustomFormat},
      {"customHeight", &CT_row::m_strCustomHeight}, {"hidden", &CT_row::m_strHidden},
      {"ht", &CT_row::m_strHt}, {"outlineLevel", &CT_row::m_strOutlineLevel},
      {"ph", &CT_row::m_strPh}, {"r", &CT_row::m_strR},
      {"s", &CT_row::m_strS}, {"thickBot", &CT_row::m_strThickBot},
      {"thickTop", &CT_row::m_strThickTop}};
  RebindKnown(*this, *source, kKnown);
  static const std::pair<const char*, std::optional<std::string> CT_row::*> kSpans[] = {
      {"spans", &CT_row::m_strSpans}};
  RebindKnown(*this, *source, kSpans);
  m_strR = source->m_strR;
  m_nRow = source->m_nRow;
}

void CT_col::CopyFrom(const CT_col* source) {
  if (!source || source == this) return;
  CXlsxBase::CopyFrom(source);
  static const std::pair<const char*, std::optional<std::string> CT_col::*> kKnown[] = {
      {"bestFit", &CT_col::m_strBestFit}, {"collapsed", &CT_col::m_strCollapsed},
      {"customWidth", &CT_col::m_strCustomWidth}, {"hidden", &CT_col::m_strHidden},
      {"max", &CT_col::m_strMax}, {"min", &CT_col::m_strMin},
      {"outlineLevel", &CT_col::m_strOutlineLevel}, {"phonetic", &CT_col::m_strPhonetic},
      {"style", &CT_col::m_strStyle}, {"width", &CT_col::m_strWidth}};
  RebindKnown(*this, *source, kKnown);
  m_nFirstCol = source->m_nFirstCol;
  m_nLastCol = source->m_nLastCol;
}

}  // namespace Tabulo
