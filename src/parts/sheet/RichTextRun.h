// The rich-text run of a shared-string item, "r" (SpreadsheetML, no
// prefix), with its run properties "rPr" and its text "t" (CT_t,
// drawing/Text.h). The DrawingML run of shapes and text boxes, "a:r", is
// CT_r in drawing/Text.h.
//
// The run properties' children (rFont, b, sz, color, ...) are kept as read,
// as generic copies, and so are attributes and any other child of the run.
#pragma once

#include <cstdint>

#include "drawing/Text.h"
#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

// Run properties "rPr": everything as read (the generic readers).
class CT_RPrElt : public CXlsxBase {
 public:
  CT_RPrElt() = default;
  CT_RPrElt(const CXlsxNode* node, CXlsxBase* parent);
  CT_RPrElt(COrvXml& reader, CXlsxBase* parent);
  int32_t ReadText(COrvXml& reader);
};

// A run "r": the first "rPr" and the first "t" are typed; the run's
// characters are m_pT's text.
class CT_RElt : public CXlsxBase {
 public:
  CT_RElt() = default;
  CT_RElt(const CXlsxNode* node, CXlsxBase* parent);
  CT_RElt(COrvXml& reader, CXlsxBase* parent);
  int32_t GetElementData(const CXlsxNode* node) override;
  int32_t ReadText(COrvXml& reader);

  CT_RPrElt* m_pRPr = nullptr;  // owned by its child slot
  CT_t* m_pT = nullptr;         // owned by its child slot
};

}  // namespace Tabulo
