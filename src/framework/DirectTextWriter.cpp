#include "framework/DirectTextWriter.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/CellAddress.h"
#include "framework/TempFile.h"
#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// True for a byte that starts a control character needing attention: C0
// controls and the lead byte 0xC2 of the C1 controls U+0080..U+009F (and of
// U+00A0..U+00BF, which the slow path copies unchanged).
bool IsControlStart(unsigned char c) { return c < 0x20 || c == 0xC2; }

// The code of a C1 control at pos (0xC2 0x80..0x9F), or -1.
int C1ControlAt(std::string_view text, size_t pos) {
  if (pos + 1 >= text.size() || static_cast<unsigned char>(text[pos]) != 0xC2) return -1;
  const unsigned char next = static_cast<unsigned char>(text[pos + 1]);
  return next >= 0x80 && next <= 0x9F ? next : -1;
}

void AppendEscapeCode(std::string& out, unsigned code) {
  out += "_x00";
  out.push_back(kHexDigits[(code >> 4) & 0xF]);
  out.push_back(kHexDigits[code & 0xF]);
  out.push_back('_');
}

// The reference a TAB, LF or CR is written as; empty for other bytes.
std::string_view WhiteSpaceReference(char c) {
  switch (c) {
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return {};
  }
}

// Whether the encoding a declaration names (if any) is UTF-8, the encoding
// the writer produces.
bool DeclaresUtf8OrNothing(std::string_view declaration) {
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  size_t pos = declaration.find_first_of("\"'", at);
  if (pos == std::string_view::npos) return false;
  const char quote = declaration[pos];
  const size_t end = declaration.find(quote, pos + 1);
  if (end == std::string_view::npos) return false;
  return EqualsIgnoreAsciiCase(declaration.substr(pos + 1, end - pos - 1), "UTF-8");
}

// A text already encoded with EscapeXString: markup characters as entity
// references, malformed UTF-8 as U+FFFD, CR as "_x000D_".
void AppendEncodedXmlText(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', start)) {
    AppendEscapedUtf8(out, text.substr(start, cr - start));
    out += "_x000D_";
    start = cr + 1;
  }
  AppendEscapedUtf8(out, text.substr(start));
}

bool NeedsControlEscaping(std::string_view text) {
  for (char c : text) {
    if (IsControlStart(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

class CTextWriter {
 public:
  CTextWriter(COrvXml& reader, CXlsTemporaryFile& file) : m_reader(reader), m_file(file) {}

  bool Ok() const { return m_ok; }

  void Put(std::string_view bytes) {
    if (m_ok && !bytes.empty() && !m_file.BufWrite(bytes.data(), bytes.size())) m_ok = false;
  }

  // An attribute value: TAB, LF, CR as character references, other control
  // characters as "_xHHHH_", the rest through EscapeUtf8.
  void PutAttributeValue(std::string_view value) {
    if (!NeedsControlEscaping(value)) {
      Put(m_reader.EscapeUtf8(value));
      return;
    }
    m_scratch.clear();
    for (size_t pos = 0; pos < value.size();) {
      const char c = value[pos];
      std::string_view reference = WhiteSpaceReference(c);
      if (!reference.empty()) {
        FlushScratch();
        Put(reference);
        ++pos;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        AppendEscapeCode(m_scratch, static_cast<unsigned char>(c));
        ++pos;
      } else if (int code = C1ControlAt(value, pos); code >= 0) {
        AppendEscapeCode(m_scratch, static_cast<unsigned>(code));
        pos += 2;
      } else {
        m_scratch.push_back(c);
        ++pos;
      }
    }
    FlushScratch();
  }

  // A text, as AppendXmlText gives it.
  void PutText(std::string_view text) {
    m_text.clear();
    AppendXmlText(m_text, text);
    Put(m_text);
  }

  void Element(CXlsxBase& element, int32_t depth) {
    if (!m_ok) return;
    const std::string& name = element.GetName();
    if (name.empty()) {  // nothing that parses can be written for it
      m_ok = false;
      return;
    }
    element.RefreshBeforeWrite();
    // An element that writes itself from its fields: one piece.
    m_attributes.clear();
    if (element.AppendWholeElement(m_attributes)) {
      Put(m_attributes);
      return;
    }
    Put("<");
    Put(name);
    if (element.HasPendingAttributes()) {
      // Attributes still in the class's fields: written from them, without
      // making the entries.
      m_attributes.clear();
      element.AppendPendingAttributes(m_attributes);
      Put(m_attributes);
    }
    for (const CXlsxBaseAttr& entry : element.HasPendingAttributes() ? kNoAttributes : element.Attributes()) {
      if (entry.strName.empty()) continue;
      const std::string_view value = entry.CurrentValue();
      // An empty bound member removes the attribute; an unbound entry is
      // carried as read, an empty value included.
      if (entry.member.IsBound() && value.empty()) continue;
      Put(" ");
      Put(entry.strName);
      Put("=\"");
      PutAttributeValue(value);
      Put("\"");
    }

    // Children still in the class's fields are written from them after the
    // slots made so far, without making their slots.
    const bool pendingChildren = element.HasPendingChildren();
    const std::vector<std::unique_ptr<CXlsxBase>>& slots = element.ChildSlotsAsTheyStand();
    const bool appending = depth == 0 && m_reader.IsAppendMode();
    if (slots.empty() && !pendingChildren && element.GetMainChildCount() == 0 && element.GetText().empty() &&
        !appending) {
      Put("/>");
      return;
    }
    Put(">");

    for (size_t i = 0; i < slots.size() && m_ok; ++i) {
      if (!slots[i]) continue;
      CXlsxBase* bound = slots[i]->GetBoundElement();
      CXlsxBase* child = bound ? bound : slots[i].get();
      if ((child->GetWriteFlags() & kWriteOmitWhenEmpty) && child->GetMainChildCount() == 0) continue;
      Element(*child, depth + 1);
    }
    if (pendingChildren) {
      m_attributes.clear();
      element.AppendPendingChildren(m_attributes);
      Put(m_attributes);
    }
    for (const std::unique_ptr<CXlsxBase>& child : std::as_const(element).MainChildren()) {
      if (!m_ok) return;
      if (child) Element(*child, depth + 1);
    }
    if (!element.GetText().empty()) PutText(element.GetText());
    if (appending) PutAppendedStrings();
    Put("</");
    Put(name);
    Put(">");
  }

 private:
  void FlushScratch() {
    Put(m_reader.EscapeUtf8(m_scratch));
    m_scratch.clear();
  }

  // The strings added to the shared strings index since the part was loaded.
  void PutAppendedStrings() {
    const CXlsxAppendRecord* record = m_reader.GetAppendRecord();
    if (!record) return;
    for (size_t position = record->m_nLoaded; m_ok; ++position) {
      std::optional<std::string_view> text = record->GetPositionText(position);
      if (!text) break;
      const std::string encoded = EscapeXString(*text, true);
      auto blank = [](char c) { return c >= 0x01 && c <= 0x20; };
      const bool preserve = !encoded.empty() && (blank(encoded.front()) || blank(encoded.back()));
      Put(preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>");
      m_text.clear();
      AppendEncodedXmlText(m_text, encoded);
      Put(m_text);
      Put(encoded.empty() ? "</t></si>" : "</t><phoneticPr fontId=\"2\"/></si>");
    }
  }

  COrvXml& m_reader;
  CXlsTemporaryFile& m_file;
  std::string m_scratch;
  std::string m_attributes;
  std::string m_text;
  bool m_ok = true;
  static inline const std::vector<CXlsxBaseAttr> kNoAttributes{};
};

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) {
  if (text.find('_') != std::string_view::npos || NeedsControlEscaping(text)) {
    AppendEncodedXmlText(out, EscapeXString(text, true));
  } else {
    AppendEncodedXmlText(out, text);
  }
}

bool SaveXmlText(CXlsxBase& root, std::string_view temporaryDirectory, COrvXml& reader) {
  try {
    reader.SetTemporaryFile(nullptr);
    auto owned = std::make_unique<CXlsTemporaryFile>(std::string(temporaryDirectory));
    CXlsTemporaryFile& file = *owned;
    reader.SetTemporaryFile(std::move(owned));
    bool ok = false;
    if (file.Create(false)) {
      CTextWriter writer(reader, file);
      const std::string& declaration = reader.Declaration();
      writer.Put(declaration.size() > 4 && DeclaresUtf8OrNothing(declaration) ? std::string_view(declaration)
                                                                              : kStandardXmlDeclaration);
      writer.Put("\r\n");
      writer.Element(root, 0);
      writer.Put("\r\n");
      const bool closed = file.Close();
      ok = writer.Ok() && closed;
    }
    if (!ok) reader.SetTemporaryFile(nullptr);
    return ok;
  } catch (const std::bad_alloc&) {
    reader.SetTemporaryFile(nullptr);
    return false;
  }
}

bool SaveXmlElement(CXlsxBase& element, COrvXml& reader, int32_t depth) {
  CXlsTemporaryFile* file = reader.GetTemporaryFile();
  if (!file || !file->IsOpen()) return false;
  try {
    CTextWriter writer(reader, *file);
    writer.Element(element, depth);
    return writer.Ok();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace Tabulo
