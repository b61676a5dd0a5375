#include "framework/DirectTextWriter.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/TempFile.h"
#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The code a text or an attribute value writes as "_xHHHH_" when it holds
// the character at text[pos] (advancing pos past it), else -1 (pos
// unchanged): the characters XML cannot carry (C0 controls other than TAB,
// LF and CR; U+FFFE, U+FFFF) and the C1 controls U+0080..U+009F, which
// spreadsheet applications write escaped. CR counts when withCr is true.
int EscapedCodeAt(std::string_view text, size_t& pos, bool withCr) {
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x20) {
    if (c == '\t' || c == '\n' || (c == '\r' && !withCr)) return -1;
    ++pos;
    return c;
  }
  if (c == 0xC2 && pos + 1 < text.size()) {
    const unsigned char next = static_cast<unsigned char>(text[pos + 1]);
    if (next >= 0x80 && next <= 0x9F) {
      pos += 2;
      return next;
    }
  } else if (c == 0xEF && text.substr(pos, 2) == "\xEF\xBF" && pos + 2 < text.size()) {
    const unsigned char last = static_cast<unsigned char>(text[pos + 2]);
    if (last == 0xBE || last == 0xBF) {
      pos += 3;
      return last == 0xBE ? 0xFFFE : 0xFFFF;
    }
  }
  return -1;
}

// True for a byte that may begin a character EscapedCodeAt escapes.
bool MayStartEscaped(unsigned char c) { return c < 0x20 || c == 0xC2 || c == 0xEF; }

void AppendEscapeCode(std::string& out, unsigned code) {
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHexDigits[(code >> shift) & 0xF]);
  out.push_back('_');
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether the "_" at text[pos] has to be written as "_x005F_": it begins
// "_xHHHH" and what follows would close an escape there, a "_" or a
// character written as an escape (CR included, which texts write as one).
bool UnderscoreNeedsEscape(std::string_view text, size_t pos) {
  if (pos + 6 >= text.size() || text[pos + 1] != 'x') return false;
  for (size_t k = pos + 2; k < pos + 6; ++k) {
    if (!IsHexDigit(text[k])) return false;
  }
  size_t next = pos + 6;
  return text[next] == '_' || EscapedCodeAt(text, next, true) >= 0;
}

// The markup reference of ", &, ', <, >; empty for other bytes.
std::string_view MarkupReference(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return {};
  }
}

// Appends a text in the decoded form the streamed readers give, encoded in
// one pass so that reading it back and undoing the escapes gives it exactly:
// markup characters as references, the characters EscapedCodeAt names and
// CR (which XML readers would turn into LF) as "_xHHHH_", a "_" that would
// read back as the start of an escape as "_x005F_", malformed UTF-8 as
// U+FFFD.
void AppendEncodedText(std::string& out, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      if (const int code = EscapedCodeAt(text, pos, true); code >= 0) {
        AppendEscapeCode(out, static_cast<unsigned>(code));
        continue;
      }
      const size_t at = pos;
      const char32_t cp = DecodeUtf8(text, pos);
      if (cp == 0xFFFD && pos - at != 3) {
        AppendUtf8(out, cp);  // a malformed byte
      } else {
        out.append(text.data() + at, pos - at);
      }
      continue;
    }
    if (const std::string_view reference = MarkupReference(static_cast<char>(c)); !reference.empty()) {
      out += reference;
      ++pos;
    } else if (const int code = EscapedCodeAt(text, pos, true); code >= 0) {
      AppendEscapeCode(out, static_cast<unsigned>(code));
    } else if (c == '_' && UnderscoreNeedsEscape(text, pos)) {
      out += "_x005F_";
      ++pos;
    } else {
      out.push_back(static_cast<char>(c));
      ++pos;
    }
  }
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

// Whether a text holds a byte that may begin a character written as an
// escape (EscapedCodeAt, CR included).
bool NeedsEscaping(std::string_view text) {
  for (char c : text) {
    if (MayStartEscaped(static_cast<unsigned char>(c))) return true;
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

  // An attribute value: TAB, LF, CR as character references, the other
  // characters EscapedCodeAt names as "_xHHHH_", the rest through
  // EscapeUtf8.
  void PutAttributeValue(std::string_view value) {
    if (!NeedsEscaping(value)) {
      Put(m_reader.EscapeUtf8(value));
      return;
    }
    m_scratch.clear();
    for (size_t pos = 0; pos < value.size();) {
      const std::string_view reference = WhiteSpaceReference(value[pos]);
      if (!reference.empty()) {
        FlushScratch();
        Put(reference);
        ++pos;
      } else if (const int code = EscapedCodeAt(value, pos, false); code >= 0) {
        AppendEscapeCode(m_scratch, static_cast<unsigned>(code));
      } else {
        m_scratch.push_back(value[pos]);
        ++pos;
      }
    }
    FlushScratch();
  }

  // A text, as AppendXmlText gives it.
  void PutText(std::string_view text) {
    m_scratch.clear();
    AppendXmlText(m_scratch, text);
    Put(m_scratch);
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
      // Space kept for a text that begins or ends with white space (a CR is
      // written as an escape, but counts as the white space it stands for).
      auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
      const bool preserve = !text->empty() && (blank(text->front()) || blank(text->back()));
      Put(preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>");
      PutText(*text);
      Put(text->empty() ? "</t></si>" : "</t><phoneticPr fontId=\"2\"/></si>");
    }
  }

  COrvXml& m_reader;
  CXlsTemporaryFile& m_file;
  std::string m_scratch;
  std::string m_attributes;
  bool m_ok = true;
  static inline const std::vector<CXlsxBaseAttr> kNoAttributes{};
};

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) {
  if (text.find('_') == std::string_view::npos && !NeedsEscaping(text)) {
    AppendEscapedUtf8(out, text);
  } else {
    AppendEncodedText(out, text);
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
      writer.Put(declaration.size() > 4 && COrvXml::DeclaresUtf8OrNothing(declaration) ? std::string_view(declaration)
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
