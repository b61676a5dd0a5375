// A small real book for tests and benchmarks of the cell grid: its shared
// strings part and calculation chain are the library's own element trees
// (made from their part templates when first needed), every other service
// answers "none". TestWorksheet is the worksheet element the grid reaches
// its book, sheet model, sheet id and sheet format through. SaveTestPackage
// (TestBook.cpp, tests only) writes the book with its one sheet as a
// package for checks with openpyxl and LibreOffice.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/XlsxBase.h"
#include "framework/XmlDom.h"
#include "model/ModelServices.h"
#include "package/PartTemplates.h"
#include "parts/sheet/CalcChain.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/SheetData.h"

namespace TabuloTest {

// One part: its document and its typed root.
template <class Root>
struct TestPart {
  Tabulo::CXmlDocument doc;
  Tabulo::DOMPARAM_t param;
  std::unique_ptr<Root> root;

  bool Load(std::string_view xml) {
    if (doc.Parse(xml) != 0) return false;
    param = Tabulo::MakeDomParam(&doc, 0);
    Tabulo::CXlsxNode node;
    node.SetNode(doc.DocumentElement(), 0);
    root = std::make_unique<Root>(&node, nullptr);
    return true;
  }
  // The root written into its document, serialised; "" on failure.
  std::string Write() {
    if (!root) return {};
    root->SetModify();
    if (root->SetElementData(&param, nullptr) != 1) return {};
    return doc.Serialize();
  }
};

class TestBook : public Tabulo::CXlsxBookData {
 public:
  // Calls that made a part.
  int32_t sharedStringsCreated = 0;
  int32_t calcChainCreated = 0;
  TestPart<Tabulo::CT_sst> sst;
  TestPart<Tabulo::CT_calcChain> chain;
  // With failSharedStrings the book has no shared strings part to give.
  bool failSharedStrings = false;

  std::optional<std::string> GetSharedString(int32_t index) override {
    if (index < 0 || !sst.root) return std::nullopt;
    Tabulo::CT_sst& root = *sst.root;
    if (index < root.GetItemCount()) return root.GetItem(index)->GetItemText().value_or(std::string());
    if (const Tabulo::CXlsxSStr* entry = root.Index().GetEntry(index)) return entry->strText;
    return std::nullopt;
  }
  int32_t GetSharedStringIndex(std::string_view text) override {
    if (!sst.root) CreateSharedStrings();
    if (!sst.root) return -1;
    return sst.root->BuildIndex(text);
  }
  int32_t GetSharedStringCount() override {
    if (!sst.root) return 0;
    return std::max(sst.root->GetItemCount(), sst.root->Index().Count());
  }
  int32_t CreateSharedStrings() override {
    if (failSharedStrings || sst.root) return 0;
    if (!sst.Load(Tabulo::GetSharedStringsXml())) return 0;
    sst.root->Index().m_nEnabled = 1;
    ++sharedStringsCreated;
    return 1;
  }
  int32_t CreateCalcChain() override {
    if (chain.root) return 0;
    if (!chain.Load(Tabulo::GetCalcChainXml())) return 0;
    ++calcChainCreated;
    return 1;
  }
  int32_t SetCalcChainCell(int32_t x, int32_t y, int32_t sheetId, int32_t deleteFlag,
                           Tabulo::CT_c* cell) override {
    if (!chain.root) CreateCalcChain();
    if (!chain.root) return -1;
    return chain.root->SetCell(x, y, sheetId, deleteFlag, cell);
  }
  // The chain's live entries, 0 without a chain.
  int32_t ChainCount() const { return chain.root ? static_cast<int32_t>(chain.root->Index().size()) : 0; }

  // Not kept by this book.
  int32_t GetElementData(Tabulo::CXlsxZip*, int32_t) override { return 0; }
  void AttachSheet(Tabulo::CXlsxSheetData*) override {}
  int32_t SetElementData() override { return 0; }
  int32_t ShiftFormulaRefs(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, Tabulo::CT_worksheet*) override {
    return 1;
  }
  int32_t DeleteCalcChainRange(Tabulo::CT_worksheet*, int32_t, int32_t, int32_t, int32_t) override { return 1; }
  int32_t SearchXfNo(Tabulo::CXFKey*) override { return -1; }
  int32_t SearchFontNo(const Tabulo::CFontKey*) override { return -1; }
  int32_t SearchFillNo(const Tabulo::CFillKey*) override { return -1; }
  int32_t SearchBorderNo(const Tabulo::CBorderKey*) override { return -1; }
  int32_t SearchCellStyleNo(const Tabulo::CCellStyleKey*) override { return -1; }
  int32_t SearchNumFmtNo(const Tabulo::CNumFmtKey*) override { return -1; }
  Tabulo::CT_numFmt* GetNumFmtId(int32_t) override { return nullptr; }
  Tabulo::CT_rgbColor* GetPalette(int32_t) override { return nullptr; }
  int32_t SearchDefinedNameNo(Tabulo::CDefinedNameKey*) override { return -1; }
  Tabulo::CT_definedName* GetDefinedName(int32_t) override { return nullptr; }
  Tabulo::CT_definedNames* GetDefinedNames() override { return nullptr; }
  int32_t CreateNewSheet(const std::optional<std::string>&, int32_t, const std::optional<std::string>&) override {
    return 0;
  }
  int32_t RenameSheet(std::string_view, std::string_view) override { return 0; }
  int32_t DeleteSheet(int32_t, int32_t) override { return 0; }
  int32_t GetActiveSheet() override { return 0; }
  int32_t SetActiveSheet(int32_t) override { return 0; }
  int32_t GetFirstSheet() override { return 0; }
  int32_t SetFirstSheet(int32_t) override { return 0; }
  int32_t FullCalcOnLoad() override { return 1; }
  int32_t GetNewTableId() override { return 1; }
  int32_t GetSheetIdByName(std::string_view name) override { return name == "Sheet1" ? 1 : -1; }
  std::optional<std::string> GetSheetNameById(int32_t id) override {
    if (id == 1) return std::string("Sheet1");
    return std::nullopt;
  }
};

// The worksheet root "worksheet" with one sheet data child.
class TestWorksheet : public Tabulo::CXlsxBase, public Tabulo::CXlsxSheetContext {
 public:
  explicit TestWorksheet(Tabulo::CXlsxBookData* book, Tabulo::CXlsxSheetData* sheet = nullptr, int32_t id = 1)
      : m_pBook(book), m_pSheet(sheet), m_nSheetId(id) {
    SetName("worksheet");
    AddAttribute("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    AddAttribute("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    auto data = std::make_unique<Tabulo::CT_sheetData>();
    data->SetParent(this, "sheetData");
    sheetData = AddTypedChild(nullptr, std::move(data));
  }
  Tabulo::CXlsxBookData* GetContextBook() const override { return m_pBook; }
  Tabulo::CXlsxSheetData* GetContextSheet() const override { return m_pSheet; }
  int32_t GetContextSheetId() const override { return m_nSheetId; }
  Tabulo::CT_sheetFormatPr* GetContextSheetFormat() const override { return sheetFormat; }

  // Replaces the sheet data by one read from the text of a "sheetData"
  // element; false when it does not parse.
  bool LoadSheetData(std::string_view xml) {
    if (m_doc.Parse(xml) != 0) return false;
    Tabulo::CXlsxNode node;
    node.SetNode(m_doc.DocumentElement(), 0);
    auto data = std::make_unique<Tabulo::CT_sheetData>(&node, this);
    sheetData = data.get();
    GetChildSlot(0)->SetBoundElement(std::move(data));
    return true;
  }
  // The same through the streaming reader of the part's text, which keeps
  // common cells and rows with pending attributes; false when the text
  // holds no "sheetData" element.
  bool LoadSheetDataText(std::string_view xml) {
    Tabulo::COrvXml reader;
    reader.SetText(std::string(xml));
    auto data = std::make_unique<Tabulo::CT_sheetData>();
    data->SetParent(this);
    if (!data->ReadText(reader)) return false;
    sheetData = data.get();
    GetChildSlot(0)->SetBoundElement(std::move(data));
    return true;
  }

  Tabulo::CT_sheetData* sheetData = nullptr;          // owned by its slot
  Tabulo::CT_sheetFormatPr* sheetFormat = nullptr;  // owned by the test

 private:
  Tabulo::CXmlDocument m_doc;
  Tabulo::CXlsxBookData* m_pBook;
  Tabulo::CXlsxSheetData* m_pSheet;
  int32_t m_nSheetId;
};

// Writes the package: the new-package templates, the workbook with one
// sheet "Sheet1", the worksheet as text, shared strings and calculation
// chain (when the book has them). False on failure.
bool SaveTestPackage(TestWorksheet& sheet, TestBook& book, const std::string& path);

}  // namespace TabuloTest
