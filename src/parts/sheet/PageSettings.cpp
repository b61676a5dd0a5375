#include "parts/sheet/PageSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/CellAddress.h"
#include "framework/SchemaEnums.h"
#include "framework/TextUtil.h"
#include "parts/sheet/SheetSettings.h"

namespace Tabulo {

// --- CT_printOptions ----------------------------------------------------------------

CT_printOptions::CT_printOptions() { SetName("printOptions"); }

CT_printOptions::CT_printOptions(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_printOptions::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"gridLines", &m_strGridLines},
                                   {"gridLinesSet", &m_strGridLinesSet},
                                   {"headings", &m_strHeadings},
                                   {"horizontalCentered", &m_strHorizontalCentered},
                                   {"verticalCentered", &m_strVerticalCentered}};
  if (ReadKnownAttributes(*this, node, known) != 1) return 0;
  return ForEachChildElement(node, 0, [&](const CXlsxNode& child) { AddChild(&child, nullptr, -1, 0); });
}

int32_t CT_printOptions::GetPrintOptions(int32_t& pCenterMode) const {
  pCenterMode = 0;
  if (XsdBoolOr(m_strHorizontalCentered, false)) pCenterMode |= 1;
  if (XsdBoolOr(m_strVerticalCentered, false)) pCenterMode |= 2;
  return 1;
}

int32_t CT_printOptions::SetPrintOptions(int32_t CenterMode) {
  SetBoundAttribute(*this, "horizontalCentered", m_strHorizontalCentered,
                    std::string((CenterMode & 1) ? "1" : ""));
  SetBoundAttribute(*this, "verticalCentered", m_strVerticalCentered, std::string((CenterMode & 2) ? "1" : ""));
  SetModify();
  return 1;
}

// --- CT_pageMargins ----------------------------------------------------------------

CT_pageMargins::CT_pageMargins() { SetName("pageMargins"); }

CT_pageMargins::CT_pageMargins(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_pageMargins::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"left", &m_strLeft},     {"right", &m_strRight},   {"top", &m_strTop},
                                   {"bottom", &m_strBottom}, {"header", &m_strHeader}, {"footer", &m_strFooter}};
  return ReadKnownAttributes(*this, node, known);  // the schema gives no children
}

namespace {

double MarginValue(const std::optional<std::string>& text) {
  if (!text) return 0.0;
  const double value = LenientDouble(*text);
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

int32_t CT_pageMargins::GetPageMargins(double& Left, double& Right, double& Top, double& Bottom, double& Header,
                                       double& Footer) const {
  Left = MarginValue(m_strLeft);
  Right = MarginValue(m_strRight);
  Top = MarginValue(m_strTop);
  Bottom = MarginValue(m_strBottom);
  Header = MarginValue(m_strHeader);
  Footer = MarginValue(m_strFooter);
  return 1;
}

int32_t CT_pageMargins::SetPageMargins(double Left, double Right, double Top, double Bottom, double Header,
                                       double Footer) {
  struct Margin {
    const char* name;
    std::optional<std::string>* member;
    double value;
    const char* fallback;
  };
  const Margin margins[] = {{"left", &m_strLeft, Left, "0.7874"},      {"right", &m_strRight, Right, "0.7874"},
                            {"top", &m_strTop, Top, "0.98425"},        {"bottom", &m_strBottom, Bottom, "0.98425"},
                            {"header", &m_strHeader, Header, "0.3"},   {"footer", &m_strFooter, Footer, "0.3"}};
  for (const Margin& m : margins) {
    // NaN fails the comparison; an infinite margin has no text to write.
    if (m.value >= 0.0 && std::isfinite(m.value)) *m.member = dblToBstr(m.value);
    if (!*m.member) *m.member = std::string(m.fallback);
  }
  AttributeList().clear();
  for (const Margin& m : margins) AddAttribute(m.name, **m.member, m.member);
  SetModify();
  return 1;
}

// --- CT_pageSetup ----------------------------------------------------------------

CT_pageSetup::CT_pageSetup() { SetName("pageSetup"); }

CT_pageSetup::CT_pageSetup(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_pageSetup::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"blackAndWhite", &m_strBlackAndWhite},
                                   {"cellComments", &m_strCellComments},
                                   {"copies", &m_strCopies},
                                   {"draft", &m_strDraft},
                                   {"errors", &m_strErrors},
                                   {"firstPageNumber", &m_strFirstPageNumber},
                                   {"fitToHeight", &m_strFitToHeight},
                                   {"fitToWidth", &m_strFitToWidth},
                                   {"horizontalDpi", &m_strHorizontalDpi},
                                   {"orientation", &m_strOrientation},
                                   {"pageOrder", &m_strPageOrder},
                                   {"paperSize", &m_strPaperSize},
                                   {"printDriver", &m_strPrintDriver},
                                   {"scale", &m_strScale},
                                   {"useFirstPageNumber", &m_strUseFirstPageNumber},
                                   {"verticalDpi", &m_strVerticalDpi},
                                   {"r:id", &m_strRId}};
  return ReadKnownAttributes(*this, node, known);  // the schema gives no children
}

int32_t CT_pageSetup::GetPageSetup(int32_t& PaperSize, int32_t& Scale, int32_t& Orientation,
                                   int32_t& PageOrder) const {
  PaperSize = m_strPaperSize ? LenientInt(*m_strPaperSize) : 0;
  Scale = m_strScale ? LenientInt(*m_strScale) : 0;
  Orientation = m_strOrientation ? ST_Orientation::GetIndex(*m_strOrientation) : -1;
  PageOrder = (m_strPageOrder && *m_strPageOrder == "overThenDown") ? 1 : 0;
  return 1;
}

int32_t CT_pageSetup::SetPageSetup(int32_t PaperSize, int32_t Scale, int32_t Orientation, int32_t PageOrder) {
  if (PaperSize >= 0) m_strPaperSize = IntToText(PaperSize);
  if (Scale >= 0) m_strScale = IntToText(Scale);
  if (Orientation >= 0) {
    std::optional<std::string_view> name = ST_Orientation::GetName(Orientation);
    if (name) m_strOrientation = std::string(*name);
    else m_strOrientation.reset();  // past the table: the default below applies
  }
  if (PageOrder >= 0) m_strPageOrder = std::string(PageOrder != 0 ? "overThenDown" : "");

  if (!m_strPaperSize) m_strPaperSize = std::string("9");
  if (!m_strPageOrder) m_strPageOrder = std::string();
  if (!m_strScale) m_strScale = std::string("100");
  if (!m_strOrientation) m_strOrientation = std::string("portrait");
  if (!m_strRId) m_strRId = std::string();

  AddAttribute("paperSize", *m_strPaperSize, &m_strPaperSize, 1);
  AddAttribute("pageOrder", *m_strPageOrder, &m_strPageOrder, 1);
  AddAttribute("scale", *m_strScale, &m_strScale, 1);
  AddAttribute("orientation", *m_strOrientation, &m_strOrientation, 1);
  AddAttribute("r:id", *m_strRId, &m_strRId, 1);
  SetModify();
  return 1;
}

// --- CT_COMMON_HeaderFooter ----------------------------------------------------------------

CT_COMMON_HeaderFooter::CT_COMMON_HeaderFooter(std::string name) { SetName(std::move(name)); }

CT_COMMON_HeaderFooter::CT_COMMON_HeaderFooter(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

int32_t CT_COMMON_HeaderFooter::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  return ReadKnownAttributes(*this, node, {});  // the text is set by the parent
}

// --- CT_headerFooter ----------------------------------------------------------------

namespace {

// The six children in schema order; a child's sort key is its index + 1.
constexpr std::string_view kHeaderFooterNames[] = {"oddHeader",  "oddFooter",   "evenHeader",
                                                   "evenFooter", "firstHeader", "firstFooter"};
constexpr int32_t kOtherChildOrder = 7;

int32_t HeaderFooterOrder(std::string_view name) {
  for (int32_t i = 0; i < 6; ++i) {
    if (kHeaderFooterNames[i] == name) return i + 1;
  }
  return kOtherChildOrder;
}

}  // namespace

CT_headerFooter::CT_headerFooter() { SetName("headerFooter"); }

CT_headerFooter::CT_headerFooter(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_COMMON_HeaderFooter** CT_headerFooter::Reference(std::string_view name) {
  switch (HeaderFooterOrder(name)) {
    case 1: return &m_pOddHeader;
    case 2: return &m_pOddFooter;
    case 3: return &m_pEvenHeader;
    case 4: return &m_pEvenFooter;
    case 5: return &m_pFirstHeader;
    case 6: return &m_pFirstFooter;
    default: return nullptr;
  }
}

int32_t CT_headerFooter::GetElementData(const CXlsxNode* node) {
  SetNameFromNode(node);
  const CKnownAttribute known[] = {{"alignWithMargins", &m_strAlignWithMargins},
                                   {"differentFirst", &m_strDifferentFirst},
                                   {"differentOddEven", &m_strDifferentOddEven},
                                   {"scaleWithDoc", &m_strScaleWithDoc}};
  if (ReadKnownAttributes(*this, node, known) != 1) return 0;
  // Text is loaded so that each header or footer slot hands it to its child.
  return ForEachChildElement(node, 1, [&](const CXlsxNode& child) {
    if (CT_COMMON_HeaderFooter** ref = Reference(*child.Name()))
      *ref = AddTypedChild(&child, std::make_unique<CT_COMMON_HeaderFooter>(&child, this));
    else
      AddChild(&child, nullptr, -1, 0);
  });
}

int32_t CT_headerFooter::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  if (IsModified()) SortChildren();
  if (!param) return 1;
  return CXlsxBase::SetElementData(param, target);
}

void CT_headerFooter::SortChildren() {
  if (GetChildSlotCount() == 0) return;
  auto order = [](const std::unique_ptr<CXlsxBase>& slot) {
    const CXlsxBase* element = slot->GetBoundElement() ? slot->GetBoundElement() : slot.get();
    return HeaderFooterOrder(element->GetName());
  };
  for (const auto& slot : ChildSlotList()) {
    if (auto* child = dynamic_cast<CT_COMMON_HeaderFooter*>(slot->GetBoundElement())) child->m_nOrder = order(slot);
  }
  std::stable_sort(ChildSlots().begin(), ChildSlots().end(),
                   [&](const auto& a, const auto& b) { return order(a) < order(b); });
}

int32_t CT_headerFooter::SetHeaderFooterMode(int32_t Mode) {
  SetBoundAttribute(*this, "differentOddEven", m_strDifferentOddEven, std::string((Mode & 1) ? "1" : ""));
  SetBoundAttribute(*this, "differentFirst", m_strDifferentFirst, std::string((Mode & 2) ? "1" : ""));
  SetModify();
  return 1;
}

CT_COMMON_HeaderFooter* CT_headerFooter::GetHeaderFooter(int32_t bFooterMode, int32_t Mode) const {
  if (Mode < 0 || Mode > 2) return nullptr;
  CT_COMMON_HeaderFooter* const children[] = {m_pOddHeader,  m_pOddFooter,   m_pEvenHeader,
                                                    m_pEvenFooter, m_pFirstHeader, m_pFirstFooter};
  return children[Mode * 2 + (bFooterMode ? 1 : 0)];
}

int32_t CT_headerFooter::SetHeaderFooter(const std::optional<std::string>& text, int32_t bFooterMode, int32_t Mode) {
  if (Mode < 0 || Mode > 2) return 0;
  const std::string_view name = kHeaderFooterNames[Mode * 2 + (bFooterMode ? 1 : 0)];
  CT_COMMON_HeaderFooter** ref = Reference(name);
  if (!*ref) {
    auto child = std::make_unique<CT_COMMON_HeaderFooter>(std::string(name));
    child->SetParent(this);
    *ref = AddTypedChild(nullptr, std::move(child));
  }
  (*ref)->SetText(text.value_or(std::string()));
  (*ref)->SetModify();
  return 1;
}

}  // namespace Tabulo
