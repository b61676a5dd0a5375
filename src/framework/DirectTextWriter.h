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
// as entity references and malformed UTF-8 as U+FFFD. In attribute values
// TAB, LF and CR are written as "&#9;", "&#10;", "&#13;", so that they read
// back as themselves instead of as spaces, and the characters XML cannot
// carry (the other C0 controls, U+FFFE, U+FFFF) and the C1 controls as
// "_xHHHH_". Texts are taken to be in the decoded form the streamed readers
// give (an "_xHHHH_" of the file already turned into its character) and are
// encoded in one pass, as EscapeXString encodes them and with CR also written
// as "_x000D_" (a raw CR would read back as LF): those characters become
// "_xHHHH_", and a "_" that would read back as the start of an escape,
// whatever follows it, becomes "_x005F_". Reading a text back and undoing its
// escapes gives it exactly.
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

// A text as the writer writes an element's text (see Escaping above: one
// pass, CR as "_x000D_", a "_" that would read back as an escape as
// "_x005F_"), appended to out. For the hooks that write an element's
// children themselves, so that they write the bytes the writer would.
void AppendXmlText(std::string& out, std::string_view text);

// Writes one element at the given depth (0 for the part root), with
// everything below it, into the reader's temporary file, which must be open.
// False when no file is open or a write failed.
bool SaveXmlElement(CXlsxBase& element, COrvXml& reader, int32_t depth);

}  // namespace Tabulo
