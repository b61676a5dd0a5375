// Writing the element trees of worksheets and of the shared strings part as
// XML text, without a document: one pass over the tree, with the shortcuts
// of these parts (a cell's native value as its "v", compact shared-string
// items in their element form, shared strings added since loading after the
// loaded items, row spans computed from the cells).
//
// This is the part-side writer used until the package's direct text writer
// takes these classes over; it produces the same text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/TempFile.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

class CS_sst;

// Append mode of the shared strings root: the index entries from `loaded`
// on are written after the items.
struct CTextAppend {
  int32_t nFlag = 0;
  const CS_sst* pIndex = nullptr;
  int32_t nLoaded = 0;
};

// The declaration (the part's own when longer than 4 characters, else the
// standard one), CR LF, the root element, CR LF.
std::string PartToText(const CXlsxBase& root, std::string_view declaration, const CTextAppend* append = nullptr);
// The same into a new temporary file (any earlier file of `file` goes);
// false when the file cannot be made or a write fails.
bool SavePartText(const CXlsxBase& root, std::string_view declaration, const CTextAppend* append,
                  CXlsTemporaryFile& file);

}  // namespace Tabulo
