#include "framework/OrvXml.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/TempFile.h"
#include "framework/TextUtil.h"

namespace Tabulo {

namespace {

// Character classes of the scanner. Every loop stops at NUL, which is the
// terminator std::string keeps after the text, so loops need no bounds test
// per byte; a NUL inside the text is told from the terminator by position.
constexpr uint8_t kWs = 0x01;        // XML white space
constexpr uint8_t kNameEnd = 0x02;   // ends a tag or attribute name
constexpr uint8_t kTextStop = 0x04;  // needs a look inside character data
constexpr uint8_t kValueStop = 0x08; // needs a look inside an attribute value

struct CharTable {
  uint8_t cls[256] = {};
  constexpr CharTable() {
    for (unsigned char c : {' ', '\t', '\n', '\r'}) cls[c] |= kWs | kNameEnd;
    for (unsigned char c : {'/', '>', '=', '<', '"', '\'', '\0'}) cls[c] |= kNameEnd;
    for (unsigned char c : {'<', '&', '\r', '\0'}) cls[c] |= kTextStop;
    for (unsigned char c : {'"', '\'', '&', '<', '\t', '\n', '\r', '\0'}) cls[c] |= kValueStop;
  }
};
constexpr CharTable kTable;

inline uint8_t Cls(char c) { return kTable.cls[static_cast<unsigned char>(c)]; }

// Replaces the string's bytes; cheaper than assign for the short names and
// values the reader copies into reused strings.
inline void SetBytes(std::string& out, std::string_view bytes) {
  out.clear();
  out.append(bytes.data(), bytes.size());
}

constexpr std::string_view kComment = "<!--";
constexpr std::string_view kCdata = "<![CDATA[";
constexpr std::string_view kDoctype = "<!DOCTYPE";

// True when no byte is a malformed UTF-8 sequence.
bool IsValidUtf8(std::string_view s) {
  size_t pos = 0;
  const size_t n = s.size();
  while (pos < n) {
    // Runs of ASCII eight bytes at a time.
    while (pos + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s.data() + pos, 8);
      if (word & 0x8080808080808080ULL) break;
      pos += 8;
    }
    if (pos >= n) break;
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t at = pos;
    if (DecodeUtf8(s, pos) == 0xFFFD && s.compare(at, 3, "\xEF\xBF\xBD") != 0) return false;
  }
  return true;
}

std::string RepairUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (size_t pos = 0; pos < s.size();) AppendUtf8(out, DecodeUtf8(s, pos));
  return out;
}

inline bool StartsAt(std::string_view s, size_t pos, std::string_view what) {
  return pos <= s.size() && s.substr(pos).starts_with(what);
}

// Appends raw character data, turning CR LF and a lone CR into LF.
void AppendNormalizingLineEnds(std::string& out, std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out.push_back(s[i]);
    }
  }
}

// The character of a numeric reference: U+FFFD for 0, surrogates and values
// beyond Unicode.
void AppendReferencedChar(std::string& out, uint32_t value) {
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) value = 0xFFFD;
  AppendUtf8(out, static_cast<char32_t>(value));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the reference whose "&" is at span[i]; returns the position after
// what it consumed. An "&" that begins no complete reference (a named or
// numeric one ending in ";") is kept as written and only it is consumed, so
// that the bytes after it are read as they stand, as XML document readers
// keep such text.
size_t DecodeReference(std::string_view span, size_t i, std::string& out) {
  const size_t n = span.size();
  if (i + 1 < n && span[i + 1] == '#') {
    size_t j = i + 2;
    const bool hex = j < n && span[j] == 'x';
    if (hex) ++j;
    uint32_t value = 0;
    size_t digits = 0;
    for (; j < n; ++j) {
      const int d = hex ? HexDigit(span[j]) : (span[j] >= '0' && span[j] <= '9' ? span[j] - '0' : -1);
      if (d < 0) break;
      // Saturate past the last code point; the value then gives U+FFFD.
      value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(d), 0x110000);
      ++digits;
    }
    if (j < n && span[j] == ';' && digits > 0) {
      AppendReferencedChar(out, value);
      return j + 1;
    }
  } else {
    static constexpr struct {
      std::string_view match;  // with its ";"
      char c;
    } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& named : kNamed) {
      if (StartsAt(span, i, named.match)) {
        out.push_back(named.c);
        return i + named.match.size();
      }
    }
  }
  out.push_back('&');
  return i + 1;
}

}  // namespace

void COrvXml::NodeRecord::Clear() {
  depth = 0;
  kind = kKindNone;
  tagType = 0;
  start = name = length = nameLength = 0;
  flags = 0;
  nameText.clear();
  attributeCount = 0;
  moreAttributes.clear();
}

CXlsxAppendRecord::~CXlsxAppendRecord() = default;

std::optional<std::string_view> CXlsxAppendRecord::GetPositionText(size_t) const { return std::nullopt; }

COrvXml::COrvXml() { Init(); }

COrvXml::~COrvXml() { Dispose(); }

void COrvXml::Init() {
  std::string().swap(m_text);
  std::string().swap(m_output);
  m_node.Clear();
  m_declaration.clear();
  m_attrName.clear();
  m_attrValue.clear();
  m_state = 0;
  m_pushBack = false;
  m_done = true;
  m_failed = false;
  m_depth = 0;
  m_next = 0;
  m_pTempFile.reset();
  m_pAppend.reset();
}

bool COrvXml::LoadText() {
  if (!IsValidUtf8(m_text)) m_text = RepairUtf8(m_text);
  m_state = 1;
  m_done = true;  // nothing is read before Begin
  return true;
}

bool COrvXml::SetText(std::string_view bytes) {
  Dispose();
  try {
    m_text.assign(bytes.data(), bytes.size());
    return LoadText();
  } catch (const std::bad_alloc&) {
    Dispose();
    return false;
  }
}

bool COrvXml::SetText(std::string&& bytes) {
  Dispose();
  try {
    m_text = std::move(bytes);
    return LoadText();
  } catch (const std::bad_alloc&) {
    Dispose();
    return false;
  }
}

bool COrvXml::ReleaseText() {
  if (m_state != 1) return false;
  FreeText();
  m_state = 2;
  return true;
}

void COrvXml::Dispose() {
  FreeText();
  m_pTempFile.reset();
}

void COrvXml::SetTemporaryFile(std::unique_ptr<CXlsTemporaryFile> file) {
  m_pTempFile.reset();  // the old file is deleted before the new one is taken
  m_pTempFile = std::move(file);
}

void COrvXml::FreeText() {
  std::string().swap(m_text);
  std::string().swap(m_output);
  m_node.Clear();
  m_pushBack = false;
  m_done = true;
  m_depth = 0;
  m_next = 0;
}

void COrvXml::DropText() {
  Dispose();
  m_state = 0;
}

bool COrvXml::DeclaresUtf8OrNothing(std::string_view declaration) {
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  const size_t pos = declaration.find_first_of("\"'", at);
  if (pos == std::string_view::npos) return false;
  const char quote = declaration[pos];
  const size_t end = declaration.find(quote, pos + 1);
  if (end == std::string_view::npos) return false;
  return EqualsIgnoreAsciiCase(declaration.substr(pos + 1, end - pos - 1), "UTF-8");
}

std::string_view COrvXml::Span(size_t pos, size_t length) const {
  if (pos >= m_text.size()) return {};
  return std::string_view(m_text).substr(pos, length);
}

std::optional<size_t> COrvXml::Begin() {
  if (m_state != 1) return std::nullopt;
  m_node.Clear();
  m_declaration.clear();
  m_done = false;
  m_failed = false;
  m_depth = 0;
  m_pushBack = false;
  size_t pos = StartsAt(m_text, 0, "\xEF\xBB\xBF") ? 3 : 0;
  m_next = pos;
  // Only "<?xml" followed by white space is a declaration; any other first
  // node is left in place, so a part without one keeps its root start tag.
  if (StartsAt(m_text, pos, "<?xml") && (Cls(m_text.c_str()[pos + 5]) & kWs)) {
    NodeRecord& node = m_node;
    size_t end = 0;
    if (!ParseAttributes(node, pos + 5, end, true)) {
      node.Clear();
      m_done = m_failed = true;  // an unterminated declaration leaves nothing to read
      return pos;
    }
    node.kind = kKindTag;
    node.tagType = kTagStart;
    node.start = pos;
    node.name = pos + 1;
    node.nameLength = 4;
    node.length = end + 1 - pos;
    node.nameText = "?xml";
    m_declaration.assign(m_text, pos, node.length);
    m_next = end + 1;
    // Text in another encoding would be read as UTF-8 and lose its
    // characters; a document reader converts it.
    if (!DeclaresUtf8OrNothing(m_declaration)) {
      node.Clear();
      m_done = m_failed = true;
    }
  }
  return pos;
}

size_t COrvXml::SkipMarkup(size_t pos) const {
  const std::string_view t = m_text;
  if (StartsAt(t, pos, kComment)) {
    const size_t e = t.find("-->", pos + kComment.size());
    return e == std::string_view::npos ? e : e + 3;
  }
  if (StartsAt(t, pos, "<?")) {
    const size_t e = t.find("?>", pos + 2);
    return e == std::string_view::npos ? e : e + 2;
  }
  if (StartsAt(t, pos, kDoctype)) {
    // Up to the ">" outside quotes and outside an internal subset in
    // brackets; nothing of it is processed.
    int brackets = 0;
    char quote = 0;
    for (size_t i = pos + kDoctype.size(); i < t.size(); ++i) {
      const char c = t[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        if (brackets > 0) --brackets;
      } else if (c == '>' && brackets == 0) {
        return i + 1;
      }
    }
  }
  return std::string_view::npos;
}

bool COrvXml::ReadNode(NodeRecord& node) {
  node.Clear();
  if (m_done || m_state != 1) return false;
  const char* t = m_text.c_str();
  const size_t n = m_text.size();
  size_t pos = m_next;
  for (;;) {
    if (pos >= n) return false;
    if (m_depth < 1) {
      // Outside the root element: white space, comments, processing
      // instructions and a document type declaration are passed over.
      while (Cls(t[pos]) & kWs) ++pos;
      if (pos >= n || t[pos] != '<') return false;
      if (t[pos + 1] == '!' || t[pos + 1] == '?') {
        pos = SkipMarkup(pos);
        if (pos == std::string_view::npos) return false;
        continue;
      }
      return ReadTag(node, pos);
    }
    if (t[pos] == '<' && t[pos + 1] != '!' && t[pos + 1] != '?') return ReadTag(node, pos);
    if (!ReadText(node, pos)) return false;
    if (node.kind != kKindNone) return true;
    pos = m_next;  // the text held only comments or processing instructions
  }
}

bool COrvXml::ReadText(NodeRecord& node, size_t pos) {
  const std::string_view text = m_text;
  const char* t = m_text.c_str();
  const size_t n = m_text.size();
  const size_t start = pos;
  int16_t flags = 0;
  for (;;) {
    while (!(Cls(t[pos]) & kTextStop)) ++pos;
    const char c = t[pos];
    if (c == '<') {
      size_t end = std::string_view::npos;
      if (StartsAt(text, pos, kCdata)) {
        const size_t e = text.find("]]>", pos + kCdata.size());
        if (e != std::string_view::npos) end = e + 3;
      } else if (StartsAt(text, pos, kComment) || t[pos + 1] == '?') {
        end = SkipMarkup(pos);
      } else if (t[pos + 1] != '!') {
        break;  // the next tag ends the text
      }
      if (end == std::string_view::npos) return false;
      flags |= kFlagMarkup;
      pos = end;
      continue;
    }
    if (pos >= n) return false;  // text without a following "<"
    if (c == '&') flags |= kFlagReference;
    if (c == '\r') flags |= kFlagLineEnd;
    ++pos;
  }
  m_next = pos;
  const std::string_view span = text.substr(start, pos - start);
  MakeString(span, flags, node.nameText);
  if ((flags & kFlagMarkup) && node.nameText.empty()) return true;  // nothing but markup
  node.kind = kKindText;
  node.start = node.name = start;
  node.length = node.nameLength = span.size();
  node.flags = flags;
  return true;
}

bool COrvXml::ReadTag(NodeRecord& node, size_t pos) {
  const char* t = m_text.c_str();
  size_t p = pos + 1;
  size_t end = 0;
  if (t[p] == '/') {
    size_t q = p + 1;
    while (!(Cls(t[q]) & kNameEnd)) ++q;
    if (q == p + 1) return false;
    node.name = p;
    node.nameLength = q - p;
    while (Cls(t[q]) & kWs) ++q;
    if (t[q] != '>') return false;  // anything else in an end tag is malformed
    end = q;
    node.tagType = kTagEnd;
  } else {
    if (Cls(t[p]) & kNameEnd) return false;
    size_t q = p;
    while (!(Cls(t[q]) & kNameEnd)) ++q;
    node.name = p;
    node.nameLength = q - p;
    if (!ParseAttributes(node, q, end)) return false;
    node.tagType = t[end - 1] == '/' ? kTagEmpty : kTagStart;
  }
  node.kind = kKindTag;
  node.start = pos;
  node.length = end + 1 - pos;
  m_next = end + 1;
  const std::string_view name(t + node.name, node.nameLength);
  if (node.flags & kFlagReference) {
    MakeString(name, kFlagReference, node.nameText);
  } else {
    SetBytes(node.nameText, name);
  }
  return true;
}

bool COrvXml::ParseAttributes(NodeRecord& node, size_t q, size_t& end, bool declaration) {
  const char* t = m_text.c_str();
  const size_t n = m_text.size();
  for (;;) {
    const bool spaced = Cls(t[q]) & kWs;
    while (Cls(t[q]) & kWs) ++q;
    if (declaration) {
      if (t[q] == '?' && t[q + 1] == '>') {
        end = q + 1;
        return true;
      }
    } else if (t[q] == '>') {
      end = q;
      return true;
    } else if (t[q] == '/' && t[q + 1] == '>') {
      end = q + 1;
      return true;
    }
    // Each attribute is preceded by white space, as document readers require.
    if (q >= n || !spaced) return false;
    const size_t attrStart = q;
    while (!(Cls(t[q]) & kNameEnd)) ++q;
    const size_t nameLength = q - attrStart;
    if (nameLength == 0) return false;
    while (Cls(t[q]) & kWs) ++q;
    if (t[q] != '=') return false;
    ++q;
    while (Cls(t[q]) & kWs) ++q;
    const char quote = t[q];
    if (quote != '"' && quote != '\'') return false;
    const size_t value = ++q;
    int16_t flags = 0;
    for (;;) {
      while (!(Cls(t[q]) & kValueStop)) ++q;
      const char c = t[q];
      if (c == quote) break;
      if (c == '&') {
        flags |= kFlagReference;
      } else if (c == '<') {
        // Not well-formed. Reading on from the next ">" (or ending the tag
        // there) would see a tree other than a document reader's.
        return false;
      } else if (c == '\0' && q >= n) {
        return false;  // the value never closes: truncated text
      } else if (Cls(c) & kWs) {
        flags |= kFlagAttrSpace;
      }
      ++q;
    }
    if (node.attributeCount >= kMaxAttributes) return false;
    const Attribute attr{attrStart, value, nameLength, q - value, flags};
    if (node.attributeCount < kAttributeSlots) {
      node.attributes[node.attributeCount] = attr;
    } else {
      node.moreAttributes.push_back(attr);
    }
    ++node.attributeCount;
    node.flags |= flags & kFlagReference;
    ++q;  // past the closing quote
  }
}

bool COrvXml::Next(bool skipEndTags) {
  if (m_pushBack) {
    m_pushBack = false;
    return m_node.kind != kKindNone;
  }
  auto stop = [this](bool failed) {
    m_node.Clear();
    if (!m_done && failed) m_failed = true;
    m_done = true;
    return false;
  };
  for (;;) {
    if (m_done || m_state != 1) return stop(false);
    if (!ReadNode(m_node)) return stop(true);
    if (m_node.kind == kKindText || m_node.tagType == kTagEmpty) {
      m_node.depth = m_depth + 1;
      if (m_depth == 0) m_done = true;  // an empty root element is the whole part
      return true;
    }
    if (m_node.tagType == kTagStart) {
      if (m_depth >= kMaxDepth) return stop(true);
      m_node.depth = ++m_depth;
      return true;
    }
    // End tag.
    if (m_depth < 1) return stop(true);
    m_node.depth = m_depth--;
    if (m_depth == 0) m_done = true;
    if (!skipEndTags) return true;
  }
}

bool COrvXml::NextChild(int depth, NodeRecord& record) {
  if (!Next(true)) return false;
  if (m_node.depth == depth) {
    if (m_node.kind == kKindTag) record = m_node;
    return true;
  }
  PushBack();
  return false;
}

bool COrvXml::GetAttribute(size_t index) {
  if (index >= m_node.attributeCount) return false;
  const Attribute& a = m_node.AttributeAt(index);
  SetBytes(m_attrName, Span(a.name, a.nameLength));
  MakeString(Span(a.value, a.valueLength), a.flags, m_attrValue);
  return true;
}

std::string COrvXml::MakeString(std::string_view span, int flags) {
  std::string out;
  MakeString(span, flags, out);
  return out;
}

void COrvXml::MakeString(std::string_view span, int flags, std::string& out) {
  if (flags == 0) {
    SetBytes(out, span);
    return;
  }
  out.clear();
  out.reserve(span.size());
  const bool references = flags & kFlagReference;
  const bool markup = flags & kFlagMarkup;
  const bool attrSpace = flags & kFlagAttrSpace;
  const size_t n = span.size();
  size_t i = 0;
  while (i < n) {
    // Copy the run of bytes that need nothing.
    size_t j = i;
    while (j < n && !(Cls(span[j]) & (kTextStop | kValueStop))) ++j;
    out.append(span.data() + i, j - i);
    i = j;
    if (i >= n) break;
    const char c = span[i];
    if (c == '&' && references) {
      i = DecodeReference(span, i, out);
    } else if (c == '\r') {
      // Line ends are normalised to LF; in attribute values every white
      // space character becomes a space.
      out.push_back(attrSpace ? ' ' : '\n');
      i += (i + 1 < n && span[i + 1] == '\n') ? 2 : 1;
    } else if ((c == '\t' || c == '\n') && attrSpace) {
      out.push_back(' ');
      ++i;
    } else if (c == '<' && markup && StartsAt(span, i, kCdata)) {
      const size_t from = i + kCdata.size();
      const size_t e = span.find("]]>", from);
      AppendNormalizingLineEnds(out, span.substr(from, e == std::string_view::npos ? n - from : e - from));
      i = e == std::string_view::npos ? n : e + 3;
    } else if (c == '<' && markup && StartsAt(span, i, kComment)) {
      const size_t e = span.find("-->", i + kComment.size());
      i = e == std::string_view::npos ? n : e + 3;
    } else if (c == '<' && markup && StartsAt(span, i, "<?")) {
      const size_t e = span.find("?>", i + 2);
      i = e == std::string_view::npos ? n : e + 2;
    } else {
      out.push_back(c);
      ++i;
    }
  }
}

void AppendEscapedUtf8(std::string& out, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
      AppendUtf8(out, DecodeUtf8(text, pos));
      continue;
    }
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(static_cast<char>(c)); break;
    }
    ++pos;
  }
}

std::string_view COrvXml::EscapeUtf8(std::string_view text) {
  m_output.clear();
  m_output.reserve(text.size());
  AppendEscapedUtf8(m_output, text);
  return m_output;
}

std::string_view COrvXml::CopyAscii(std::string_view text) {
  if (text.empty()) return {};
  m_output.assign(text);
  return m_output;
}

}  // namespace Tabulo
