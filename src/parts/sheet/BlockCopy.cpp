// Deep copies of a cell, a row and a column range element. Each starts from
// the generic element copy and then restores what the class keeps in
// members and bindings, so that the copy never points into its source.
#include <iterator>

#include "parts/sheet/SheetData.h"
#include "parts/sheet/SheetSettings.h"

namespace Tabulo {

namespace {

// Binds the copy's entry of each known attribute to its member in `into`,
// holding the source's current text from `from` (an entry whose member is
// empty is then not written, as in the source).
template <class Holder, class Member, size_t N>
void RebindKnown(CXlsxBase& copy, Holder& into, const Holder& from,
                 const std::pair<const char*, Member Holder::*> (&known)[N]) {
  for (const auto& [name, member] : known) {
    if (!copy.FindAttribute(name)) continue;
    into.*member = from.*member;
    const auto& text = into.*member;
    if constexpr (std::is_same_v<Member, std::string>) copy.AddAttribute(name, text, &(into.*member), 1);
    else copy.AddAttribute(name, text.value_or(std::string()), &(into.*member), 1);
  }
}

}  // namespace

void CT_c::CopyFrom(const CT_c* source) {
  if (!source || source == this) return;
  // The generic copy asks the source for its entries: pending ones are
  // made. Its compact value is copied as it stands, below, so its element
  // is not made: the generic copy sees the slots made so far.
  {
    auto& from = const_cast<CT_c&>(*source);
    struct CPendingKept {
      CT_c& cell;
      bool pending;
      ~CPendingKept() { cell.SetChildrenPending(pending); }
    } kept{from, from.HasPendingChildren()};
    from.SetChildrenPending(false);
    CXlsxBase::CopyFrom(source);
  }
  const CT_v* sourceV = source->TextsBlock() ? source->TextsBlock()->v : nullptr;
  const auto& sourceSlots = source->ChildSlotsAsTheyStand();
  for (int32_t i = 0; i < GetChildSlotCount() && static_cast<size_t>(i) < sourceSlots.size(); ++i) {
    const CXlsxBase* from = sourceSlots[static_cast<size_t>(i)].get();
    if (from && from->GetBoundElement()) from = from->GetBoundElement();
    if (!from) continue;
    if (from == sourceV) {
      CT_v* v = CreateV(i);
      for (const CXlsxBaseAttr& a : from->Attributes()) v->AddAttribute(a.strName, a.CurrentValue());
      v->SetText(from->GetText());
    } else if (from == source->GetF()) {
      // A pending rebuild of the source's text is carried out first.
      auto* sourceF = const_cast<CT_f*>(source->GetF());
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
  m_nType = source->m_nType;
  if (source->HasCompactValue()) SetCompactValue(source->m_nValueForm, source->m_nCompact);
  static const std::pair<const char*, std::string CTexts::*> kKnown[] = {
      {"r", &CTexts::r}, {"s", &CTexts::s}, {"t", &CTexts::t}};
  CTexts& texts = EditTexts();
  RebindKnown(*this, texts, source->Texts(), kKnown);
  texts.r = source->GetR();
}

void CT_row::CopyFrom(const CT_row* source) {
  if (!source || source == this) return;
  CXlsxBase::CopyFrom(source);
  static const std::pair<const char*, std::string CTexts::*> kKnown[] = {
      {"collapsed", &CTexts::collapsed}, {"customFormat", &CTexts::customFormat},
      {"customHeight", &CTexts::customHeight}, {"hidden", &CTexts::hidden},
      {"ht", &CTexts::ht}, {"outlineLevel", &CTexts::outlineLevel},
      {"ph", &CTexts::ph}, {"r", &CTexts::r},
      {"s", &CTexts::s}, {"thickBot", &CTexts::thickBot},
      {"thickTop", &CTexts::thickTop}};
  CTexts& texts = EditTexts();
  RebindKnown(*this, texts, source->Texts(), kKnown);
  static const std::pair<const char*, std::optional<std::string> CT_row::*> kSpans[] = {
      {"spans", &CT_row::m_strSpans}};
  RebindKnown(*this, *this, *source, kSpans);
  texts.r = source->GetR();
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
  RebindKnown(*this, *this, *source, kKnown);
  m_nFirstCol = source->m_nFirstCol;
  m_nLastCol = source->m_nLastCol;
}

}  // namespace Tabulo
