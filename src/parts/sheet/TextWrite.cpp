// The text writer of worksheet and shared strings trees.
#include "parts/sheet/TextWrite.h"

#include "framework/CellAddress.h"
#include "framework/TextUtil.h"
#include "parts/sheet/SharedStrings.h"
#include "parts/sheet/SheetData.h"

namespace Tabulo {

namespace {

// Used by WritePart when the caller's declaration has four characters or fewer, an empty one
// included.
constexpr std::string_view kStandardDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// Collects the text; flushes it into the file, when there is one, in large
// pieces.
class TextSink {
 public:
  // Without a file nothing is ever flushed and the whole text stays in m_out for Out(). With one,
  // room is reserved beyond the 65536-byte mark, because a Put appends first and checks the size
  // afterwards.
  explicit TextSink(CXlsTemporaryFile* file) : m_pFile(file) {
    if (m_pFile) m_out.reserve(kFlushAt + 4096);
  }
  void Put(std::string_view text) {
    m_out.append(text);
    if (m_pFile && m_out.size() >= kFlushAt) Flush();
  }
  // Leaves the flush check to the next text Put, so the buffer may pass the mark by a few
  // characters.
  void Put(char c) { m_out.push_back(c); }
  bool Flush() {
    if (m_pFile && !m_out.empty()) {
      // BufWrite stands before m_bOk so that later pieces are still handed over after a failure,
      // while a single failure keeps the answer false to the end.
      m_bOk = m_pFile->BufWrite(m_out.data(), m_out.size()) && m_bOk;
      m_out.clear();
    }
    return m_bOk;
  }
  std::string& Out() { return m_out; }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  CXlsTemporaryFile* m_pFile;
  std::string m_out;
  bool m_bOk = true;
};

// True when the text holds something EscapeXString (encode) changes: a
// control character other than TAB, LF and CR, a C1 control, or "_x".
bool NeedsXEscape(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A carriage return answers true here as well, which is what sends such a text through
    // WithEscapedCr.
    if (c < 0x20 && c != '\t' && c != '\n') return true;
    // U+0080 to U+009F take two bytes in UTF-8, C2 followed by 80 to 9F; U+0085, for example, is
    // C2 85.
    if (c == 0xC2 && i + 1 < text.size()) {
      const unsigned char d = static_cast<unsigned char>(text[i + 1]);
      if (d >= 0x80 && d <= 0x9F) return true;
    }
    // A literal "_x0041_" left as it is would be decoded to "A" on the next read.
    if (c == '_' && i + 1 < text.size() && text[i + 1] == 'x') return true;
  }
  return false;
}

// Copies the stretches between markup characters in one piece: for "a<b" it puts "a", then "&lt;",
// moves start to 2 and puts the remaining "b" after the loop.
void PutMarkupEscaped(TextSink& sink, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view rep;
    switch (text[i]) {
      case '"': rep = "&quot;"; break;
      case '&': rep = "&amp;"; break;
      case '\'': rep = "&apos;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      default: continue;
    }
    sink.Put(text.substr(start, i - start));
    sink.Put(rep);
    start = i + 1;
  }
  sink.Put(text.substr(start));
}

// A carriage return in element text would come back as a line feed (XML
// normalises line ends), so it is written in its escaped form.
std::string WithEscapedCr(std::string text) {
  size_t at = 0;
  while ((at = text.find('\r', at)) != std::string::npos) {
    text.replace(at, 1, "_x000D_");
    at += 7;
  }
  return text;
}

// Element text and shared-string texts: control characters as _xHHHH_, then
// the markup characters.
void PutText(TextSink& sink, std::string_view text) {
  // The order matters: EscapeXString also encodes "_x", so it has to run before WithEscapedCr adds
  // its own "_x000D_", which would otherwise be escaped a second time.
  if (NeedsXEscape(text)) PutMarkupEscaped(sink, WithEscapedCr(EscapeXString(text, true)));
  else PutMarkupEscaped(sink, text);
}

void PutInt(TextSink& sink, int64_t value) { sink.Put(IntToText(value)); }

// Writes one element and, by recursion, everything below it: attributes, child slots, main
// children, then text. depth is 0 for the root; the shortcuts test it with the name, so a "row"
// counts only at depth 2 and a "c" only at depth 3.
void WriteElement(TextSink& sink, const CXlsxBase& element, int depth, const CTextAppend* append) {
  const std::string& name = element.GetName();
  const auto& main = element.MainChildren();
  sink.Put('<');
  sink.Put(name);

  // Row spans come from the cells: first and last column, 1-based.
  std::string spans;
  // Takes the first and last main child as the outermost cells, so cells must be kept in column
  // order. Cells at 0-based columns 1 and 4 give "2:5". The value only replaces an existing
  // "spans" attribute; none is added.
  if (depth == 2 && !main.empty() && name == "row") {
    const auto* first = dynamic_cast<const CT_c*>(main.front().get());
    const auto* last = dynamic_cast<const CT_c*>(main.back().get());
    if (first && last) spans = IntToText(static_cast<int64_t>(first->m_nCol) + 1) + ":" +
                               IntToText(static_cast<int64_t>(last->m_nCol) + 1);
  }
  for (const CXlsxBaseAttr& entry : element.Attributes()) {
    std::string_view value = entry.CurrentValue();
    if (!spans.empty() && entry.strName == "spans") value = spans;
    if (entry.strName.empty() || value.empty()) continue;
    sink.Put(' ');
    sink.Put(entry.strName);
    sink.Put("=\"");
    PutMarkupEscaped(sink, value);
    sink.Put('"');
  }

  if (main.empty()) {
    int64_t native = 0;
    // A cell without main children that holds a native value is complete with its "v"; the return
    // skips its slots and text.
    if (depth == 3 && name == "c" && element.GetNativeCellValue(&native)) {
      sink.Put("><v>");
      PutInt(sink, native);
      sink.Put("</v></c>");
      return;
    }
    if (depth == 1 && name == "si") {
      const auto* item = dynamic_cast<const CT_si*>(&element);
      // A compact item keeps its text in m_strCompact instead of child elements, so the "t" and
      // "phoneticPr" are made up here.
      if (item && item->m_nCompact != CT_si::kElements) {
        sink.Put(item->m_nCompact == CT_si::kCompactPreserve ? "><t xml:space=\"preserve\">" : "><t>");
        PutText(sink, item->m_strCompact);
        sink.Put("</t><phoneticPr fontId=\"");
        PutInt(sink, item->m_nCompactFontId);
        sink.Put("\"/></si>");
        return;
      }
    }
  }
  // Also keeps a root without items from being closed as an empty tag before the new entries are
  // written.
  const bool appending = append && append->nFlag == 1 && depth == 0 && append->pIndex;
  const int32_t slots = element.GetChildSlotCount();
  if (slots == 0 && main.empty() && element.GetText().empty() && !appending) {
    sink.Put("/>");
    return;
  }
  sink.Put('>');
  for (int32_t i = 0; i < slots; ++i) {
    const CXlsxBase* child = element.GetSlotElement(i);
    if (!child) continue;
    // Such containers vanish from the output while they have no main children, even if they carry
    // attributes.
    if ((child->GetWriteFlags() & kWriteOmitWhenEmpty) && child->GetMainChildCount() == 0) continue;
    WriteElement(sink, *child, depth + 1, append);
  }
  for (const auto& child : main) {
    if (child) WriteElement(sink, *child, depth + 1, append);
  }
  if (!element.GetText().empty()) PutText(sink, element.GetText());
  if (appending) {
    // With nLoaded 3 and a count of 5, entries 3 and 4 are written. Index order must be kept,
    // since cells refer to a shared string by its position.
    for (int32_t i = append->nLoaded < 0 ? 0 : append->nLoaded; i < append->pIndex->Count(); ++i) {
      const std::string& raw = append->pIndex->GetEntry(i)->strText;
      const std::string text = NeedsXEscape(raw) ? WithEscapedCr(EscapeXString(raw, true)) : raw;
      const unsigned char first = text.empty() ? 0 : static_cast<unsigned char>(text.front());
      const unsigned char lastc = text.empty() ? 0 : static_cast<unsigned char>(text.back());
      // Tested on the encoded text: a leading space, tab or line feed asks for preservation,
      // whereas a leading carriage return is already "_x000D_" and does not.
      const bool preserve = (first >= 1 && first <= 0x20) || (lastc >= 1 && lastc <= 0x20);
      sink.Put(preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>");
      PutMarkupEscaped(sink, text);
      sink.Put(text.empty() ? "</t></si>" : "</t><phoneticPr fontId=\"2\"/></si>");
    }
  }
  sink.Put("</");
  sink.Put(name);
  sink.Put('>');
}

void WritePart(TextSink& sink, const CXlsxBase& root, std::string_view declaration, const CTextAppend* append) {
  sink.Put(declaration.size() > 4 ? declaration : kStandardDeclaration);
  sink.Put("\r\n");
  WriteElement(sink, root, 0, append);
  sink.Put("\r\n");
}

}  // namespace

std::string PartToText(const CXlsxBase& root, std::string_view declaration, const CTextAppend* append) {
  TextSink sink(nullptr);
  WritePart(sink, root, declaration, append);
  // Out() answers a reference, so without the move the whole text would be copied.
  return std::move(sink.Out());
}

bool SavePartText(const CXlsxBase& root, std::string_view declaration, const CTextAppend* append,
                  CXlsTemporaryFile& file) {
  if (!file.Create(false)) return false;
  TextSink sink(&file);
  WritePart(sink, root, declaration, append);
  // Writes the remainder below the flush mark. The result is kept first so that the file is closed
  // even after a failed write.
  const bool written = sink.Flush();
  return file.Close() && written;
}

}  // namespace Tabulo
