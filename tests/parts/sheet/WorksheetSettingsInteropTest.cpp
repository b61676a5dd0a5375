// Page settings, breaks, a merged range and a column width set through the
// worksheet root on the worksheet template and on fixtures that already
// have tables, extension lists, hyperlinks and conditional formats: the
// children stay in schema order and openpyxl reads every setting back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "package/PartTemplates.h"
#include "package/XlsxZip.h"
#include "parts/sheet/Worksheet.h"
#include "support/Fixtures.h"

namespace Tabulo {
namespace {

namespace fs = std::filesystem;

// Schema order: every known child ranks no lower than the one before it.
std::string OrderProblem(const CT_worksheet& ws) {
  // Starts below every valid rank, so the first known child always passes. The result names the
  // first child out of place and the one it follows; an empty string means that the order holds.
  int32_t last = -1;
  std::string lastName;
  for (int32_t i = 0; i < ws.GetChildSlotCount(); ++i) {
    const std::string& name = ws.GetSlotElement(i)->GetName();
    const int32_t order = WorksheetChildOrder(name);
    // A negative rank marks a name the schema order does not know. Such a child is skipped and
    // leaves the last rank as it was, so the known children on both sides of it are still compared
    // with each other. Equal ranks pass, since an element such as "conditionalFormatting" may
    // repeat.
    if (order < 0) continue;
    if (order < last) return name + " after " + lastName;
    last = order;
    lastName = name;
  }
  return {};
}

// "fitToPage" of sheetPr/pageSetUpPr, creating both when missing.
void SetFitToPage(CT_worksheet& ws) {
  const int32_t slot = ws.FindChildSlot("sheetPr");
  CXlsxBase* sheetPr = slot >= 0 ? ws.GetSlotElement(slot) : nullptr;
  if (!sheetPr) {
    auto created = std::make_unique<CXlsxBase>();
    created->SetName("sheetPr");
    // PlaceChild takes ownership and finds the slot by the schema order. The plain pointer it
    // returns is what the rest of the function works on.
    sheetPr = ws.PlaceChild(std::move(created));
  }
  const int32_t prSlot = sheetPr->FindChildSlot("pageSetUpPr");
  CXlsxBase* pr = prSlot >= 0 ? sheetPr->GetSlotElement(prSlot) : sheetPr->AddNewChild("pageSetUpPr");
  // Removed first so that a fixture that already has the attribute does not end up with it twice.
  pr->DeleteAttribute("fitToPage");
  pr->AddAttribute("fitToPage", "1");
  pr->SetModify();
}

// An entry inserted before the first one the predicate says comes later.
template <class Later>
void InsertOrdered(CXlsxBase& list, std::unique_ptr<CXlsxBase> entry, Later later) {
  // Stays -1 when no entry comes later, and the new one then goes to the end. With breaks at 10
  // and 50, a break at 40 finds 50 at index 1 and is inserted there.
  int32_t at = -1;
  for (int32_t i = 0; i < list.GetMainChildCount(); ++i) {
    if (later(list.GetMainChild(i))) {
      at = i;
      break;
    }
  }
  list.InsertMainChild(std::move(entry), at);
  list.SetModify();
}

void AddBreak(CT_colBreaks& breaks, int32_t id, const char* max) {
  auto brk = std::make_unique<CT_brk>();
  SetBoundAttribute(*brk, "id", brk->m_strId, std::to_string(id));
  SetBoundAttribute(*brk, "max", brk->m_strMax, std::string(max));
  SetBoundAttribute(*brk, "man", brk->m_strMan, std::string("1"));
  // The number is set by hand next to the "id" text because the predicate below, here and in later
  // calls, compares m_nId and not the text.
  brk->m_nId = id;
  InsertOrdered(breaks, std::move(brk), [&](CXlsxBase* e) { return static_cast<CT_brk*>(e)->m_nId > id; });
}

// Every setting; false when column BH already has a column range (then its
// width is left alone).
bool ApplySettings(CT_worksheet& ws) {
  ws.SetPageMargins(0.5, 0.6, 1.25, 1.5, 0.2, 0.25);
  // Paper 8, scale 75 and orientation 0, which has to come back as "landscape"; -1 leaves the last
  // setting at its default. This call has to come before the two fit attributes, since it makes
  // sure that m_pPageSetup exists.
  ws.SetPageSetup(8, 75, 0, -1);
  SetBoundAttribute(*ws.m_pPageSetup, "fitToWidth", ws.m_pPageSetup->m_strFitToWidth, std::string("1"));
  SetBoundAttribute(*ws.m_pPageSetup, "fitToHeight", ws.m_pPageSetup->m_strFitToHeight, std::string("0"));
  SetFitToPage(ws);
  // The value is a pair of bits: 2 alone centres vertically, and 3 centres both ways.
  ws.SetPrintOptions(3);
  ws.SetHeaderFooterMode(3);
  const char* kinds[] = {"Odd", "Even", "First"};
  // Goes from the first-page texts back to the odd ones, each footer before its header, so the
  // texts are set in the reverse of the order in which they belong in the file.
  for (int32_t mode = 2; mode >= 0; --mode) {
    ws.SetHeaderFooter(std::string("&C") + kinds[mode] + " footer", 1, mode);
    ws.SetHeaderFooter(std::string("&C") + kinds[mode] + " header &P", 0, mode);
  }
  AddBreak(*ws.EnsureRowBreaks(), 40, "16383");
  AddBreak(*ws.EnsureColBreaks(), 30, "1048575");
  auto merge = std::make_unique<CT_mergeCell>();
  SetBoundAttribute(*merge, "ref", merge->m_strRef, std::string("AA100:AB101"));
  ws.EnsureMergeCells()->InsertMainChild(std::move(merge), -1);
  ws.m_pMergeCells->SetModify();
  CT_cols& cols = *ws.EnsureCols();
  for (int32_t i = 0; i < cols.GetMainChildCount(); ++i) {
    auto* col = static_cast<CT_col*>(cols.GetMainChild(i));
    // Column 59, 0-based, is BH. A second range over a column that already has one is avoided by
    // leaving early, which is possible only here at the end, after all other settings have been
    // made.
    if (col->m_nFirstCol <= 59 && col->m_nLastCol >= 59) return false;
  }
  auto col = std::make_unique<CT_col>();
  // Each tuple gives an attribute name, the member bound to it and the text for both. Only the
  // first one spells out std::tuple; the others take its type.
  for (auto [name, member, value] : {std::tuple{"min", &col->m_strMin, "60"}, {"max", &col->m_strMax, "60"},
                                     {"width", &col->m_strWidth, "25.5"}, {"customWidth", &col->m_strCustomWidth, "1"}})
    SetBoundAttribute(*col, name, *member, std::string(value));
  // The predicate compares these numbers and not the "min" text, so they are set along with it:
  // "60" in the file is 59 here.
  col->m_nFirstCol = col->m_nLastCol = 59;
  InsertOrdered(cols, std::move(col), [](CXlsxBase* e) { return static_cast<CT_col*>(e)->m_nFirstCol > 59; });
  return true;
}

std::map<std::string, std::string> SplitDump(const std::string& dump) {
  // The dump has one section for each workbook, headed by "== " and its path. The file name alone
  // becomes the key, so "== /tmp/a/table.xlsx" files its lines under "table.xlsx". Lines before
  // the first heading are dropped.
  std::map<std::string, std::string> out;
  std::istringstream in(dump);
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) current = fs::path(line.substr(3)).filename().string();
    else if (!current.empty()) out[current] += line + "\n";
  }
  return out;
}

TEST(WorksheetSettingsInterop, OpenpyxlReadsEverySettingBack) {
  std::vector<std::string> packages;
  for (const std::string& p : TabuloTest::FixtureFiles("excel")) {
    const std::string name = fs::path(p).filename().string();
    if (name.rfind("table", 0) == 0 || name.rfind("cond_format", 0) == 0 || name.rfind("hyperlink", 0) == 0)
      packages.push_back(p);
  }
  // The worksheet template, in the place of a small package's only sheet.
  packages.push_back(TabuloTest::FixtureDir("various") + "/minimal_112.xlsx");
  // Keeps the test from passing on a handful of files when the fixtures are not found.
  ASSERT_GT(packages.size(), 40u);

  TabuloTest::TempDir dir;
  std::vector<std::string> outputs;
  std::map<std::string, bool> widthSet;
  for (const std::string& package : packages) {
    const bool isTemplate = package.ends_with("minimal_112.xlsx");
    CXlsxZip zip;
    zip.SetOptions(CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText);
    ASSERT_EQ(zip.LoadXmlx(package), 1) << package;
    CXmlsEntry* entry = zip.GetPart("xl/worksheets/sheet1.xml");
    ASSERT_NE(entry, nullptr) << package;
    if (isTemplate) {
      // The document, its parameters and the reader's text are replaced together, because the
      // worksheet is built from both the document and the text and is later saved through the same
      // entry.
      ASSERT_EQ(entry->GetDocument()->Parse(GetWorksheetXml2010()), 0);
      entry->GetDomParam() = MakeDomParam(entry->GetDocument());
      ASSERT_TRUE(entry->GetXmlReader().SetText(GetWorksheetXml2010()));
    }
    CXlsxNode node;
    node.SetNode(entry->GetDocument()->DocumentElement(), 0);
    CT_worksheet ws(&node, nullptr, &entry->GetXmlReader());
    const std::string out = dir.File((isTemplate ? "template_" : "") + fs::path(package).filename().string());
    // Remembered under the file name, the same key SplitDump uses, so that the width is expected
    // only where it was set.
    widthSet[fs::path(out).filename().string()] = ApplySettings(ws);
    EXPECT_EQ(OrderProblem(ws), "") << package;
    // The part has to be saved into its entry before the package is written, or the new settings
    // would not be in the output file.
    ASSERT_EQ(ws.SaveXml(*entry, entry->GetXmlReader()), 1) << package;
    ASSERT_EQ(zip.SaveXmlx(out), 1) << package;
    outputs.push_back(out);
  }

  std::string command =
      "/usr/bin/python3 '" + std::string(TABULO_SOURCE_DIR) + "/tests/parts/sheet/page_settings_dump.py'";
  // One run of the script reads all the outputs. Its error output is joined to the dump, so when a
  // workbook has no section the failure message below also shows what Python reported.
  for (const std::string& f : outputs) command += " '" + f + "'";
  std::string dump;
  TabuloTest::RunCommand(command + " 2>&1", &dump);
  const std::map<std::string, std::string> dumps = SplitDump(dump);
  const std::vector<std::string> expected = {
      "margins 0.5 0.6 1.25 1.5 0.2 0.25\n",
      "setup 8 landscape 75 1 0\n",
      "fitToPage True\n",
      "centred True True\n",
      "hfmode True True\n",
      "oddHeader Odd header &P\n",
      "oddFooter Odd footer\n",
      "evenHeader Even header &P\n",
      "evenFooter Even footer\n",
      "firstHeader First header &P\n",
      "firstFooter First footer\n",
  };
  for (const std::string& out : outputs) {
    const std::string name = fs::path(out).filename().string();
    auto it = dumps.find(name);
    ASSERT_NE(it, dumps.end()) << name << "\n" << dump;
    const std::string& text = it->second;
    for (const std::string& line : expected) EXPECT_NE(text.find(line), std::string::npos) << name << ": " << line << text;
    EXPECT_NE(text.find("rowBreaks ["), std::string::npos);
    // The closing bracket asks for the new break to be the last in its printed list, whatever
    // breaks the fixture already had before it.
    EXPECT_NE(text.find("40]"), std::string::npos) << name << text;
    EXPECT_NE(text.find("30]"), std::string::npos) << name << text;
    EXPECT_NE(text.find("'AA100:AB101'"), std::string::npos) << name << text;
    if (widthSet[name]) {
      EXPECT_NE(text.find("widthBH 25.5\n"), std::string::npos) << name << text;
    }
  }
}

}  // namespace
}  // namespace Tabulo
