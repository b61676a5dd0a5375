/*
 * Finds the cell, range, column and row references in a formula text and rewrites only those that
 * later edits touch. AnalysString scans the text once and stores one area per reference, holding
 * its offsets into the kept text, its coordinates and its sheet. ShiftAreas and MarkSheet then
 * update those areas without touching the text, and FlashString splices the changed ones back
 * between the unchanged pieces. AnalysString must therefore run first, and the book passed to it
 * must still exist when FlashString looks up sheet names.
 */
#include "model/FormulaCtrl.h"

#include "framework/CellAddress.h"
#include "framework/Cells.h"
#include "framework/RefAdjust.h"
#include "model/ModelServices.h"

namespace Tabulo {

std::unique_ptr<CFormulaAnalysis> NewFormulaAnalysis() { return std::make_unique<CFormulaCtrl>(); }

namespace {

// Characters of a bare sheet name, a defined name or a reference.
bool IsNameChar(char c) {
  // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be negative
  // and fail the 0x80 test, cutting a sheet name in the middle.
  const unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '\\' || c == '$' || u >= 0x80;
}

bool IsRefChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$';
}

enum class CornerKind { None, Cell, Column, Row };

// One end of a reference; end is set even when kind is None. A Column corner has a negative y, a
// Row corner a negative x.
struct Corner {
  CornerKind kind = CornerKind::None;
  int32_t x = 0, y = 0, flags = 0;
  size_t end = 0;
};

// Takes the longest run of reference characters, and the run as a whole must be an address. For
// "$B$3+1" at 0 the run is "$B$3" and end is 4.
Corner ReadCorner(std::string_view text, size_t pos) {
  Corner c;
  size_t end = pos;
  while (end < text.size() && IsRefChar(text[end])) ++end;
  c.end = end;
  if (end == pos) return c;
  if (!A1toXY(text.substr(pos, end - pos), c.x, c.y, &c.flags)) return c;
  if (c.x >= 0 && c.y >= 0) c.kind = CornerKind::Cell;
  else if (c.x >= 0) c.kind = CornerKind::Column;
  else if (c.y >= 0) c.kind = CornerKind::Row;
  return c;
}

// Reads a reference at pos into the area; false when there is none, or
// when what follows shows the token to be something else (a function name,
// a longer name).
bool ReadReference(std::string_view text, size_t pos, CFormulaArea& area, size_t& end) {
  Corner first = ReadCorner(text, pos);
  if (first.kind == CornerKind::None) return false;
  size_t stop = first.end;
  Corner second;
  if (stop < text.size() && text[stop] == ':') {
    second = ReadCorner(text, stop + 1);
    // Both corners must be of one kind: "A1:B2", "A:C" and "3:7" pass, "A1:B" does not.
    if (second.kind != first.kind) return false;
    stop = second.end;
  } else if (first.kind != CornerKind::Cell) {
    return false;  // "A" or "7" alone is a name or a number, not a reference
  }
  // The character after the token decides: "LOG10(" starts with the shape of a cell address, but
  // the parenthesis makes it a function call, and in "A1_x" the underscore makes it a name.
  if (stop < text.size() && (IsNameChar(text[stop]) || text[stop] == '(' || text[stop] == '!' ||
                             text[stop] == ':')) {
    return false;
  }
  area.nSx = first.x;
  area.nSy = first.y;
  area.nSFlags = first.flags;
  if (second.kind != CornerKind::None) {
    area.bRange = true;
    area.nEx = second.x;
    area.nEy = second.y;
    area.nEFlags = second.flags;
  } else {
    // A single cell gets equal corners, so ShiftAreas can pass it on as a one-cell rectangle;
    // bRange stays false and FlashString writes one corner.
    area.nEx = first.x;
    area.nEy = first.y;
    area.nEFlags = first.flags;
  }
  end = stop;
  return true;
}

// Index just past the closing quote of a text starting at pos (doubled
// quotes inside), or the end of the text when it is not closed.
size_t SkipQuoted(std::string_view text, size_t pos, char quote) {
  size_t i = pos + 1;
  while (i < text.size()) {
    if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return text.size();
}

// Counts nesting, so "[[A1],[B2]]" is skipped as one piece and nothing inside is taken for a
// reference. Unclosed brackets run to the end of the text.
size_t SkipBrackets(std::string_view text, size_t pos) {
  int depth = 0;
  for (size_t i = pos; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    else if (text[i] == ']' && --depth == 0) return i + 1;
  }
  return text.size();
}

// Expects the name without its outer apostrophes and halves the doubled ones: "It''s" gives
// "It's".
std::string UnquoteSheetName(std::string_view quoted) {
  std::string name;
  for (size_t i = 0; i < quoted.size(); ++i) {
    name += quoted[i];
    if (quoted[i] == '\'' && i + 1 < quoted.size() && quoted[i + 1] == '\'') ++i;
  }
  return name;
}

}  // namespace

// The area stays owned by this object; the pointer is good until the next Clear or AnalysString.
const CFormulaArea* CFormulaCtrl::GetArea(int32_t index) const {
  if (index < 0 || index >= GetAreaCount()) return nullptr;
  return m_arrArea[static_cast<size_t>(index)].get();
}

void CFormulaCtrl::Clear() {
  m_arrArea.clear();
  m_bChanged = 0;
  m_bDeleted = 0;
  m_nSheetId = -1;
  m_pBook = nullptr;
  m_strText.clear();
}

// Answers 0 when there is no text and 1 otherwise, even if no reference was found.
int32_t CFormulaCtrl::AnalysString(const std::optional<std::string_view>& text, CXlsxSheetData* sheet,
                                   CXlsxBookData* book) {
  Clear();
  m_pBook = book;
  if (sheet) m_nSheetId = sheet->GetSheetId();
  if (!text) return 0;
  m_strText = std::string(*text);
  const std::string_view t = m_strText;

  auto sheetIdOf = [&](std::string_view name, size_t start) {
    if (start > 0 && t[start - 1] == ']') return kFormulaUnknownSheet;  // another book's sheet
    if (!m_pBook) return kFormulaUnknownSheet;
    int32_t id = m_pBook->GetSheetIdByName(name);
    return id < 0 ? kFormulaUnknownSheet : id;
  };
  // start includes the sheet qualifier while refPos is where the address begins, so a rewrite
  // replaces both. For "=Sheet1!A1+B2" the areas are start 1, length 9 and start 11, length 2.
  auto addArea = [&](size_t start, size_t refPos, bool qualified, int32_t sheetId, size_t& next) {
    auto area = std::make_unique<CFormulaArea>();
    size_t end = 0;
    if (!ReadReference(t, refPos, *area, end)) return false;
    area->nStart = start;
    area->nLength = end - start;
    area->bQualified = qualified;
    area->nSheetId = qualified ? sheetId : m_nSheetId;
    m_arrArea.push_back(std::move(area));
    next = end;
    return true;
  };

  size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '"') {
      i = SkipQuoted(t, i, '"');
    } else if (c == '[') {
      i = SkipBrackets(t, i);
    } else if (c == '\'') {
      size_t close = SkipQuoted(t, i, '\'');  // past the closing apostrophe
      if (close < t.size() && t[close] == '!' && close >= i + 2) {
        // In "'My Sheet'!A1" close is 10, so the name is the 8 characters from offset 1.
        std::string name = UnquoteSheetName(t.substr(i + 1, close - i - 2));
        size_t next = 0;
        if (addArea(i, close + 1, true, sheetIdOf(name, i), next)) i = next;
        else i = close + 1;
      } else {
        i = close;
      }
    } else if (IsNameChar(c)) {
      size_t run = i;
      while (run < t.size() && IsNameChar(t[run])) ++run;
      size_t next = 0;
      if (run < t.size() && t[run] == '!') {
        if (addArea(i, run + 1, true, sheetIdOf(t.substr(i, run - i), i), next)) i = next;
        else i = run + 1;
      } else if (addArea(i, i, false, -1, next)) {
        i = next;
      } else {
        // Skips the whole run, since resuming inside "rate_A1" would find a false A1.
        i = run;
      }
    } else {
      ++i;
    }
  }
  return 1;
}

// Relies on the areas being in text order without overlap, as the scan stores them. Without areas
// the caller's string is left as it was.
void CFormulaCtrl::FlashString(std::string& text) const {
  if (m_arrArea.empty()) return;
  std::string out;
  size_t pos = 0;
  for (const auto& area : m_arrArea) {
    out.append(m_strText, pos, area->nStart - pos);
    pos = area->nStart + area->nLength;
    if (!area->bChanged && !area->bDeleted) {
      out.append(m_strText, area->nStart, area->nLength);
      continue;
    }
    // The replacement covers the qualifier too: a deleted "Sheet1!A1" becomes plain "#REF!".
    if (area->bDeleted) {
      out += "#REF!";
      continue;
    }
    if (area->bQualified) {
      std::optional<std::string> name;
      // The name is looked up by id at this moment, so a renamed sheet appears under its current
      // name. An id without a name gives "#REF!A1", keeping the address.
      if (m_pBook && area->nSheetId >= 0) name = m_pBook->GetSheetNameById(area->nSheetId);
      std::string prefix = name ? GetSheetNameString(*name) : std::string();
      out += prefix.empty() ? std::string("#REF") : prefix;
      out += '!';
    }
    out += CCells(area->nSx, area->nSy, area->nSFlags).Text();
    if (area->bRange) {
      out += ':';
      out += CCells(area->nEx, area->nEy, area->nEFlags).Text();
    }
  }
  out.append(m_strText, pos, std::string::npos);
  text = std::move(out);
}

// Coordinates are adjusted in place, so successive calls build on each other. ignoreSheet only
// widens the match for unqualified references; qualified ones must still name sheetId.
int32_t CFormulaCtrl::ShiftAreas(int32_t sheetId, int32_t x, int32_t y, int32_t columnCount,
                                 int32_t rowCount, int32_t columnDelta, int32_t rowDelta,
                                 int32_t force, int32_t ignoreSheet) {
  for (auto& area : m_arrArea) {
    if (area->bDeleted) continue;
    const bool onSheet = area->bQualified ? area->nSheetId == sheetId
                                          : (ignoreSheet != 0 || m_nSheetId == sheetId);
    if (!onSheet) continue;
    int32_t result = AdjustAreaRef(x, y, columnCount, rowCount, columnDelta, rowDelta, &area->nSx,
                                   &area->nSy, area->nSFlags, &area->nEx, &area->nEy,
                                   area->bRange ? area->nEFlags : area->nSFlags, force);
    // Result 2 means the reference is gone, and later calls skip it; any other non-zero result
    // only marks it for rewriting.
    if (result == 2) {
      area->bDeleted = true;
      m_bDeleted = 1;
    }
    if (result != 0) {
      area->bChanged = true;
      m_bChanged = 1;
    }
  }
  return 1;
}

// Makes FlashString write the sheet name afresh while the coordinates stay. Unqualified references
// carry no name in the text and are passed over.
int32_t CFormulaCtrl::MarkSheet(int32_t sheetId) {
  for (auto& area : m_arrArea) {
    if (area->bQualified && area->nSheetId == sheetId) {
      area->bChanged = true;
      m_bChanged = 1;
    }
  }
  return 1;
}

}  // namespace Tabulo
