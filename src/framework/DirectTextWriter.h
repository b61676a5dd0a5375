// Text writer of large parts: writes the element tree of a worksheet or of
// the shared strings part as UTF-8 text straight into a temporary file, with
// no document object model and no string of the whole part in memory. The
// package writer then takes the part's bytes from that file.
//
// The output is the tree as the generic document writer gives it:
//   - the declaration (the part's own, as the reader kept it, or the
//     standard one), CR LF, the root element, CR LF;
//   - each element as "<name", its attributes in list order (a bound one
//     from its member, left out when that is empty; an unbound one as
//     stored), then "/>" when it has no child slot, main child or text, else
//     ">", the child slots in order (a slot whose element has
//     kWriteOmitWhenEmpty and no main children is left out), the main
//     children, the text, and "</name>". Unlike the document writer, the part
//     root writes all of its attributes, so its namespace declarations come
//     out as they were read.
//
// Escaping: attribute values and texts are UTF-8 with ", &, ', <, > written
// as entity references (COrvXml::EscapeUtf8). In attribute values TAB, LF and
// CR are written as "&#9;", "&#10;", "&#13;", so that they read back as
// themselves instead of as spaces, and the other control characters (which
// XML cannot carry) as "_xHHHH_". Texts are taken to be in the decoded form
// the streamed readers give (an "_xHHHH_" of the file already turned into its
// character): they are encoded with EscapeXString, so control characters
// become "_xHHHH_" and a literal "_xHHHH_" stays literal, and a CR is written
// as "&#13;" so that it survives the line-end normalisation of XML readers.
//
// Elements that keep what they hold in fields of their own are written
// from them, through the hooks of CXlsxBase:
//   - each element is refreshed first (RefreshBeforeWrite);
//   - one that can write itself whole (AppendWholeElement) is taken as it
//     writes itself;
//   - pending attributes are written from the fields
//     (AppendPendingAttributes), and pending children after the slots made
//     so far (AppendPendingChildren), without making their entries or slots;
//   - in append mode (COrvXml::IsAppendMode) the part root, after its own
//     children, writes one item for each string the shared strings index
//     holds from the loaded count on (CXlsxAppendRecord::GetPositionText).
//
// Nothing throws; failures are answered as false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/OrvXml.h"
#include "framework/XlsxBase.h"

namespace Tabulo {

// The declaration written when the reader kept none of its own.
inline constexpr std::string_view kStandardXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// Writes the part whose root element is `root` as text into a new temporary
// file made in `temporaryDirectory` (the process's private temporary
// directory when empty) and handed to the reader, which deletes any file it
// held before. The declaration is the reader's kept one when it is longer
// than 4 bytes and declares no encoding other than UTF-8, else the standard
// one. True when the file was made and every write and the close succeeded;
// otherwise false, and the reader holds no file (an incomplete part is never
// left for the package writer).
bool SaveXmlText(CXlsxBase& root, std::string_view temporaryDirectory, COrvXml& reader);

// A text as the writer writes an element's text: encoded with EscapeXString
// (control characters as "_xHHHH_", a literal "_xHHHH_" kept literal), CR as
// "_x000D_", markup characters as entity references and malformed UTF-8 as
// U+FFFD; appended to out. For the hooks that write an element's children
// themselves.
void AppendXmlText(std::string& out, std::string_view text);

// Writes one element at the given depth (0 for the part root), with
// everything below it, into the reader's temporary file, which must be open.
// False when no file is open or a write failed.
bool SaveXmlElement(CXlsxBase& element, COrvXml& reader, int32_t depth);

}  // namespace Tabulo
