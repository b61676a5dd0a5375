// Streaming pull tokenizer over the UTF-8 text of one large package part
// (worksheets and the shared strings part).
//
// The streamed element readers ask it for one node after another: a start
// tag, an empty-element tag, an end tag or a text, each with its nesting
// depth and its attributes. Nodes describe positions in the kept text, so
// reading allocates only the node's name text and the decoded attribute
// strings. The same object also carries the kept XML declaration and the
// reusable output buffer with the markup escaping that the text writer of
// large parts uses, the temporary file that writer fills, and the append
// record that puts the writing of the shared strings part into append mode.
//
// The text is untrusted: every access is bounds-checked, nesting depth is
// capped, and malformed or truncated text ends the reading (Next answers
// false, Failed() tells it from the end of the root element) instead of
// failing in any other way. The reader refuses what it cannot read as an
// XML document reader would (a "<" inside an attribute value, a tag left
// malformed, an encoding other than UTF-8), rather than reading on past it
// and seeing another tree. Apart from std::bad_alloc from the members that
// build strings, no member throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tabulo {

class CXlsTemporaryFile;
// The shared strings root's text index (position list and sorted list),
// defined with the shared strings part.
class CS_sst;

// The text with ", &, ', <, > as entity references and malformed UTF-8 as
// U+FFFD, appended to out (COrvXml::EscapeUtf8 into a string of the caller's).
void AppendEscapedUtf8(std::string& out, std::string_view text);

// The append record of a reader: set by the book's save when strings were
// added to the shared strings index since the part was loaded, read only by
// the text writer. In append mode the writer puts, after the loaded items,
// one item for each position from m_nLoaded on, taking the texts through
// GetPositionText.
class CXlsxAppendRecord {
 public:
  CXlsxAppendRecord() = default;
  CXlsxAppendRecord(int32_t append, CS_sst* sst, size_t loaded) : m_nAppend(append), m_pSst(sst), m_nLoaded(loaded) {}
  virtual ~CXlsxAppendRecord();

  // Hook for the shared strings index: the text of the string at this
  // position of m_pSst's position list, or nothing past its end. The
  // default knows no strings, so nothing is appended.
  virtual std::optional<std::string_view> GetPositionText(size_t position) const;

  int32_t m_nAppend = 0;      // 1: write the shared strings part in append mode
  CS_sst* m_pSst = nullptr;   // the index whose added strings are written
  size_t m_nLoaded = 0;       // strings already present in the part as loaded
};

class COrvXml {
 public:
  // Node kinds.
  static constexpr int16_t kKindNone = 0;
  static constexpr int16_t kKindTag = 1;
  static constexpr int16_t kKindText = 2;
  // Tag types.
  static constexpr int16_t kTagEmpty = 1;  // <a/>
  static constexpr int16_t kTagStart = 2;  // <a>
  static constexpr int16_t kTagEnd = 3;    // </a>
  // Flags of a node or an attribute value: what MakeString has to undo.
  static constexpr int16_t kFlagReference = 0x1;  // contains "&"
  static constexpr int16_t kFlagMarkup = 0x2;     // text holds CDATA, comments or processing instructions
  static constexpr int16_t kFlagLineEnd = 0x4;    // text holds a carriage return (line ends are normalised)
  static constexpr int16_t kFlagAttrSpace = 0x8;  // value holds tab, LF or CR (each becomes a space)

  // Attribute slots held inside a node record; further attributes of the
  // same element go into its overflow list, up to kMaxAttributes.
  static constexpr size_t kAttributeSlots = 32;
  // An element with more attributes than this ends the reading.
  static constexpr size_t kMaxAttributes = 4096;
  // Deepest nesting of elements that is read; a deeper start tag ends the reading.
  static constexpr int kMaxDepth = 256;

  struct Attribute {
    size_t name = 0;         // position of the name in the text
    size_t value = 0;        // position of the first character after the opening quote
    size_t nameLength = 0;   // bytes of the name
    size_t valueLength = 0;  // bytes between the quotes
    int16_t flags = 0;       // kFlagReference, kFlagAttrSpace
  };

  // The description of one node. Positions are byte offsets into the
  // reader's text and are valid only while the text is kept.
  struct NodeRecord {
    int depth = 0;         // 1 for the root's tags, 2 for its children and its text, ...
    int16_t kind = kKindNone;
    int16_t tagType = 0;   // kTagEmpty, kTagStart or kTagEnd for a tag
    size_t start = 0;      // the "<" of a tag, the first byte of a text
    size_t name = 0;       // the byte after "<", the first byte of a text
    size_t length = 0;     // bytes of the whole token
    size_t nameLength = 0; // bytes of the tag name ("/row" for an end tag), or of the text
    int16_t flags = 0;
    // The tag name (an end tag's with its leading "/"), or the text's
    // content with references, CDATA sections and line ends decoded.
    std::string nameText;
    size_t attributeCount = 0;
    std::array<Attribute, kAttributeSlots> attributes{};
    std::vector<Attribute> moreAttributes;  // attributes past the 32 slots, in order

    // The attribute at index i (i < attributeCount).
    const Attribute& AttributeAt(size_t i) const {
      return i < kAttributeSlots ? attributes[i] : moreAttributes[i - kAttributeSlots];
    }
    void Clear();
  };

  COrvXml();
  virtual ~COrvXml();
  COrvXml(const COrvXml&) = delete;
  COrvXml& operator=(const COrvXml&) = delete;

  // Resets to the empty state: no text, no output buffer, no temporary
  // file, no append record, state 0.
  void Init();

  // Keeps the part's UTF-8 bytes as the text to read (state 1). Malformed
  // UTF-8 sequences are replaced by U+FFFD so that every string taken from
  // the text is valid UTF-8. False (and no text kept) when memory runs out.
  bool SetText(std::string_view bytes);
  bool SetText(std::string&& bytes);  // takes the bytes over without a copy
  bool SetText(const char* text) { return SetText(std::string_view(text)); }
  // True once text was loaded, also after it was released.
  bool HasText() const { return m_state != 0; }
  // Frees the text and the output buffer after streamed reading (state 2);
  // false and nothing changes when no text is loaded. The temporary file
  // stays.
  bool ReleaseText();
  // Frees the text and the output buffer and deletes the temporary file;
  // the state does not change. SetText starts with it.
  void Dispose();
  // 0 nothing loaded, 1 text loaded, 2 text released.
  int State() const { return m_state; }
  // For a text the streamed readers could not read as a whole: frees the
  // text and the output buffer, deletes the temporary file and forgets that
  // a text was loaded (state 0), so that the part is read and written
  // through its document. Failed() keeps its answer.
  void DropText();

  // Starts tokenizing from the beginning of the text. When the text opens
  // with an XML declaration it is read and kept (Declaration()); otherwise
  // nothing is consumed and the root start tag is the first node that Next
  // reads. A declaration that does not end, or that names an encoding other
  // than UTF-8, leaves nothing to read (Failed() is then true). Answers the
  // position of the first node, or nothing when no text is loaded.
  std::optional<size_t> Begin();

  // Reads the next node into the current node record; with skipEndTags,
  // end tags are read past (the depth still follows them). False at the end
  // of the root element, on malformed or truncated text, and from then on
  // until the next Begin.
  bool Next(bool skipEndTags);
  // True when the reading since the last Begin ended before the end of the
  // root element: on malformed or truncated text, past the nesting or
  // attribute limit, or on a declaration Begin refused. A tree built from
  // such a reading is incomplete and must not be used.
  bool Failed() const { return m_failed; }
  // Reads the next node that is not an end tag. True when its depth equals
  // `depth` (a tag is then also copied into `record`); otherwise the node is
  // pushed back, so that it stays current for the reader one level up.
  bool NextChild(int depth, NodeRecord& record);
  // Depth of the current node.
  int GetDepth() const { return m_node.depth; }
  // The next call of Next returns the current node once more.
  void PushBack() { m_pushBack = true; }
  const NodeRecord& Current() const { return m_node; }

  // For index < the current node's attribute count: fills AttributeName()
  // with the attribute's name as written and AttributeValue() with its
  // decoded value; true. Otherwise false.
  bool GetAttribute(size_t index);
  const std::string& AttributeName() const { return m_attrName; }
  const std::string& AttributeValue() const { return m_attrValue; }

  // The text of the first node that Begin read when it was the XML
  // declaration, "<?xml" to "?>" inclusive, undecoded; empty otherwise.
  const std::string& Declaration() const { return m_declaration; }
  // Whether a declaration names no encoding or UTF-8 (in any case), the
  // encoding of the text this reader reads and the text writer writes.
  static bool DeclaresUtf8OrNothing(std::string_view declaration);

  // The kept text, and a bounds-checked part of it (clipped to the text).
  std::string_view Text() const { return m_text; }
  std::string_view Span(size_t pos, size_t length) const;

  // A span of the text as a string, decoded as the flags say: references
  // (the five named ones and numeric ones), CDATA sections, comments and
  // processing instructions inside a text, line ends, and the white space of
  // attribute values. With flags 0 the span is taken unchanged. An "&" that
  // does not begin a complete reference (one ending in ";") stays as
  // written, with what follows it, as XML document readers keep it.
  static std::string MakeString(std::string_view span, int flags);
  static void MakeString(std::string_view span, int flags, std::string& out);

  // UTF-8 of a text with the markup characters ", &, ', <, > escaped as
  // "&quot;", "&amp;", "&apos;", "&lt;", "&gt;", and malformed UTF-8
  // replaced by U+FFFD. The view points into the output buffer, which is
  // reused by the next call.
  std::string_view EscapeUtf8(std::string_view text);
  // The bytes of a text (names, pure ASCII texts) in the output buffer.
  std::string_view CopyAscii(std::string_view text);

  // --- state for writing the part as text ---

  // The file the part was last written into as text, owned by the reader;
  // null before the first text save. The package writer takes the part's
  // bytes from it. It lives until the next SetText, the next text save or
  // the reader's destruction.
  CXlsTemporaryFile* GetTemporaryFile() const { return m_pTempFile.get(); }
  // Deletes the file held (if any), then takes this one (which may be null).
  void SetTemporaryFile(std::unique_ptr<CXlsTemporaryFile> file);

  // The append record; null when none was set (no append mode).
  const CXlsxAppendRecord* GetAppendRecord() const { return m_pAppend.get(); }
  void SetAppendRecord(std::unique_ptr<CXlsxAppendRecord> record) { m_pAppend = std::move(record); }
  // True when an append record with flag 1 is set.
  bool IsAppendMode() const { return m_pAppend && m_pAppend->m_nAppend == 1; }

 private:
  void FreeText();
  bool LoadText();
  bool ReadNode(NodeRecord& node);
  bool ReadText(NodeRecord& node, size_t pos);
  bool ReadTag(NodeRecord& node, size_t pos);
  // Scans the attributes from `pos` to the tag's end ("?>" for the
  // declaration); false when an attribute is malformed or the tag has no
  // end. `end` receives the position of the closing ">".
  bool ParseAttributes(NodeRecord& node, size_t pos, size_t& end, bool declaration = false);
  // Past a comment, processing instruction or document type declaration
  // that starts at pos; npos when it does not end.
  size_t SkipMarkup(size_t pos) const;
  void MakeNameText(NodeRecord& node) const;

  NodeRecord m_node;
  std::string m_declaration;
  std::string m_attrName;
  std::string m_attrValue;
  std::string m_text;
  int m_depth = 0;      // number of start tags open
  size_t m_next = 0;    // where the next read begins
  bool m_done = false;
  bool m_failed = false;  // the reading ended before the end of the root element
  bool m_pushBack = false;
  int m_state = 0;
  std::string m_output;
  std::unique_ptr<CXlsTemporaryFile> m_pTempFile;
  std::unique_ptr<CXlsxAppendRecord> m_pAppend;
};

}  // namespace Tabulo
