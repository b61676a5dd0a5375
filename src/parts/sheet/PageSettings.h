// Element classes of a worksheet's printed page: CT_printOptions,
// CT_pageMargins, CT_pageSetup, CT_headerFooter and CT_COMMON_HeaderFooter
// (the six header and footer texts), with the operations that read and set
// them.
//
// The operations work on an element that exists. The worksheet creates a
// missing element (empty constructor, placed among its children) before it
// calls a setter; a getter on a worksheet without the element answers 0 with
// its outputs at 0 and creates nothing. Setters of margins, page setup and
// print options mark the element and so the worksheet modified; the header
// and footer setters mark the element they change, so that the children are
// put into schema order when the part is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"

namespace Tabulo {

// --- CT_printOptions ----------------------------------------------------------------

// "printOptions": centring on the page; the other flags are carried.
class CT_printOptions : public CXlsxBase {
 public:
  CT_printOptions();
  CT_printOptions(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // Bit 0 horizontally centred, bit 1 vertically centred; each attribute is
  // read as xsd:boolean. Always 1.
  int32_t GetPrintOptions(int32_t& pCenterMode) const;
  // "horizontalCentered" / "verticalCentered" become "1" for a set bit and
  // are removed for a clear one. Always 1.
  int32_t SetPrintOptions(int32_t CenterMode);

  std::optional<std::string> m_strGridLines;
  std::optional<std::string> m_strGridLinesSet;
  std::optional<std::string> m_strHeadings;
  std::optional<std::string> m_strHorizontalCentered;
  std::optional<std::string> m_strVerticalCentered;
};

// --- CT_pageMargins ----------------------------------------------------------------

// "pageMargins": six margins in inches.
class CT_pageMargins : public CXlsxBase {
 public:
  CT_pageMargins();
  CT_pageMargins(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // Each margin as a decimal number; 0.0 when absent or not a finite number.
  // Always 1.
  int32_t GetPageMargins(double& Left, double& Right, double& Top, double& Bottom, double& Header,
                         double& Footer) const;
  // A value of 0.0 or more sets that margin; a negative or non-finite one
  // leaves it. Margins still absent get their defaults; the attributes are
  // then exactly the six, in the order left, right, top, bottom, header,
  // footer. Always 1.
  int32_t SetPageMargins(double Left, double Right, double Top, double Bottom, double Header, double Footer);

  std::optional<std::string> m_strLeft;
  std::optional<std::string> m_strRight;
  std::optional<std::string> m_strTop;
  std::optional<std::string> m_strBottom;
  std::optional<std::string> m_strHeader;
  std::optional<std::string> m_strFooter;
};

// --- CT_pageSetup ----------------------------------------------------------------

// "pageSetup": paper, scale, orientation and page order are interpreted;
// "r:id" (the printer settings part) is bound so that an identifier stored
// in m_strRId later is written; the other attributes are carried.
class CT_pageSetup : public CXlsxBase {
 public:
  CT_pageSetup();
  CT_pageSetup(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  // PaperSize and Scale as decimal integers (0 when absent), Orientation the
  // ST_Orientation index (-1 when absent or unknown), PageOrder 1 for
  // "overThenDown", else 0. Always 1.
  int32_t GetPageSetup(int32_t& PaperSize, int32_t& Scale, int32_t& Orientation, int32_t& PageOrder) const;
  // A negative argument leaves its setting. Orientation 0 "landscape",
  // 1 "default", 2 "portrait", higher "portrait"; PageOrder non-zero
  // "overThenDown", 0 removes the attribute. Absent settings get "9", "100",
  // "portrait". Always 1.
  int32_t SetPageSetup(int32_t PaperSize, int32_t Scale, int32_t Orientation, int32_t PageOrder);

  std::optional<std::string> m_strBlackAndWhite;
  std::optional<std::string> m_strCellComments;
  std::optional<std::string> m_strCopies;
  std::optional<std::string> m_strDraft;
  std::optional<std::string> m_strErrors;
  std::optional<std::string> m_strFirstPageNumber;
  std::optional<std::string> m_strFitToHeight;
  std::optional<std::string> m_strFitToWidth;
  std::optional<std::string> m_strHorizontalDpi;
  std::optional<std::string> m_strOrientation;
  std::optional<std::string> m_strPageOrder;
  std::optional<std::string> m_strPaperSize;
  std::optional<std::string> m_strPrintDriver;
  std::optional<std::string> m_strScale;
  std::optional<std::string> m_strUseFirstPageNumber;
  std::optional<std::string> m_strVerticalDpi;
  std::optional<std::string> m_strRId;
};

// --- header and footer ----------------------------------------------------------------

// "oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader",
// "firstFooter": the text with its section and field codes, as in the part.
class CT_COMMON_HeaderFooter : public CXlsxBase {
 public:
  explicit CT_COMMON_HeaderFooter(std::string name);
  CT_COMMON_HeaderFooter(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;

  int32_t m_nOrder = 0;  // sort key, used while the parent sorts its children
};

// "headerFooter".
class CT_headerFooter : public CXlsxBase {
 public:
  CT_headerFooter();
  CT_headerFooter(const CXlsxNode* node, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  // When modified, sorts the children into schema order; then writes
  // through the generic writer, or answers 1 without a document.
  int32_t SetElementData(const DOMPARAM_t* param, CXlsxElement* target) override;

  // Bit 0 different odd and even pages, bit 1 different first page: the
  // flags become "1", or are removed for a clear bit. Always 1.
  int32_t SetHeaderFooterMode(int32_t Mode);
  // The header (bFooterMode 0) or footer of odd (Mode 0), even (1) or first
  // (2) pages gets the text (none: no text), created when missing. 1, or 0
  // for another Mode.
  int32_t SetHeaderFooter(const std::optional<std::string>& text, int32_t bFooterMode, int32_t Mode);
  // The child SetHeaderFooter addresses, or null (also for another Mode).
  CT_COMMON_HeaderFooter* GetHeaderFooter(int32_t bFooterMode, int32_t Mode) const;
  // Orders the child slots oddHeader, oddFooter, evenHeader, evenFooter,
  // firstHeader, firstFooter; other children go last; equal names keep
  // their order.
  void SortChildren();

  std::optional<std::string> m_strAlignWithMargins;
  std::optional<std::string> m_strDifferentFirst;
  std::optional<std::string> m_strDifferentOddEven;
  std::optional<std::string> m_strScaleWithDoc;
  CT_COMMON_HeaderFooter* m_pOddHeader = nullptr;  // each owned by its slot
  CT_COMMON_HeaderFooter* m_pOddFooter = nullptr;
  CT_COMMON_HeaderFooter* m_pEvenHeader = nullptr;
  CT_COMMON_HeaderFooter* m_pEvenFooter = nullptr;
  CT_COMMON_HeaderFooter* m_pFirstHeader = nullptr;
  CT_COMMON_HeaderFooter* m_pFirstFooter = nullptr;

 private:
  CT_COMMON_HeaderFooter** Reference(std::string_view name);
};

}  // namespace Tabulo
