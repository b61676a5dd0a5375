// The package container of one open workbook and its part entries.
//
// CXlsxZip reads a package (a zip archive, or a password-protected package
// inside an OLE compound file) into a list of part entries, lets the models
// find, add, copy and delete parts, and writes every part back into a new
// zip archive. A CXmlsEntry holds one part: the document of an XML part, or
// the raw bytes of any other part (and of an XML part that does not parse,
// which is written back unchanged so nothing in the package is lost).
//
// Parts keep the order of the archive's central directory, or the order in
// which they were made; later additions go to the end. Saving writes them in
// exactly this order.
//
// What a loaded part holds. Each entry keeps its bytes as the archive held
// them (compressed, or stored), nothing else: no document and no text is
// made at load. The document of an XML part is parsed from those bytes on
// the first request for it (GetDocument, GetDomParam, GetBytes, GetSize,
// IsUnparsedXml), and with option bit 0 the text of the worksheets and of
// the shared strings part is made at the same moment, for the streamed
// readers, which release it once they have read it. The bytes are inflated
// anew for that request, so a part nobody asks for is inflated only once,
// at load.
//
// The streamed readers build the sheet data of a worksheet and the items of
// the shared strings part from the text. With option bit 0 the document of
// such a part therefore leaves that content out: the document of a
// worksheet holds its "sheetData" element with a single comment in place of
// the rows, and that of the shared strings part its root with the comment
// in place of the items. Whoever sets bit 0 reads that content through the
// part's streaming reader. It is left out only where the document parser
// would read it too: the part is valid UTF-8 (and declares no other
// encoding), and the tokenizer of the streamed readers reads the content
// through to its element's end tag, every tag well formed and matching its
// start tag, with no comment, CDATA section or processing instruction among
// it; the rest must parse. Otherwise the document is the whole part, or
// the part does not parse and is held as its bytes like any other. Whenever
// the document has to be written while the comment is still in place (it
// was changed without the part's element tree being written into it), the
// left-out content is written in the comment's place, so the part is
// written whole.
//
// Saving. A part is taken from its direct-text file when option bit 1 is set
// and the text writer made one. Otherwise, a loaded part whose document was
// never made, or whose document is still what was parsed (nothing written
// into it: no node, attribute or text made since, the same names, values
// and attributes in the same places), is written from its original bytes: the
// compressed bytes are copied raw into the new archive with their CRC and
// sizes, so nothing untouched is inflated or deflated again. (An entry whose
// deflate stream did not end exactly with its bytes is deflated anew
// instead.) A changed document is serialised and written with the part's
// compression method (deflated at level 1, or stored), as is every part made
// in memory.
//
// Input is untrusted. Every record of the central directory is checked
// before any entry is read: its compression method (stored or deflated
// only), its announced sizes (inflated and compressed) against the caps,
// its name against the names before it, and the package must hold
// "[Content_Types].xml". Then each entry's compressed bytes are read into a
// buffer that grows as they arrive (never ahead to an announced size) and
// inflated once, counting the bytes and computing their CRC without keeping
// them: the caps are checked again as data is inflated, and
// an entry whose inflated bytes differ from its header (size or CRC) makes
// the load fail. Part names are only ever used as names inside the package,
// never as file-system paths. Decrypted packages and parts being parsed or
// serialised stay in memory. Nothing here throws.
//
// An entry makes its document and text from const members too; an entry is
// not for use from two threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/OrvXml.h"
#include "framework/XmlDom.h"

namespace Tabulo {

// The central-directory record of a zip entry as the loader read it. All
// zero, with compression method 8, for a part made in memory. Only the
// compression method is used afterwards: 0 writes the part stored, any
// other value deflated.
struct ZipEntryInfo {
  uint32_t version = 0;             // version made by
  uint32_t versionNeeded = 0;
  uint32_t flag = 0;                // general purpose bit flags
  uint32_t compressionMethod = 8;
  uint32_t dosDate = 0;             // date in the high 16 bits, time in the low
  uint32_t crc = 0;
  uint64_t compressedSize = 0;
  uint64_t uncompressedSize = 0;
  uint32_t sizeFilename = 0;
  uint32_t sizeFileExtra = 0;
  uint32_t sizeFileComment = 0;
  uint32_t diskNumStart = 0;
  uint32_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  // The same date broken down.
  uint32_t seconds = 0;
  uint32_t minutes = 0;
  uint32_t hours = 0;
  uint32_t day = 0;
  uint32_t month = 0;               // 0-11
  uint32_t year = 0;
};

// What the last load or save of a container came to.
enum class XlsxZipResult : int32_t {
  Ok = 0,
  CannotOpenFile,      // the input file cannot be opened for reading
  NotZipArchive,       // the input is not a zip archive (truncated, damaged, or encrypted without a password)
  NotPackage,          // the zip archive holds no "[Content_Types].xml"
  DecryptFailed,       // wrong password, unsupported or damaged encryption
  EntryUnreadable,     // an entry's record cannot be read, it announces more compressed bytes than the
                       // archive holds, its compression method is neither stored nor deflated, or its
                       // bytes cannot be inflated or fail their size or CRC
  DuplicatePart,       // two entries carry the same part name (compared ignoring ASCII case)
  EntryTooLarge,       // an entry announces more bytes than the per-entry cap
  EntryTooCompressed,  // an entry announces, or inflates to, more bytes per compressed byte than the
                       // ratio cap (held against the compressed bytes its content is inflated from)
  PackageTooLarge,     // the entries together announce more bytes than the total cap
  OutOfMemory,
  CannotCreateFile,    // the output file cannot be created
  EntryWriteFailed,    // writing one entry into the output failed
  CloseFailed,         // finishing the output archive failed
  RenameFailed,        // the finished output could not replace the target
};

// A short English description of a result, for messages.
std::string_view XlsxZipResultText(XlsxZipResult result);

// Caps on the sizes that entries of a loaded package may announce, and that
// their inflated bytes may reach.
struct ZipSizeLimits {
  uint64_t maxEntryBytes = uint64_t(1) << 30;  // 1 GiB per entry
  uint64_t maxTotalBytes = uint64_t(4) << 30;  // 4 GiB in all
  // Inflated bytes per compressed byte of one entry. Parts of real packages
  // deflate 10-100:1; deflate cannot pass about 1030:1, and only long runs
  // of one byte, such as zip bombs are made of, come near that.
  uint64_t maxCompressionRatio = 1000;
};

class CXlsxZip;

// One part of the package, owned by the container.
class CXmlsEntry {
 public:
  CXmlsEntry();
  virtual ~CXmlsEntry();
  CXmlsEntry(const CXmlsEntry&) = delete;
  CXmlsEntry& operator=(const CXmlsEntry&) = delete;

  // The part's full name inside the package, without a leading "/".
  const std::string& GetName() const { return m_strName; }
  // The name after its last "/" (the whole name when there is none).
  const std::string& GetFileName() const { return m_strFileName; }

  // The write context: document, root element, namespace URI of the root,
  // strict flag (0 when the entry is made; the workbook model sets it). All
  // empty for a part held as bytes. Makes the document when it was not made
  // yet.
  DOMPARAM_t& GetDomParam();
  const DOMPARAM_t& GetDomParam() const;
  // The part's document, parsed on the first request; null for a part held
  // as bytes (and while memory for parsing it runs out).
  CXmlDocument* GetDocument() const;
  // True once the document was made or the part was found not to parse:
  // asks nothing of the part.
  bool IsDocumentMade() const { return m_bMade; }

  const ZipEntryInfo& GetZipInfo() const { return m_zipInfo; }

  // The raw content of a part held as bytes; empty for a parsed XML part.
  // The bytes stay valid and unchanged as long as the entry exists.
  const std::string& GetBytes() const;
  size_t GetSize() const;

  // True for a part whose name says XML but whose bytes did not parse: it
  // has no document and is written back byte for byte.
  bool IsUnparsedXml() const;

  // The streaming reader: holds the text of a worksheet or the shared
  // strings part when the container keeps one (option bit 0), made together
  // with the document on the first request.
  COrvXml& GetXmlReader();
  const COrvXml& GetXmlReader() const;

  // Directory for the part's temporary files (empty: the process's private
  // temporary directory).
  const std::string& GetTempDirectory() const { return m_strTempDirectory; }

  // The path of the direct-text file that the text writer of large parts
  // made for this part, when there is one: with option bit 1 the container
  // writes the part from that file instead of its document. None while the
  // streaming reader holds no such file.
  std::optional<std::string> GetDirectTextFile() const;

 private:
  friend class CXlsxZip;

  // The bytes of a loaded part as the archive held them, checked at load.
  struct StoredBytes {
    std::string raw;             // compressed bytes (the content itself when stored)
    uint32_t method = 0;         // 0 stored, 8 deflated
    uint32_t flag = 0;           // general purpose bit flags of the entry
    uint32_t crc = 0;            // CRC-32 of the content
    uint64_t size = 0;           // bytes of the content
    bool copyRaw = true;         // the raw bytes can be copied into a new archive as they are
  };
  // Where the document leaves out the content the streamed readers read.
  struct LeftOut {
    std::string placeholder;     // the comment standing in its place, as serialised
    size_t start = 0;            // the content's place in the part's bytes
    size_t length = 0;
  };

  void SetName(std::string name);
  // Makes the document (and with it the text for the streamed readers)
  // from the stored bytes, once; a failure for want of memory leaves
  // nothing made, so that a later request tries again.
  void Make() const;
  bool MakeFromBytes(std::string& bytes) const;
  // The part's content inflated from the stored bytes; false when memory
  // runs out.
  bool InflateStored(std::string& out) const;
  // True when a document was made from the stored bytes and is still what
  // was parsed: the same tree, nothing written into it since.
  bool IsDocumentUnchanged() const;

  std::string m_strName;
  std::string m_strFileName;
  ZipEntryInfo m_zipInfo;
  std::string m_strTempDirectory;
  std::unique_ptr<StoredBytes> m_pStored;  // null for a part made in memory
  bool m_bXmlName = false;                 // the name says XML: a document is made on request
  bool m_bKeepText = false;                // the text is made for the streamed readers
  // Made on request.
  mutable bool m_bMade = false;
  mutable std::unique_ptr<CXmlDocument> m_pDocument;
  mutable DOMPARAM_t m_domParam;
  mutable std::string m_bytes;
  mutable bool m_bBytesMade = false;
  mutable bool m_bUnparsedXml = false;
  mutable COrvXml m_xmlReader;
  mutable std::unique_ptr<LeftOut> m_pLeftOut;
  // The digest of the document as parsed from the stored bytes, and where
  // the parser left its texts.
  mutable uint64_t m_nFingerprint = 0;
  mutable uintptr_t m_nTextsFrom = 0;
  mutable uintptr_t m_nTextsTo = 0;
};

class CXlsxZip {
 public:
  // Option bits.
  // Bit 0, as a package is loaded: the parts loaded keep the text of
  // worksheets and shared strings for the streamed readers (made with the
  // document, on the first request).
  static constexpr uint32_t kOptionKeepText = 1;
  static constexpr uint32_t kOptionWriteDirectText = 2; // at save, write parts from their direct-text files

  CXlsxZip();
  virtual ~CXlsxZip();
  CXlsxZip(const CXlsxZip&) = delete;
  CXlsxZip& operator=(const CXlsxZip&) = delete;

  uint32_t GetOptions() const { return m_nOptions; }
  void SetOptions(uint32_t options) { m_nOptions = options; }
  const std::string& GetTempDirectory() const { return m_strTempDirectory; }
  void SetTempDirectory(std::string directory) { m_strTempDirectory = std::move(directory); }
  const ZipSizeLimits& GetSizeLimits() const { return m_limits; }
  void SetSizeLimits(const ZipSizeLimits& limits) { m_limits = limits; }

  // Deletes every entry and empties the list.
  void RemoveAllParts();

  // A new package of eight parts from the built-in templates of the version
  // (-2013 strict, 2010, 2013; every other value 2007). Always 1.
  int32_t CreateXmlx(int32_t version);

  // Loads the package at the path. With a non-empty password and a file
  // that begins like a compound file, the package is decrypted into memory
  // first; otherwise the password is ignored. 1 on success; 0 on any
  // failure, with the container empty and LastResult() telling why.
  int32_t LoadXmlx(const std::string& path, std::string_view password = {});
  // The same for a package (or compound file) held in memory.
  int32_t LoadXmlxBytes(std::string_view package, std::string_view password = {});

  // Writes every part, in list order (see the top of this file for what each
  // is written from), into a new zip archive that replaces
  // the file at the path only when it is complete: the archive is written
  // beside the target and renamed over it. 1 on success; 0 when anything
  // failed (the target is then unchanged and no file is left behind). The
  // container is not changed and can be saved again.
  int32_t SaveXmlx(const std::string& path);

  XlsxZipResult LastResult() const { return m_lastResult; }
  // The part name the last failure concerns (empty when none).
  const std::string& LastResultPart() const { return m_strLastResultPart; }

  // The first entry whose name equals directory + name exactly
  // (case-sensitive); null when there is none.
  CXmlsEntry* GetPart(std::string_view name) const;
  CXmlsEntry* GetPart(std::string_view directory, std::string_view name) const;

  // 1 + the largest number that follows the prefix (compared ignoring ASCII
  // case) in any part name; 1 when no name has the prefix.
  int32_t GetNextPartNo(std::string_view prefix) const;

  // 1 and the entry deleted when it is in the list; 0 and nothing changed
  // otherwise.
  int32_t DeletePart(const CXmlsEntry* entry);

  // A new XML part appended, parsed from the text; the namespace argument is
  // not kept (the entry's namespace is that of the parsed root). Null, and
  // nothing added, when the text does not parse or the name is not usable.
  CXmlsEntry* CreateXmlPart(std::string_view name, std::optional<std::string_view> namespaceUri,
                            std::string_view xml);
  // A new part appended holding a copy of the source: its bytes, or a
  // document of its own parsed from the source part's whole text (its
  // original bytes while its document is unchanged, else the document's
  // text). Null, and nothing added, on failure.
  CXmlsEntry* CopyPart(std::string_view name, const CXmlsEntry* source);
  // A new part appended holding a copy of the bytes. Null, and nothing
  // added, when the name is not usable.
  CXmlsEntry* CreateBinaryPart(std::string_view name, std::string_view bytes);

  // The parts in package order.
  size_t GetPartCount() const { return m_parts.size(); }
  CXmlsEntry* GetPartAt(size_t index) const {
    return index < m_parts.size() ? m_parts[index].get() : nullptr;
  }

 private:
  int32_t LoadArchive(void* archive, uint64_t archiveBytes);
  int32_t FailLoad(XlsxZipResult result, std::string part = {});
  std::unique_ptr<CXmlsEntry> MakeEntry(std::string_view name) const;
  CXmlsEntry* Append(std::unique_ptr<CXmlsEntry> entry);
  bool WriteArchive(const std::string& path);
  // Writes one part into the open archive; false when that failed.
  bool WriteEntry(void* archive, const CXmlsEntry& entry) const;

  std::vector<std::unique_ptr<CXmlsEntry>> m_parts;
  uint32_t m_nOptions = 0;
  std::string m_strTempDirectory;
  ZipSizeLimits m_limits;
  XlsxZipResult m_lastResult = XlsxZipResult::Ok;
  std::string m_strLastResultPart;
};

}  // namespace Tabulo
