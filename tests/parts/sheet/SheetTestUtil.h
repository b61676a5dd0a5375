// Helpers of the sheet data and shared strings tests: reading a part's text
// into a tree the way the book does (the worksheet from its document, the
// sheet data from the text; the shared strings root from the text), and
// writing it back as text.
#pragma once

#include <memory>
#include <string>

#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/SheetData.h"
#include "framework/DirectTextWriter.h"
#include "framework/TempFile.h"
#include "support/Fixtures.h"

namespace TabuloTest {

struct ReadPart {
  Tabulo::CXmlDocument doc;
  std::unique_ptr<Tabulo::CXlsxBase> root;
  Tabulo::CT_sheetData* sheetData = nullptr;
  Tabulo::CT_sst* sst = nullptr;
  Tabulo::COrvXml reader;  // the part's reader, which the text writer uses
};

// A tree written through the text writer into the reader's temporary file;
// the file's bytes, or "" when the write failed.
inline std::string WriteText(Tabulo::CXlsxBase& root, Tabulo::COrvXml& reader) {
  if (!Tabulo::SaveXmlText(root, "", reader) || !reader.GetTemporaryFile()) return {};
  return ReadFileBytes(reader.GetTemporaryFile()->GetPath());
}
inline std::string WriteText(ReadPart& part) { return WriteText(*part.root, part.reader); }

// A worksheet: every child generic except the sheet data, which comes from
// the text (fromText) or from the document.
inline bool ReadWorksheet(const std::string& xml, bool fromText, ReadPart& part) {
  using namespace Tabulo;
  if (part.doc.Parse(xml) != 0) return false;
  CXlsxNode node;
  node.SetNode(part.doc.DocumentElement(), 0);
  part.root = std::make_unique<CXlsxBase>();
  part.root->SetNameFromNode(&node);
  CXlsxAttributeList attrs(node.Node());
  for (int32_t i = 0; i < attrs.Count() && attrs.GetItem(i) == kDomOk; ++i)
    part.root->AddAttribute(attrs.Current().Name(), attrs.Current().Value());
  COrvXml& reader = part.reader;
  if (fromText) reader.SetText(xml);
  CXlsxNodeList children(node.Node());
  for (int32_t i = 0; i < children.Count(); ++i) {
    if (children.GetItem(i, 0) != kDomOk) return false;
    const CXlsxNode& child = children.Current();
    if (!child.IsElement()) continue;
    if (*child.Name() == "sheetData" || (child.Name()->size() > 10 && child.Name()->ends_with(":sheetData"))) {
      auto sd = CT_sheetData::FromPart(fromText ? &reader : nullptr, &child, part.root.get());
      part.sheetData = sd.get();
      part.root->AddTypedChild(&child, std::move(sd));
    } else {
      part.root->AddChild(&child, nullptr, -1, 0);
    }
  }
  return true;
}

// A shared strings part from its text or from its document.
inline bool ReadSharedStrings(const std::string& xml, bool fromText, ReadPart& part) {
  using namespace Tabulo;
  if (fromText) {
    if (!part.reader.SetText(xml)) return false;
    auto sst = CT_sst::FromText(part.reader);
    if (!sst) return false;
    part.sst = sst.get();
    part.root = std::move(sst);
    return true;
  }
  if (part.doc.Parse(xml) != 0) return false;
  CXlsxNode node;
  node.SetNode(part.doc.DocumentElement(), 0);
  auto sst = std::make_unique<CT_sst>(&node, nullptr);
  part.sst = sst.get();
  part.root = std::move(sst);
  return true;
}

// The text of a part without its declaration line.
inline std::string Body(const std::string& text) {
  size_t start = text.find("\r\n");
  std::string body = start == std::string::npos ? text : text.substr(start + 2);
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) body.resize(body.size() - 2);
  return body;
}

}  // namespace TabuloTest
