// GoogleMock fakes of the book and sheet model services, for tests of the
// element classes: they record every call and answer what the test sets up.
// Wrap them in testing::NiceMock when only some calls matter.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <string_view>

#include "model/ModelServices.h"

namespace TabuloTest {

// Each method here keeps no state of its own: GoogleMock answers from the ON_CALL and EXPECT_CALL
// lines of the test, and without them returns the default of the return type, which is 0, a null
// pointer or an empty optional. Set the expectations before the code under test runs; they are
// checked when the mock is destroyed. The override in each entry turns a changed base signature
// into a compile error here. Once a method has an EXPECT_CALL, a call whose arguments match no
// expectation fails the test, even under NiceMock.
class MockBookData : public Tabulo::CXlsxBookData {
 public:
  MOCK_METHOD(int32_t, GetElementData, (Tabulo::CXlsxZip * zip, int32_t mode), (override));
  MOCK_METHOD(void, AttachSheet, (Tabulo::CXlsxSheetData * sheet), (override));
  MOCK_METHOD(int32_t, SetElementData, (), (override));

  // Unless a test sets an answer, every index yields an empty optional, while GetSharedStringIndex
  // yields 0 for every text, so two different strings would seem to share one entry.
  MOCK_METHOD(std::optional<std::string>, GetSharedString, (int32_t index), (override));
  MOCK_METHOD(int32_t, GetSharedStringIndex, (std::string_view text), (override));
  MOCK_METHOD(int32_t, GetSharedStringCount, (), (override));
  MOCK_METHOD(int32_t, CreateSharedStrings, (), (override));

  MOCK_METHOD(int32_t, CreateCalcChain, (), (override));
  MOCK_METHOD(int32_t, SetCalcChainCell,
              (int32_t x, int32_t y, int32_t sheetId, int32_t deleteFlag, Tabulo::CT_c* cell),
              (override));
  MOCK_METHOD(int32_t, ShiftFormulaRefs,
              (int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
               int32_t rowDelta, Tabulo::CT_worksheet* worksheet),
              (override));
  MOCK_METHOD(int32_t, DeleteCalcChainRange,
              (Tabulo::CT_worksheet * worksheet, int32_t sx, int32_t sy, int32_t ex, int32_t ey),
              (override));

  // The keys of the searches arrive as pointers, so a plain value matcher compares addresses. Use
  // testing::Pointee or a custom matcher to check what a key contains. By default each search
  // answers 0, whatever the key.
  MOCK_METHOD(int32_t, SearchXfNo, (Tabulo::CXFKey * key), (override));
  MOCK_METHOD(int32_t, SearchFontNo, (const Tabulo::CFontKey* key), (override));
  MOCK_METHOD(int32_t, SearchFillNo, (const Tabulo::CFillKey* key), (override));
  MOCK_METHOD(int32_t, SearchBorderNo, (const Tabulo::CBorderKey* key), (override));
  MOCK_METHOD(int32_t, SearchCellStyleNo, (const Tabulo::CCellStyleKey* key), (override));
  MOCK_METHOD(int32_t, SearchNumFmtNo, (const Tabulo::CNumFmtKey* key), (override));
  // Returns a pointer to an element, not a number, and null by default. The mock does not own what
  // a test hands out through Return, so that object has to outlive the calls that use it.
  MOCK_METHOD(Tabulo::CT_numFmt*, GetNumFmtId, (int32_t numFmtId), (override));
  MOCK_METHOD(Tabulo::CT_rgbColor*, GetPalette, (int32_t index), (override));

  MOCK_METHOD(int32_t, SearchDefinedNameNo, (Tabulo::CDefinedNameKey * key), (override));
  MOCK_METHOD(Tabulo::CT_definedName*, GetDefinedName, (int32_t index), (override));
  MOCK_METHOD(Tabulo::CT_definedNames*, GetDefinedNames, (), (override));

  // The two optional strings let a matcher tell a missing name (std::nullopt) from an empty one;
  // these are different values and do not match each other.
  MOCK_METHOD(int32_t, CreateNewSheet,
              (const std::optional<std::string>& name, int32_t position,
               const std::optional<std::string>& sourceName),
              (override));
  // Both names are views into the caller's text. An action that keeps them for a later check must
  // copy them into a std::string while the call is running.
  MOCK_METHOD(int32_t, RenameSheet, (std::string_view oldName, std::string_view newName),
              (override));
  MOCK_METHOD(int32_t, DeleteSheet, (int32_t index, int32_t count), (override));
  MOCK_METHOD(int32_t, GetActiveSheet, (), (override));
  // Setters do not feed getters: after SetActiveSheet(2), GetActiveSheet() still returns 0 unless
  // the test links the two with its own actions.
  MOCK_METHOD(int32_t, SetActiveSheet, (int32_t index), (override));
  MOCK_METHOD(int32_t, GetFirstSheet, (), (override));
  MOCK_METHOD(int32_t, SetFirstSheet, (int32_t index), (override));

  MOCK_METHOD(int32_t, FullCalcOnLoad, (), (override));
  // The default gives 0 on every call. A test that needs distinct ids has to supply them, for
  // instance with a chain of WillOnce actions.
  MOCK_METHOD(int32_t, GetNewTableId, (), (override));
  MOCK_METHOD(int32_t, GetSheetIdByName, (std::string_view name), (override));
  MOCK_METHOD(std::optional<std::string>, GetSheetNameById, (int32_t sheetId), (override));
};

// Follows the same rules as MockBookData for defaults and expectations. What differs is that
// several methods here hand results back through reference or pointer parameters or through a
// callback, and the default action touches none of them, so a returned 0 says nothing about the
// outputs having been filled.
class MockSheetData : public Tabulo::CXlsxSheetData {
 public:
  MOCK_METHOD(int32_t, GetElementData, (const Tabulo::CXlsxNode& root, Tabulo::COrvXml* reader),
              (override));
  MOCK_METHOD(int32_t, SetElementData, (Tabulo::COrvXml * reader), (override));
  MOCK_METHOD(Tabulo::CXlsxVarName*, GetVarName, (), (override));
  MOCK_METHOD(int32_t, GetSheetId, (), (override));
  MOCK_METHOD(int32_t, AdjustVarNames,
              (int32_t x, int32_t y, int32_t columnCount, int32_t rowCount, int32_t columnDelta,
               int32_t rowDelta),
              (override));
  // The default returns without calling visit, so the code under test sees no formula cells. To
  // present some, give an action that calls visit once for each prepared cell.
  MOCK_METHOD(int32_t, ForEachFormulaCell, (const std::function<void(Tabulo::CT_c&)>& visit),
              (override));

  // A matcher list must cover the second argument too, despite its name; testing::_ accepts
  // whatever is passed.
  MOCK_METHOD(int32_t, CreateDrawData, (Tabulo::CXlsxDrawValue * value, int32_t unused),
              (override));
  MOCK_METHOD(int32_t, CreateDrawingPart, (int32_t n, Tabulo::DOMPARAM_t* source), (override));
  MOCK_METHOD(Tabulo::CT_Relationships*, CreateRels, (), (override));
  MOCK_METHOD(int32_t, CopySheetParts, (Tabulo::CXlsxSheetData * source), (override));
  // Column and row values alternate here, unlike in AdjustVarNames, which takes x and y first. As
  // all four are int32_t, a wrong order still compiles: TableModify(3, 1, 5, 0) means x 3,
  // columnChange 1, y 5, rowChange 0.
  MOCK_METHOD(int32_t, TableModify, (int32_t x, int32_t columnChange, int32_t y, int32_t rowChange),
              (override));

  // The six results go out by reference, and the default leaves the caller's variables as they
  // were. Set them with testing::SetArgReferee, where index 0 is Left and 5 is Footer.
  MOCK_METHOD(int32_t, GetPageMargins,
              (double& Left, double& Right, double& Top, double& Bottom, double& Header,
               double& Footer),
              (override));
  MOCK_METHOD(int32_t, SetPageMargins,
              (double Left, double Right, double Top, double Bottom, double Header, double Footer),
              (override));
  MOCK_METHOD(int32_t, GetPageSetup,
              (int32_t & PaperSize, int32_t& Scale, int32_t& Orientation, int32_t& PageOrder),
              (override));
  MOCK_METHOD(int32_t, SetPageSetup,
              (int32_t PaperSize, int32_t Scale, int32_t Orientation, int32_t PageOrder),
              (override));
  MOCK_METHOD(int32_t, GetPrintOptions, (int32_t & CenterMode), (override));
  MOCK_METHOD(int32_t, SetPrintOptions, (int32_t CenterMode), (override));
  MOCK_METHOD(int32_t, SetHeaderFooterMode, (int32_t Mode), (override));
  MOCK_METHOD(int32_t, SetHeaderFooter,
              (const std::optional<std::string>& text, int32_t bFooterMode, int32_t Mode),
              (override));
  MOCK_METHOD(int32_t, SetMergeCell,
              (int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t bDeleteThisData),
              (override));
  MOCK_METHOD(int32_t, SetColBreak, (int32_t sx, int32_t bDeleteThisData), (override));
  MOCK_METHOD(int32_t, SetRowBreak, (int32_t sy, int32_t bDeleteThisData), (override));
  MOCK_METHOD(int32_t, GetColXfNo, (int32_t sx), (override));

  MOCK_METHOD(int32_t, SetColWidth, (int32_t x, double width), (override));
  MOCK_METHOD(int32_t, SetRowHeight, (int32_t y, double height), (override));
  MOCK_METHOD(int32_t, GetTabSelected, (), (override));
  MOCK_METHOD(int32_t, SetTabSelected, (int32_t flag), (override));
  MOCK_METHOD(int32_t, GetShowZeros, (), (override));
  MOCK_METHOD(int32_t, SetZoom, (int32_t zoom), (override));
  MOCK_METHOD(int32_t, SetShowGridLines, (int32_t flag), (override));
  MOCK_METHOD(int32_t, GetPrinterSettingsBin, (Tabulo::CXlsxPrinterSettingsBin * settings),
              (override));
  MOCK_METHOD(int32_t, SetPrinterSettingsBin, (const Tabulo::CXlsxPrinterSettingsBin* settings),
              (override));

  MOCK_METHOD(int32_t, MoveSharedFormula,
              (Tabulo::CT_c * cell, int32_t sx, int32_t sy, int32_t ex, int32_t ey), (override));
  // Takes a width and height where SetMergeCell and SetRangeStyle take an end corner, so expected
  // numbers cannot be carried over from one to the other.
  MOCK_METHOD(int32_t, BlockClear, (int32_t x, int32_t y, int32_t width, int32_t height),
              (override));
  MOCK_METHOD(int32_t, SetRangeStyle,
              (int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t kind,
               Tabulo::CRangeStyleKey key),
              (override));
  MOCK_METHOD(int32_t, ChangeXfNumFmt,
              (Tabulo::CXFKey * xfKey, const Tabulo::CNumFmtKey* numFmtKey), (override));
  MOCK_METHOD(int32_t, ChangeXfStyle,
              (Tabulo::CXFKey * xfKey, const Tabulo::CCellStyleKey* cellStyleKey), (override));
};

}  // namespace TabuloTest
