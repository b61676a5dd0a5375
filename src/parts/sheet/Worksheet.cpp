/*
 * Holds a worksheet's child elements, reads them from the document or partly from the part's text,
 * and writes them back when the sheet was modified. Every child lives in a slot that owns it,
 * while the typed members are plain pointers into those slots for direct access. Reading fills
 * slots and pointers together in document order. Setters and the Ensure methods create a missing
 * child on first use and place it by the schema's sequence. They also mark the worksheet modified,
 * without which neither write path puts anything out.
 */
#include "parts/sheet/Worksheet.h"

#include <array>

#include "framework/DirectTextWriter.h"
#include "package/XlsxZip.h"

namespace Tabulo {

namespace {

// The schema's sequence of the children of a worksheet.
constexpr std::array<std::string_view, 39> kWorksheetChildren = {
    "sheetPr",        "dimension",       "sheetViews",      "sheetFormatPr",   "cols",
    "sheetData",      "sheetCalcPr",     "sheetProtection", "protectedRanges", "scenarios",
    "autoFilter",     "sortState",       "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr",     "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions",
    "pageMargins",    "pageSetup",       "headerFooter",    "rowBreaks",       "colBreaks",
    "customProperties", "cellWatches",   "ignoredErrors",   "smartTags",       "drawing",
    "legacyDrawing",  "legacyDrawingHF", "drawingHF",       "picture",         "oleObjects",
    "controls",       "webPublishItems", "tableParts",      "extLst"};

// Drops a namespace prefix: "x:cols" becomes "cols", and a name without a colon comes back whole.
std::string_view LocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

// The index in kWorksheetChildren, used only for comparing places: "cols" gives 4, "mergeCells"
// 14, and "mc:AlternateContent" 35, the place of "controls". A name not in the list gives -1.
int32_t WorksheetChildOrder(std::string_view name) {
  std::string_view local = LocalName(name);
  // Alternate content wraps form controls and embedded objects at their place.
  if (local == "AlternateContent") local = "controls";
  for (size_t i = 0; i < kWorksheetChildren.size(); ++i) {
    if (kWorksheetChildren[i] == local) return static_cast<int32_t>(i);
  }
  return -1;
}

// An empty worksheet needs its name set here, since no node supplies one.
CT_worksheet::CT_worksheet() {
  Init();
  SetName("worksheet");
}

// Init has to come before the reading, which fills the child pointers that Init sets to null.
CT_worksheet::CT_worksheet(const CXlsxNode* node, CXlsxBase* parent, COrvXml* reader) {
  Init();
  SetParent(parent);
  GetElementData(node, reader);
}

CT_worksheet::~CT_worksheet() = default;

// Only forgets the pointers; the children themselves belong to their slots. A new typed child
// member has to be added here too, or it starts out unset and dangles after Dispose.
void CT_worksheet::ClearChildren() {
  m_pSheetData = nullptr;
  m_pDimension = nullptr;
  m_pSheetViews = nullptr;
  m_pSheetFormatPr = nullptr;
  m_pCols = nullptr;
  m_pPhoneticPr = nullptr;
  m_pPrintOptions = nullptr;
  m_pPageMargins = nullptr;
  m_pPageSetup = nullptr;
  m_pHeaderFooter = nullptr;
  m_pDrawing = nullptr;
  m_pMergeCells = nullptr;
  m_pColBreaks = nullptr;
  m_pRowBreaks = nullptr;
  m_pSheetProtection = nullptr;
  m_pHyperlinks = nullptr;
  m_pExtLst = nullptr;
  m_pControls = nullptr;
  m_pAlternateContent = nullptr;
  m_pAutoFilter = nullptr;
  m_pConditionalFormatting = nullptr;
  m_pDataValidations = nullptr;
}

void CT_worksheet::Init() {
  InitMembers();
  ClearChildren();
  m_pBook = nullptr;
  m_pSheet = nullptr;
  m_nSheetId = -1;
}

// The pointers are cleared along with the slots, so that none is left pointing at a deleted child.
void CT_worksheet::Dispose() {
  ClearChildren();
  DeleteAll();
}

// --- reading -------------------------------------------------------------------------

int32_t CT_worksheet::GetElementData(const CXlsxNode* node) { return GetElementData(node, nullptr); }

// Answers 0 without a usable node or when the attributes cannot be read. No attribute has a member
// of its own here, hence the empty list. The reader may be null; all children are then read from
// their nodes.
int32_t CT_worksheet::GetElementData(const CXlsxNode* node, COrvXml* reader) {
  if (!node || !node->Node()) return 0;
  SetNameFromNode(node);
  if (ReadKnownAttributes(*this, node, {}) != 1) return 0;
  const int32_t result = ForEachChildElement(node, 0, [&](const CXlsxNode& child) { ReadChild(child, reader); });
  // Both kinds of breaks share one class, and its reading constructor is not told which it is, so
  // the flag is set once the children are in.
  if (m_pRowBreaks) m_pRowBreaks->m_nRowBreaks = 1;
  // A text no sheet data was read from (none, or a prefixed one) is of no
  // use: the text writer takes texts in the streamed readers' decoded form,
  // so a part read wholly from its document is written through it.
  if (reader && reader->State() == 1) reader->DropText();
  return result;
}

// Gives each child a slot, typed when its name is known and generic otherwise. If a name occurs
// again, as "conditionalFormatting" may, every occurrence keeps its slot but the member points at
// the last one.
void CT_worksheet::ReadChild(const CXlsxNode& child, COrvXml* reader) {
  const std::string& name = *child.Name();
  // The raw pointer is taken before the element is moved into its slot; afterwards the local owner
  // is empty.
  auto typed = [&](auto*& member, auto element) {
    member = element.get();
    AddChild(&child, std::move(element), -1, 0);
  };
  // The element class follows from the member's pointer type, so each branch below only has to
  // name its member.
  auto make = [&]<class T>(T*& member) { typed(member, std::make_unique<T>(&child, this)); };
  if (name == "sheetData") {
    // From the part's text when the reader holds it, else from the node.
    typed(m_pSheetData, CT_sheetData::FromPart(reader, &child, this));
  } else if (name == "dimension") make(m_pDimension);
  else if (name == "sheetViews") make(m_pSheetViews);
  else if (name == "sheetFormatPr") make(m_pSheetFormatPr);
  else if (name == "cols") make(m_pCols);
  else if (name == "phoneticPr") make(m_pPhoneticPr);
  else if (name == "printOptions") make(m_pPrintOptions);
  else if (name == "pageMargins") make(m_pPageMargins);
  else if (name == "pageSetup") make(m_pPageSetup);
  else if (name == "headerFooter") make(m_pHeaderFooter);
  else if (name == "drawing") make(m_pDrawing);
  else if (name == "mergeCells") make(m_pMergeCells);
  else if (name == "colBreaks") make(m_pColBreaks);
  else if (name == "rowBreaks") make(m_pRowBreaks);
  else if (name == "hyperlinks") make(m_pHyperlinks);
  else if (name == "extLst") make(m_pExtLst);
  else if (name == "controls") make(m_pControls);
  else if (IsAlternateContentName(name)) make(m_pAlternateContent);
  else if (name == "autoFilter") make(m_pAutoFilter);
  else if (name == "conditionalFormatting") make(m_pConditionalFormatting);
  else if (name == "dataValidations") make(m_pDataValidations);
  else if (name == "sheetProtection") make(m_pSheetProtection);
  else AddChild(&child, nullptr, -1, 0);
}

// --- writing -------------------------------------------------------------------------

int32_t CT_worksheet::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // An unmodified sheet counts as success with nothing written.
  if (!IsModified()) return 1;
  // With a target the worksheet is written into that element; without one it becomes the root of
  // its document.
  if (target) return CXlsxBase::SetElementData(param, target);
  return SetRootElementData(param, nullptr);
}

// Saves as text without building a document. Answers 1 when saved or when there was nothing to
// save, 0 when the text could not be written.
int32_t CT_worksheet::SaveXml(CXmlsEntry& entry, COrvXml& reader) {
  if (!IsModified()) return 1;
  // Counts and the order of the header and footer children, as the document
  // writer would refresh them.
  for (CXlsxBase* child : {static_cast<CXlsxBase*>(m_pColBreaks), static_cast<CXlsxBase*>(m_pRowBreaks),
                           static_cast<CXlsxBase*>(m_pMergeCells), static_cast<CXlsxBase*>(m_pHeaderFooter)}) {
    // Two nulls mean refresh only, with no document to write to. This has to precede SaveXmlText,
    // which writes the attributes as they stand.
    if (child) child->SetElementData(nullptr, nullptr);
  }
  return SaveXmlText(*this, entry.GetTempDirectory(), reader) ? 1 : 0;
}

// --- placing children ----------------------------------------------------------------

int32_t CT_worksheet::ChildInsertPosition(std::string_view name) const {
  // Finds the first slot whose element comes later in the schema. With "sheetData" (5),
  // "pageMargins" (20) and "drawing" (29) present, "mergeCells" (14) gets position 1. Slots with
  // unlisted names have order -1 and are passed over. The answer -1 means append, both for an
  // unlisted name and when nothing later is present.
  const int32_t order = WorksheetChildOrder(name);
  if (order < 0) return -1;
  for (int32_t i = 0; i < GetChildSlotCount(); ++i) {
    if (WorksheetChildOrder(GetSlotElement(i)->GetName()) > order) return i;
  }
  return -1;
}

void CT_worksheet::PlaceChildSlot(std::unique_ptr<CXlsxBase> child) {
  child->SetParent(this);
  // The position is worked out while the child is still held here, as the next line moves it away.
  const int32_t position = ChildInsertPosition(child->GetName());
  AddChild(nullptr, std::move(child), position, 0);
  SetModify();
}

// Creating the list marks the sheet modified, but an empty "cols" is left out of the file, so
// calling this without adding a range leaves no stray element.
CT_cols* CT_worksheet::EnsureCols() {
  if (!m_pCols) m_pCols = PlaceChild(std::make_unique<CT_cols>());
  return m_pCols;
}

CT_mergeCells* CT_worksheet::EnsureMergeCells() {
  if (!m_pMergeCells) m_pMergeCells = PlaceChild(std::make_unique<CT_mergeCells>());
  return m_pMergeCells;
}

CT_colBreaks* CT_worksheet::EnsureRowBreaks() {
  // The 1 makes the new element a "rowBreaks"; its name then decides its place, just before
  // "colBreaks".
  if (!m_pRowBreaks) m_pRowBreaks = PlaceChild(std::make_unique<CT_colBreaks>(1));
  return m_pRowBreaks;
}

CT_colBreaks* CT_worksheet::EnsureColBreaks() {
  if (!m_pColBreaks) m_pColBreaks = PlaceChild(std::make_unique<CT_colBreaks>(0));
  return m_pColBreaks;
}

// Points the sheet at a drawing part through its relationship id. An existing "drawing" is reused
// and its id replaced, so the sheet never gains a second one here.
int32_t CT_worksheet::SetDrawing(std::string_view relationshipId) {
  if (!m_pDrawing) m_pDrawing = PlaceChild(std::make_unique<CT_drawing>());
  SetBoundAttribute(*m_pDrawing, "r:id", m_pDrawing->m_strRId, std::string(relationshipId));
  m_pDrawing->SetModify();
  SetModify();
  return 1;
}

// --- page settings ---------------------------------------------------------------------

int32_t CT_worksheet::GetPageMargins(double& Left, double& Right, double& Top, double& Bottom, double& Header,
                                     double& Footer) const {
  // The outputs are zeroed first, so they hold defined values even when the answer is 0 for a
  // sheet without the element.
  Left = Right = Top = Bottom = Header = Footer = 0.0;
  if (!m_pPageMargins) return 0;
  return m_pPageMargins->GetPageMargins(Left, Right, Top, Bottom, Header, Footer);
}

int32_t CT_worksheet::SetPageMargins(double Left, double Right, double Top, double Bottom, double Header,
                                     double Footer) {
  // The element is created on the first set and stays. The child's own result is passed on, while
  // the sheet is marked modified whatever that result is; the setters below work the same way.
  if (!m_pPageMargins) m_pPageMargins = PlaceChild(std::make_unique<CT_pageMargins>());
  const int32_t result = m_pPageMargins->SetPageMargins(Left, Right, Top, Bottom, Header, Footer);
  SetModify();
  return result;
}

int32_t CT_worksheet::GetPageSetup(int32_t& PaperSize, int32_t& Scale, int32_t& Orientation,
                                   int32_t& PageOrder) const {
  PaperSize = Scale = Orientation = PageOrder = 0;
  if (!m_pPageSetup) return 0;
  return m_pPageSetup->GetPageSetup(PaperSize, Scale, Orientation, PageOrder);
}

int32_t CT_worksheet::SetPageSetup(int32_t PaperSize, int32_t Scale, int32_t Orientation, int32_t PageOrder) {
  if (!m_pPageSetup) m_pPageSetup = PlaceChild(std::make_unique<CT_pageSetup>());
  const int32_t result = m_pPageSetup->SetPageSetup(PaperSize, Scale, Orientation, PageOrder);
  SetModify();
  return result;
}

int32_t CT_worksheet::GetPrintOptions(int32_t& pCenterMode) const {
  pCenterMode = 0;
  if (!m_pPrintOptions) return 0;
  return m_pPrintOptions->GetPrintOptions(pCenterMode);
}

int32_t CT_worksheet::SetPrintOptions(int32_t CenterMode) {
  if (!m_pPrintOptions) m_pPrintOptions = PlaceChild(std::make_unique<CT_printOptions>());
  const int32_t result = m_pPrintOptions->SetPrintOptions(CenterMode);
  SetModify();
  return result;
}

int32_t CT_worksheet::SetHeaderFooterMode(int32_t Mode) {
  if (!m_pHeaderFooter) m_pHeaderFooter = PlaceChild(std::make_unique<CT_headerFooter>());
  const int32_t result = m_pHeaderFooter->SetHeaderFooterMode(Mode);
  SetModify();
  return result;
}

int32_t CT_worksheet::SetHeaderFooter(const std::optional<std::string>& text, int32_t bFooterMode, int32_t Mode) {
  // Creates the element through SetHeaderFooterMode, so only a new one starts with mode 0; the
  // pointer is then set for the call below.
  if (!m_pHeaderFooter) SetHeaderFooterMode(0);
  const int32_t result = m_pHeaderFooter->SetHeaderFooter(text, bFooterMode, Mode);
  SetModify();
  return result;
}

}  // namespace Tabulo
