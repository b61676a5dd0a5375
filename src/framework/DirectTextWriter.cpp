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

  // A text: EscapeXString (encode), then EscapeUtf8, with CR as "_x000D_"
  // (spreadsheet applications write it so; a raw CR would read back as LF).
  void PutText(std::string_view text) {
    if (text.find('_') != std::string_view::npos || NeedsControlEscaping(text)) {
      PutEncodedText(EscapeXString(text, true));
    } else {
      PutEncodedText(text);
    }
  }

  // A text already encoded with EscapeXString.
  void PutEncodedText(std::string_view text) {
    size_t start = 0;
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', start)) {
      Put(m_reader.EscapeUtf8(text.substr(start, cr - start)));
      Put("_x000D_");
      start = cr + 1;
    }
    Put(m_reader.EscapeUtf8(text.substr(start)));
  }

  void Element(CXlsxBase& element, int32_t depth) {
    if (!m_ok) return;
    const std::string& name = element.GetName();
    if (name.empty()) {  // nothing that parses can be written for it
      m_ok = false;
      return;
    }
    if (depth == 3 && name == "c") {
      // A cell that writes itself from its fields: one piece.
      m_attributes.clear();
      if (element.AppendWholeElement(m_attributes)) {
        Put(m_attributes);
        return;
      }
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

    const bool noMainChildren = element.GetMainChildCount() == 0;

    // Worksheet cell: refresh, then a compact value (asked for before the
    // slots, so that its element is not made) or the native value in place
    // of "v".
    std::optional<int64_t> native;
    const bool cell = noMainChildren && depth == 3 && name == "c";
    if (cell) {
      element.RefreshBeforeWrite();
      std::string compact;
      if (element.GetCompactCellValue(&compact)) {
        Put("><v>");
        PutText(compact);
        Put("</v></c>");
        return;
      }
    }
    const int32_t slots = element.GetChildSlotCount();
    if (cell) {
      int64_t value = 0;
      if (element.GetNativeCellValue(&value)) native = value;
      if (native && slots == 0) {
        Put("><v>");
        Put(IntToText(*native));
        Put("</v></c>");
        return;
      }
    }

    // Shared-string item in compact form.
    if (noMainChildren && depth == 1 && name == "si") {
      std::string_view text;
      int32_t fontId = 0;
      const int32_t compact = element.GetCompactSharedString(&text, &fontId);
      if (compact != 0) {
        Put(compact == 2 ? "><t xml:space=\"preserve\">" : "><t>");
        PutText(text);
        Put("</t><phoneticPr fontId=\"");
        Put(IntToText(fontId));
        Put("\"/></si>");
        return;
      }
    }

    const bool appending = depth == 0 && m_reader.IsAppendMode();
    if (slots == 0 && noMainChildren && element.GetText().empty() && !native && !appending) {
      Put("/>");
      return;
    }
    Put(">");

    for (int32_t i = 0; i < slots && m_ok; ++i) {
      CXlsxBase* child = element.GetSlotElement(i);
      if (!child) continue;
      if ((child->GetWriteFlags() & kWriteOmitWhenEmpty) && child->GetMainChildCount() == 0) continue;
      Element(*child, depth + 1);
    }
    for (const std::unique_ptr<CXlsxBase>& child : std::as_const(element).MainChildren()) {
      if (!m_ok) return;
      if (!child) continue;
      if (depth == 1 && child->GetName() == "row" && child->GetMainChildCount() > 0) UpdateSpans(*child);
      Element(*child, depth + 1);
    }
    if (!element.GetText().empty()) {
      PutText(element.GetText());
    } else if (native) {
      // A native value beside other children comes after them, where the
      // document writer puts it.
      Put("<v>");
      Put(IntToText(*native));
      Put("</v>");
    }
    if (appending) PutAppendedStrings();
    Put("</");
    Put(name);
    Put(">");
  }

 private:
  static bool NeedsControlEscaping(std::string_view text) {
    for (char c : text) {
      if (IsControlStart(static_cast<unsigned char>(c))) return true;
    }
    return false;
  }

  void FlushScratch() {
    Put(m_reader.EscapeUtf8(m_scratch));
    m_scratch.clear();
  }

  // Sets a row's spans member from the columns of its first and last cell.
  static void UpdateSpans(CXlsxBase& row) {
    std::optional<std::string>* spans = row.GetSpansMember();
    if (!spans) return;
    const int32_t first = row.GetMainChild(0)->GetCellColumn();
    const int32_t last = row.GetMainChild(row.GetMainChildCount() - 1)->GetCellColumn();
    if (first < 0 || last < 0) return;
    *spans = IntToText(first + 1) + ":" + IntToText(last + 1);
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
      PutEncodedText(encoded);
      Put(encoded.empty() ? "</t></si>" : "</t><phoneticPr fontId=\"2\"/></si>");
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
