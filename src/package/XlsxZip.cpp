#include "package/XlsxZip.h"

#include "framework/TempFile.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <unordered_set>

#include "framework/TextUtil.h"
#include "framework/XmlDomPugi.h"
#include "package/CompoundFile.h"
#include "package/DocumentCrypt.h"
#include "package/PartTemplates.h"
#include "package/ZipMemIO.h"

namespace Tabulo {

namespace {

// General purpose flag bit 11: the entry name is UTF-8.
constexpr uLong kFlagUtf8Name = 0x800;
// General purpose flag bit 0: the entry is encrypted with the zip cipher.
constexpr uLong kFlagEncrypted = 0x1;
// Longest name a zip header can carry.
constexpr size_t kMaxEntryName = 0xFFFF;
// Bytes handed to minizip per write call (its lengths are unsigned).
constexpr size_t kIoChunk = size_t(1) << 26;
// Bytes read per call, and inflated per step; the caps are checked after
// each.
constexpr size_t kReadChunk = size_t(1) << 20;
// Bytes handed to zlib per inflate call (its lengths are unsigned).
constexpr size_t kInflateInput = size_t(1) << 30;
// The most that is reserved for an entry before its bytes arrive.
constexpr size_t kFirstReserve = size_t(1) << 20;
// A full buffer grows to this many times the bytes it holds (a few copies
// for a large part, and never far beyond the bytes that came).
constexpr size_t kGrowthFactor = 4;
// Compression methods of the entries a package may hold.
constexpr uLong kMethodStored = 0;
constexpr uLong kMethodDeflated = Z_DEFLATED;
// The name of the content types stream, which every package holds at its
// root.
constexpr std::string_view kContentTypesName = "[Content_Types].xml";
// Bytes copied per step from a direct-text file.
constexpr size_t kFileChunk = 16384;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

// A name of at least 5 bytes ending in ".xml" or ".rels" (case-sensitive) is
// an XML part; every other entry is held as bytes.
bool IsXmlPartName(std::string_view name) {
  return name.size() >= 5 && (EndsWith(name, ".xml") || EndsWith(name, ".rels"));
}

// The parts whose text the streaming reader builds its trees from.
bool KeepsTextCopy(std::string_view fileName) {
  return fileName == "sharedStrings.xml" || (StartsWith(fileName, "sheet") && EndsWith(fileName, ".xml"));
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// A name that a zip header can carry and the package can refer to.
bool IsUsablePartName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxEntryName && name.find('\0') == std::string_view::npos;
}

// Closes an open unzip handle on every path.
struct UnzipCloser {
  unzFile file;
  ~UnzipCloser() {
    if (file != nullptr) unzClose(file);
  }
};

// The part name as names are compared: ASCII letters folded to lower case.
std::string FoldedPartName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

// True when the inflated bytes exceed the ratio cap: more than ratio bytes
// per compressed byte (computed without overflow).
bool ExceedsRatio(uint64_t inflated, uint64_t compressed, uint64_t ratio) {
  if (inflated == 0) return false;
  if (ratio == 0) return true;
  return (inflated - 1) / ratio >= compressed;
}

// The caps that one announced entry breaks, checked before it is read; a
// compressed size beyond the bytes of the whole archive cannot be read.
// total is the sum of the inflated sizes announced before it and grows by
// its own; kept likewise sums the compressed sizes, which are what the
// container keeps of the entry.
XlsxZipResult CheckAnnouncedSizes(const unz_file_info64& info, const ZipSizeLimits& limits, uint64_t archiveBytes,
                                  uint64_t& total, uint64_t& kept) {
  const uint64_t size = info.uncompressed_size;
  const uint64_t compressed = info.compressed_size;
  if (compressed > archiveBytes) return XlsxZipResult::EntryUnreadable;
  if (size > limits.maxEntryBytes || size > SIZE_MAX) return XlsxZipResult::EntryTooLarge;
  if (ExceedsRatio(size, compressed, limits.maxCompressionRatio)) return XlsxZipResult::EntryTooCompressed;
  if (size > limits.maxTotalBytes || total > limits.maxTotalBytes - size) return XlsxZipResult::PackageTooLarge;
  if (compressed > limits.maxEntryBytes || compressed > SIZE_MAX) return XlsxZipResult::EntryTooLarge;
  if (compressed > limits.maxTotalBytes || kept > limits.maxTotalBytes - compressed)
    return XlsxZipResult::PackageTooLarge;
  total += size;
  kept += compressed;
  return XlsxZipResult::Ok;
}

// Moves the bytes into a buffer of exactly the capacity (a reserve of the
// same string could round it up to twice its former capacity).
void GrowBuffer(std::string& buffer, size_t capacity) {
  if (capacity <= buffer.capacity()) return;
  std::string grown;
  grown.reserve(capacity);
  grown.append(buffer);
  buffer.swap(grown);
}

// The open entry of an archive, read raw (its compressed bytes as they
// are), closed on every path.
class CurrentEntry {
 public:
  explicit CurrentEntry(unzFile archive) : m_archive(archive) {}
  ~CurrentEntry() {
    if (m_open) unzCloseCurrentFile(m_archive);
  }
  CurrentEntry(const CurrentEntry&) = delete;
  CurrentEntry& operator=(const CurrentEntry&) = delete;
  bool OpenRaw() {
    int method = 0, level = 0;
    return m_open = unzOpenCurrentFile2(m_archive, &method, &level, 1) == UNZ_OK;
  }
  bool Close() {
    m_open = false;
    return unzCloseCurrentFile(m_archive) == UNZ_OK;
  }

 private:
  unzFile m_archive;
  bool m_open = false;
};

// Reads the compressed bytes of the current entry: exactly the announced
// compressed size. The buffer grows as bytes arrive (the announced size,
// already held against the caps, only bounds its growth, and is its
// capacity at the end).
XlsxZipResult ReadRawEntry(unzFile archive, const unz_file_info64& info, std::string& buffer) {
  CurrentEntry entry(archive);
  if (!entry.OpenRaw()) return XlsxZipResult::EntryUnreadable;
  // The caller has checked that the announced size fits in memory.
  const size_t size = static_cast<size_t>(info.compressed_size);
  buffer = std::string();
  GrowBuffer(buffer, std::min(size, kFirstReserve));
  while (buffer.size() < size) {
    const size_t done = buffer.size();
    if (done == buffer.capacity()) GrowBuffer(buffer, std::min(size, std::max(kGrowthFactor * done, kFirstReserve)));
    const size_t want = std::min({buffer.capacity() - done, size - done, kReadChunk});
    buffer.resize(done + want);
    const int got = unzReadCurrentFile(archive, buffer.data() + done, static_cast<unsigned>(want));
    if (got <= 0) return XlsxZipResult::EntryUnreadable;
    buffer.resize(done + static_cast<size_t>(got));
  }
  return entry.Close() ? XlsxZipResult::Ok : XlsxZipResult::EntryUnreadable;
}

// Ends an inflate stream on every path.
struct InflateEnder {
  z_stream* stream;
  ~InflateEnder() { inflateEnd(stream); }
};

// Hands the content held by an entry's compressed bytes to sink in pieces:
// the bytes themselves for a stored entry, else what inflating them gives.
// As minizip reads an entry, the content is the first `size` bytes, which
// must all come and carry the CRC; clean tells whether the bytes hold
// exactly that (a stored entry of that size, a deflate stream that ends
// with its last byte and its content). sink(data, count, consumed) answers
// Ok to go on, or the result that ends the walk; consumed is the number of
// compressed bytes the content handed so far was made from (what the
// inflater took in, not what the headers announce). Without checkCrc the CRC is not
// computed: for bytes that were checked at load and kept unchanged.
template <class Sink>
XlsxZipResult UnpackStored(std::string_view raw, uint32_t method, uint64_t size, uint32_t crc, bool checkCrc,
                           bool& clean, Sink&& sink) {
  uLong sum = crc32(0, nullptr, 0);
  clean = false;
  if (method == kMethodStored) {
    if (raw.size() < size) return XlsxZipResult::EntryUnreadable;
    const std::string_view content = raw.substr(0, static_cast<size_t>(size));
    for (size_t done = 0; done < content.size();) {
      const size_t n = std::min(content.size() - done, kReadChunk);
      if (checkCrc) sum = crc32_z(sum, reinterpret_cast<const Bytef*>(content.data() + done), n);
      const XlsxZipResult step = sink(content.data() + done, n, uint64_t(done + n));
      if (step != XlsxZipResult::Ok) return step;
      done += n;
    }
    if (checkCrc && sum != crc) return XlsxZipResult::EntryUnreadable;
    clean = raw.size() == size;
    return XlsxZipResult::Ok;
  }
  z_stream z{};
  const int init = inflateInit2(&z, -MAX_WBITS);
  if (init != Z_OK) return init == Z_MEM_ERROR ? XlsxZipResult::OutOfMemory : XlsxZipResult::EntryUnreadable;
  InflateEnder ender{&z};
  std::string out(std::min<uint64_t>(kReadChunk, std::max<uint64_t>(size, 1)), '\0');
  size_t fed = 0;
  uint64_t produced = 0;
  bool ended = false;
  while (!ended) {
    if (z.avail_in == 0 && fed < raw.size()) {
      const size_t n = std::min(raw.size() - fed, kInflateInput);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data() + fed));
      z.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_MEM_ERROR) return XlsxZipResult::OutOfMemory;
    const size_t got = out.size() - z.avail_out;
    // What came past the announced size is not the entry's (minizip stops
    // there too).
    const size_t take = static_cast<size_t>(std::min<uint64_t>(got, size - produced));
    if (take > 0) {
      if (checkCrc) sum = crc32_z(sum, reinterpret_cast<const Bytef*>(out.data()), take);
      produced += take;
      const XlsxZipResult step = sink(out.data(), take, uint64_t(fed - z.avail_in));
      if (step != XlsxZipResult::Ok) return step;
    }
    if (take < got) break;
    if (rc == Z_STREAM_END) {
      ended = true;
    } else if (rc != Z_OK || (got == 0 && z.avail_in == 0 && fed == raw.size())) {
      // Damaged, or the bytes ran out: the entry ends here.
      break;
    }
  }
  if (produced != size || (checkCrc && sum != crc)) return XlsxZipResult::EntryUnreadable;
  clean = ended && z.avail_in == 0 && fed == raw.size();
  return XlsxZipResult::Ok;
}

// Starts one entry: deflate at level 1 unless the method is 0 (stored), no
// extra fields, no comment, version made by 0, UTF-8 flag for a non-ASCII
// name.
bool OpenEntry(zipFile archive, uint32_t method, const std::string& name, const zip_fileinfo& info,
               uint64_t size) {
  if (!IsUsablePartName(name)) return false;
  const bool deflate = method != 0;
  const uLong flagBase = IsAscii(name) ? 0 : kFlagUtf8Name;
  const int zip64 = size >= 0xFFFFFFFFull ? 1 : 0;
  return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 deflate ? Z_DEFLATED : 0, deflate ? 1 : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                 Z_DEFAULT_STRATEGY, nullptr, 0, 0, flagBase, zip64) == ZIP_OK;
}

// Writes bytes into the open entry in pieces minizip's lengths can carry.
bool WriteInEntry(zipFile archive, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const size_t n = std::min(bytes.size() - done, kIoChunk);
    if (zipWriteInFileInZip(archive, bytes.data() + done, static_cast<unsigned>(n)) != ZIP_OK) return false;
    done += n;
  }
  return true;
}

// The deflate level whose header flags (bits 1 and 2) the entry carries:
// minizip sets the flags from the level it is given.
int LevelOfFlags(uint32_t flag) {
  switch (flag & 6) {
    case 2: return 9;  // maximum
    case 4: return 2;  // fast
    case 6: return 1;  // super fast
    default: return Z_DEFAULT_COMPRESSION;
  }
}

// One entry holding compressed bytes copied as they are, with the content's
// size and CRC, dated like every written entry; the compression flags of
// the original entry are kept.
bool ZipRaw(zipFile archive, const std::string& name, std::string_view raw, uint32_t method, uint32_t flag,
            uint64_t size, uint32_t crc) {
  if (!IsUsablePartName(name)) return false;
  zip_fileinfo info{};
  const bool deflate = method != 0;
  const uLong flagBase = IsAscii(name) ? 0 : kFlagUtf8Name;
  const int zip64 = size >= 0xFFFFFFFFull || raw.size() >= 0xFFFFFFFFull ? 1 : 0;
  if (zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              deflate ? Z_DEFLATED : 0, deflate ? LevelOfFlags(flag) : 0, 1, -MAX_WBITS,
                              DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flagBase, zip64) != ZIP_OK)
    return false;
  const bool ok = WriteInEntry(archive, raw);
  const int closed = zipCloseFileInZipRaw64(archive, size, crc);
  return ok && closed == ZIP_OK;
}

// One entry holding the bytes, dated 1980-01-00 00:00 (DOS date 0x0020,
// time 0), the date minizip makes of a zeroed record.
bool ZipFromMemory(zipFile archive, uint32_t method, const std::string& name, std::string_view bytes) {
  zip_fileinfo info{};
  if (!OpenEntry(archive, method, name, info, bytes.size())) return false;
  const bool ok = WriteInEntry(archive, bytes);
  const int closed = zipCloseFileInZip(archive);
  return ok && closed == ZIP_OK;
}

// One entry holding a file's bytes, dated with the file's last-write time in
// local time.
bool ZipFromFile(zipFile archive, uint32_t method, const std::string& name, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return false;
  struct stat st {};
  zip_fileinfo info{};
  struct tm local {};
  if (fstat(fileno(file), &st) == 0 && localtime_r(&st.st_mtime, &local) != nullptr) {
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  }
  const uint64_t size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  if (!OpenEntry(archive, method, name, info, size)) {
    std::fclose(file);
    return false;
  }
  bool ok = true;
  char chunk[kFileChunk];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n == 0) break;
    if (zipWriteInFileInZip(archive, chunk, static_cast<unsigned>(n)) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  if (std::ferror(file)) ok = false;
  std::fclose(file);
  int closed = zipCloseFileInZip(archive);
  return ok && closed == ZIP_OK;
}

// The folder of a path ("." for a bare file name) and its last component.
void SplitPath(const std::string& path, std::string& folder, std::string& base) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    base = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// Makes a new empty file beside the target, named after it with a random
// suffix, created exclusively so that nothing existing is overwritten. The
// mode is the target's when it exists, else the usual 0666 less the umask.
bool CreateSiblingFile(const std::string& target, std::string& created) {
  std::string folder, base;
  SplitPath(target, folder, base);
  if (base.empty()) return false;
  if (base.size() > 200) base.resize(200);
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string candidate = folder + "/." + base + ".tmp" + HexText(random(), 8);
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
    created = std::move(candidate);
    return true;
  }
  return false;
}

// Flushes a finished file to the disk before it replaces the target.
bool SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Reads the central-directory record of the current entry and its whole
// name (whatever its length: the header field is 16 bits).
bool ReadCurrentRecord(unzFile archive, unz_file_info64& info, std::string& name) {
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  name.assign(static_cast<size_t>(info.size_filename), '\0');
  return name.empty() || unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()),
                                                  nullptr, 0, nullptr, 0) == UNZ_OK;
}

void CopyZipInfo(const unz_file_info64& info, ZipEntryInfo& z) {
  z.version = static_cast<uint32_t>(info.version);
  z.versionNeeded = static_cast<uint32_t>(info.version_needed);
  z.flag = static_cast<uint32_t>(info.flag);
  z.compressionMethod = static_cast<uint32_t>(info.compression_method);
  z.dosDate = static_cast<uint32_t>(info.dosDate);
  z.crc = static_cast<uint32_t>(info.crc);
  z.compressedSize = info.compressed_size;
  z.uncompressedSize = info.uncompressed_size;
  z.sizeFilename = static_cast<uint32_t>(info.size_filename);
  z.sizeFileExtra = static_cast<uint32_t>(info.size_file_extra);
  z.sizeFileComment = static_cast<uint32_t>(info.size_file_comment);
  z.diskNumStart = static_cast<uint32_t>(info.disk_num_start);
  z.internalAttributes = static_cast<uint32_t>(info.internal_fa);
  z.externalAttributes = static_cast<uint32_t>(info.external_fa);
  z.seconds = info.tmu_date.tm_sec;
  z.minutes = info.tmu_date.tm_min;
  z.hours = info.tmu_date.tm_hour;
  z.day = info.tmu_date.tm_mday;
  z.month = info.tmu_date.tm_mon;
  z.year = info.tmu_date.tm_year;
}

// True when no byte is a malformed UTF-8 sequence: then the streaming
// reader keeps a part's text as it is, byte for byte (it replaces malformed
// sequences by U+FFFD, by the same decoding).
bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    while (pos + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, text.data() + pos, 8);
      if (word & 0x8080808080808080ULL) break;
      pos += 8;
    }
    if (pos >= n) break;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t at = pos;
    if (DecodeUtf8(text, pos) == 0xFFFD && text.compare(at, 3, "\xEF\xBF\xBD") != 0) return false;
  }
  return true;
}

// A 64-bit digest of a document's tree: every node's type, name and value,
// every attribute's name and value, in document order with the nesting.
// Each step is a bijection of the state for a given input word, so two
// trees that differ in one word of the same walk never agree. It also
// takes the lowest and highest address of the texts: the parser leaves
// every name and value inside the document's copy of the bytes it parsed,
// while a node, attribute or text made afterwards gets its texts from
// elsewhere.
class TreeDigest {
 public:
  uint64_t Value() const { return m_state; }
  uintptr_t Lowest() const { return m_lowest; }
  uintptr_t Highest() const { return m_highest; }
  void Word(uint64_t word) {
    m_state ^= word;
    m_state *= 0x9E3779B97F4A7C15ull;
    m_state ^= m_state >> 29;
  }
  void Text(const char* text) {
    const size_t n = std::strlen(text);
    Word(n);
    if (n == 0) return;  // possibly the shared empty text
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    m_lowest = std::min(m_lowest, at);
    m_highest = std::max(m_highest, at);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, text + i, 8);
      Word(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, text + i, n - i);
    Word(tail);
  }

 private:
  uint64_t m_state = 0x243F6A8885A308D3ull;
  uintptr_t m_lowest = UINTPTR_MAX;
  uintptr_t m_highest = 0;
};

TreeDigest DocumentDigest(CXmlDocument& document) {
  TreeDigest digest;
  const pugi::xml_node top = PugiDocument(document);
  for (pugi::xml_node node = top.first_child(); node;) {
    digest.Word(static_cast<uint64_t>(node.type()));
    digest.Text(node.name());
    digest.Text(node.value());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      digest.Word(1);
      digest.Text(a.name());
      digest.Text(a.value());
    }
    digest.Word(2);
    if (pugi::xml_node child = node.first_child()) {
      digest.Word(3);
      node = child;
      continue;
    }
    while (!node.next_sibling()) {
      node = node.parent();
      digest.Word(4);
      if (node == top) return digest;
    }
    node = node.next_sibling();
  }
  return digest;
}

std::string_view LocalNameOf(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// True for a tag written as the XML grammar has it: "<", a name, then
// attributes, each after white space, a name, "=" (white space around it
// allowed) and a value in matching quotes that holds no "<", then optional
// white space and ">" or "/>"; an end tag "</", a name, optional white
// space, ">". The document parser refuses no tag of this form.
bool IsWellFormedTag(std::string_view tag, bool endTag) {
  const size_t n = tag.size();
  size_t i = endTag ? 2 : 1;
  if (n < i + 2 || tag[0] != '<' || (endTag && tag[1] != '/') || !IsNameStart(tag[i])) return false;
  while (i < n && IsNameChar(tag[i])) ++i;
  if (endTag) {
    while (i < n && IsXmlSpace(tag[i])) ++i;
    return i == n - 1 && tag[i] == '>';
  }
  for (;;) {
    const size_t spaces = i;
    while (i < n && IsXmlSpace(tag[i])) ++i;
    if (i >= n) return false;
    if (tag[i] == '>') return i == n - 1;
    if (tag[i] == '/') return i == n - 2 && tag[n - 1] == '>';
    if (i == spaces || !IsNameStart(tag[i])) return false;
    while (i < n && IsNameChar(tag[i])) ++i;
    while (i < n && IsXmlSpace(tag[i])) ++i;
    if (i >= n || tag[i] != '=') return false;
    ++i;
    while (i < n && IsXmlSpace(tag[i])) ++i;
    if (i >= n || (tag[i] != '"' && tag[i] != '\'')) return false;
    const char quote = tag[i++];
    while (i < n && tag[i] != quote && tag[i] != '<') ++i;
    if (i >= n || tag[i] != quote) return false;
    ++i;
  }
}

// True when the XML declaration the reader kept names no encoding, or
// UTF-8.
bool DeclaresUtf8(std::string_view declaration) {
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  size_t i = at + 8;
  while (i < declaration.size() && (IsXmlSpace(declaration[i]) || declaration[i] == '=')) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return false;
  const size_t end = declaration.find(declaration[i], i + 1);
  if (end == std::string_view::npos) return false;
  return EqualsIgnoreAsciiCase(declaration.substr(i + 1, end - i - 1), "UTF-8");
}

// Where a part's text holds the content that its streamed reader reads: in
// a worksheet ("worksheet" root), the rows of the first "sheetData" tag
// when it is a child of the root, as the sheet data's streamed reader finds
// it; in the shared strings part ("sst" root), everything inside the root.
// Found only when the tokenizer of the streamed readers reads that content
// through to the end tag of its element, every end tag matching its start
// tag, every tag well formed (IsWellFormedTag), and no comment, CDATA
// section or processing instruction among it (a part holding any is
// parsed whole): then the document parser would read the content too, and
// the part parses whole exactly when the rest of it does. The reader holds
// the text.
struct ContentSpan {
  size_t start = 0;
  size_t length = 0;
};
std::optional<ContentSpan> FindStreamedContent(COrvXml& reader, bool sharedStrings) {
  if (!reader.Begin() || !reader.Next(true) || !DeclaresUtf8(reader.Declaration())) return std::nullopt;
  const std::string_view text = reader.Text();
  const COrvXml::NodeRecord* node = &reader.Current();
  if (node->kind != COrvXml::kKindTag || node->tagType != COrvXml::kTagStart || node->depth != 1) return std::nullopt;
  if (LocalNameOf(node->nameText) != (sharedStrings ? "sst" : "worksheet")) return std::nullopt;
  if (!sharedStrings) {
    bool found = false;
    while (reader.Next(true)) {
      node = &reader.Current();
      if (node->kind == COrvXml::kKindTag && node->nameText == "sheetData") {
        found = true;
        break;
      }
    }
    if (!found || node->tagType != COrvXml::kTagStart || node->depth != 2) return std::nullopt;
  }
  const std::string element = node->nameText;
  const int depth = node->depth;
  const size_t start = node->start + node->length;
  size_t next = start;  // where the next node must begin: nothing is passed over
  std::vector<std::string> open;
  while (reader.Next(false)) {
    node = &reader.Current();
    if (node->start != next) return std::nullopt;
    next = node->start + node->length;
    if (node->kind == COrvXml::kKindText) {
      if ((node->flags & COrvXml::kFlagMarkup) != 0) return std::nullopt;
      continue;
    }
    if (node->kind != COrvXml::kKindTag) return std::nullopt;
    const bool endTag = node->tagType == COrvXml::kTagEnd;
    if (!IsWellFormedTag(text.substr(node->start, node->length), endTag)) return std::nullopt;
    if (node->tagType == COrvXml::kTagStart) {
      open.push_back(node->nameText);
      continue;
    }
    if (!endTag) continue;
    const std::string_view name = std::string_view(node->nameText).substr(1);
    if (open.empty()) {
      if (node->depth != depth || name != element) return std::nullopt;
      return ContentSpan{start, node->start - start};
    }
    if (name != open.back()) return std::nullopt;
    open.pop_back();
  }
  return std::nullopt;
}

// The comment that stands for left-out content: a text no part carries by
// chance (the caller checks that the rest of the part does not hold it).
std::string PlaceholderComment() {
  static thread_local std::mt19937_64 random = [] {
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      seed ^= (static_cast<uint64_t>(device()) << 32) | device();
    } catch (...) {
      // The clock alone seeds it.
    }
    return std::mt19937_64(seed);
  }();
  return "<!--tabulo-streamed-content-" + HexText(random(), 16) + "-->";
}

}  // namespace

std::string_view XlsxZipResultText(XlsxZipResult result) {
  switch (result) {
    case XlsxZipResult::Ok: return "ok";
    case XlsxZipResult::CannotOpenFile: return "the file cannot be opened";
    case XlsxZipResult::NotZipArchive: return "not a zip package (damaged, truncated, or encrypted without a password)";
    case XlsxZipResult::NotPackage: return "not a package (the zip archive holds no [Content_Types].xml)";
    case XlsxZipResult::DecryptFailed: return "the package cannot be decrypted (wrong password or unsupported encryption)";
    case XlsxZipResult::EntryUnreadable:
      return "a part of the package cannot be read (damaged data, CRC error or unsupported compression method)";
    case XlsxZipResult::DuplicatePart: return "two entries of the package carry the same part name";
    case XlsxZipResult::EntryTooLarge: return "a part of the package is larger than allowed";
    case XlsxZipResult::EntryTooCompressed: return "a part of the package is compressed more than allowed (zip bomb)";
    case XlsxZipResult::PackageTooLarge: return "the package is larger than allowed";
    case XlsxZipResult::OutOfMemory: return "out of memory";
    case XlsxZipResult::CannotCreateFile: return "the output file cannot be created";
    case XlsxZipResult::EntryWriteFailed: return "a part cannot be written";
    case XlsxZipResult::CloseFailed: return "the output file cannot be completed";
    case XlsxZipResult::RenameFailed: return "the output file cannot replace the target";
  }
  return "unknown result";
}

// --- CXmlsEntry ----------------------------------------------------------------

CXmlsEntry::CXmlsEntry() = default;

CXmlsEntry::~CXmlsEntry() {
  // The write context observes the document: forget it first.
  m_domParam = DOMPARAM_t();
  m_pDocument.reset();
}

void CXmlsEntry::SetName(std::string name) {
  m_strName = std::move(name);
  size_t slash = m_strName.rfind('/');
  m_strFileName = slash == std::string::npos ? m_strName : m_strName.substr(slash + 1);
}

std::optional<std::string> CXmlsEntry::GetDirectTextFile() const {
  // The text writer of large parts leaves the part's new text in a temporary
  // file owned by the streaming reader; the save takes the part from there.
  const CXlsTemporaryFile* file = m_xmlReader.GetTemporaryFile();
  if (file == nullptr || file->GetPath().empty() || file->IsOpen()) return std::nullopt;
  return file->GetPath();
}

CXmlDocument* CXmlsEntry::GetDocument() const {
  Make();
  return m_pDocument.get();
}

DOMPARAM_t& CXmlsEntry::GetDomParam() {
  Make();
  return m_domParam;
}

const DOMPARAM_t& CXmlsEntry::GetDomParam() const {
  Make();
  return m_domParam;
}

COrvXml& CXmlsEntry::GetXmlReader() {
  if (m_bKeepText) Make();
  return m_xmlReader;
}

const COrvXml& CXmlsEntry::GetXmlReader() const {
  if (m_bKeepText) Make();
  return m_xmlReader;
}

bool CXmlsEntry::IsUnparsedXml() const {
  Make();
  return m_bUnparsedXml;
}

size_t CXmlsEntry::GetSize() const {
  Make();
  if (m_pDocument) return 0;
  if (m_pStored) return static_cast<size_t>(m_pStored->size);
  return m_bytes.size();
}

const std::string& CXmlsEntry::GetBytes() const {
  Make();
  if (m_pDocument || !m_pStored) return m_bytes;
  // A stored entry holds its content as it is.
  const StoredBytes& stored = *m_pStored;
  if (stored.method == kMethodStored && stored.raw.size() == stored.size) return stored.raw;
  if (!m_bBytesMade) {
    std::string bytes;
    if (InflateStored(bytes)) {
      m_bytes = std::move(bytes);
      m_bBytesMade = true;
    }
  }
  return m_bytes;
}

bool CXmlsEntry::InflateStored(std::string& out) const {
  if (!m_pStored) return false;
  const StoredBytes& stored = *m_pStored;
  try {
    out = std::string();
    // The size was checked against the caps and against the bytes at load.
    out.reserve(static_cast<size_t>(stored.size));
    bool clean = false;
    const XlsxZipResult result = UnpackStored(stored.raw, stored.method, stored.size, stored.crc, false, clean,
                                              [&](const char* data, size_t n, uint64_t) {
                                                out.append(data, n);
                                                return XlsxZipResult::Ok;
                                              });
    if (result == XlsxZipResult::Ok) return true;
  } catch (...) {
    // Out of memory.
  }
  out = std::string();
  return false;
}

void CXmlsEntry::Make() const {
  if (m_bMade || !m_bXmlName || !m_pStored) return;
  try {
    std::string bytes;
    if (!InflateStored(bytes)) return;
    if (MakeFromBytes(bytes)) m_bMade = true;
  } catch (...) {
    // Out of memory: nothing is made.
  }
  if (!m_bMade) {
    // Nothing half made stays.
    m_domParam = DOMPARAM_t();
    m_pDocument.reset();
    m_pLeftOut.reset();
    m_xmlReader.Init();
    m_bUnparsedXml = false;
  }
}

bool CXmlsEntry::MakeFromBytes(std::string& bytes) const {
  auto document = std::make_unique<CXmlDocument>();
  std::unique_ptr<LeftOut> leftOut;
  bool parsed = false;
  if (m_bKeepText && IsValidUtf8(bytes)) {
    // The reader keeps the bytes as they are: the document is parsed from
    // its text, without the content the streamed readers read when the
    // tokenizer reads it whole.
    if (!m_xmlReader.SetText(std::move(bytes))) return false;
    const std::string_view text = m_xmlReader.Text();
    if (const std::optional<ContentSpan> span = FindStreamedContent(m_xmlReader, m_strFileName == "sharedStrings.xml")) {
      const std::string_view before = text.substr(0, span->start);
      const std::string_view after = text.substr(span->start + span->length);
      leftOut = std::make_unique<LeftOut>();
      leftOut->start = span->start;
      leftOut->length = span->length;
      // The comment must be found in the document's text at its place only.
      do {
        leftOut->placeholder = PlaceholderComment();
      } while (before.find(leftOut->placeholder) != std::string_view::npos ||
               after.find(leftOut->placeholder) != std::string_view::npos);
      std::string outline;
      outline.reserve(before.size() + leftOut->placeholder.size() + after.size());
      outline.append(before).append(leftOut->placeholder).append(after);
      parsed = document->Parse(outline) == kDomOk;
      if (!parsed) leftOut.reset();
    }
    if (!parsed) parsed = document->Parse(text) == kDomOk;
    if (!parsed) m_xmlReader.Init();
  } else {
    parsed = document->Parse(bytes) == kDomOk;
    if (parsed && m_bKeepText && !m_xmlReader.SetText(std::move(bytes))) return false;
  }
  if (!parsed) {
    // Kept as it is, so that saving loses nothing.
    m_bUnparsedXml = true;
    return true;
  }
  const TreeDigest print = DocumentDigest(*document);
  m_nFingerprint = print.Value();
  m_nTextsFrom = print.Lowest();
  m_nTextsTo = print.Highest();
  m_pDocument = std::move(document);
  m_domParam = MakeDomParam(m_pDocument.get());
  m_pLeftOut = std::move(leftOut);
  return true;
}

bool CXmlsEntry::IsDocumentUnchanged() const {
  if (!m_pDocument || !m_pStored) return false;
  // The same tree, and no text from outside the parsed bytes: nothing was
  // written into it (a writer that puts back what was there still counts).
  const TreeDigest now = DocumentDigest(*m_pDocument);
  return now.Value() == m_nFingerprint && now.Lowest() >= m_nTextsFrom && now.Highest() <= m_nTextsTo;
}

// --- CXlsxZip --------------------------------------------------------------

CXlsxZip::CXlsxZip() = default;

CXlsxZip::~CXlsxZip() { RemoveAllParts(); }

void CXlsxZip::RemoveAllParts() { m_parts.clear(); }

std::unique_ptr<CXmlsEntry> CXlsxZip::MakeEntry(std::string_view name) const {
  auto entry = std::make_unique<CXmlsEntry>();
  entry->SetName(std::string(name));
  entry->m_strTempDirectory = m_strTempDirectory;
  return entry;
}

CXmlsEntry* CXlsxZip::Append(std::unique_ptr<CXmlsEntry> entry) {
  m_parts.push_back(std::move(entry));
  return m_parts.back().get();
}

int32_t CXlsxZip::CreateXmlx(int32_t version) {
  RemoveAllParts();
  m_lastResult = XlsxZipResult::Ok;
  m_strLastResultPart.clear();
  for (const NewPackagePart& part : NewPackageParts(version)) CreateXmlPart(part.name, std::nullopt, part.xml);
  return 1;
}

int32_t CXlsxZip::FailLoad(XlsxZipResult result, std::string part) {
  RemoveAllParts();
  m_lastResult = result;
  m_strLastResultPart = std::move(part);
  return 0;
}

int32_t CXlsxZip::LoadXmlx(const std::string& path, std::string_view password) {
  try {
    RemoveAllParts();
    m_lastResult = XlsxZipResult::Ok;
    m_strLastResultPart.clear();
    if (!password.empty()) {
      bool isCompound = false;
      if (!ReadCompoundFileSignature(path, isCompound)) return FailLoad(XlsxZipResult::CannotOpenFile);
      if (isCompound) {
        std::string plain;
        if (!DecryptPackageFile(path, password, plain)) return FailLoad(XlsxZipResult::DecryptFailed);
        return LoadXmlxBytes(plain);
      }
    }
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr) {
      FILE* probe = std::fopen(path.c_str(), "rbe");
      if (probe == nullptr) return FailLoad(XlsxZipResult::CannotOpenFile);
      std::fclose(probe);
      return FailLoad(XlsxZipResult::NotZipArchive);
    }
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
      unzClose(archive);
      return FailLoad(XlsxZipResult::CannotOpenFile);
    }
    return LoadArchive(archive, static_cast<uint64_t>(file.st_size));
  } catch (...) {
    return FailLoad(XlsxZipResult::OutOfMemory);
  }
}

int32_t CXlsxZip::LoadXmlxBytes(std::string_view package, std::string_view password) {
  try {
    RemoveAllParts();
    m_lastResult = XlsxZipResult::Ok;
    m_strLastResultPart.clear();
    if (!password.empty() && HasCompoundFileSignature(package)) {
      std::string plain;
      if (!DecryptPackageBytes(package, password, plain)) return FailLoad(XlsxZipResult::DecryptFailed);
      return LoadXmlxBytes(plain);
    }
    CZipMemoryStream stream;
    stream.data = package;
    zlib_filefunc64_def functions{};
    FillMemoryReadFunctions(functions, stream);
    unzFile archive = unzOpen2_64(&stream, &functions);
    if (archive == nullptr) return FailLoad(XlsxZipResult::NotZipArchive);
    return LoadArchive(archive, package.size());
  } catch (...) {
    return FailLoad(XlsxZipResult::OutOfMemory);
  }
}

// Walks the central directory twice: first every record is checked, before
// anything is inflated (so a package that breaks a cap costs no more than
// reading its directory), then the entries are read in directory order.
// Takes over the open archive, which holds archiveBytes bytes.
int32_t CXlsxZip::LoadArchive(void* handle, uint64_t archiveBytes) {
  UnzipCloser closer{static_cast<unzFile>(handle)};
  unzFile archive = closer.file;

  struct Record {
    unz64_file_pos position{};
    unz_file_info64 info{};
    std::string name;
  };
  std::vector<Record> records;
  std::unordered_set<std::string> names;
  bool hasContentTypes = false;
  uint64_t announced = 0;
  uint64_t kept = 0;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) return FailLoad(XlsxZipResult::NotZipArchive);
  // minizip reads a first record even when the archive announces none.
  int rc = global.number_entry == 0 ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(archive);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(archive)) {
    Record record;
    if (!ReadCurrentRecord(archive, record.info, record.name) ||
        unzGetFilePos64(archive, &record.position) != UNZ_OK)
      return FailLoad(XlsxZipResult::EntryUnreadable);
    const std::string& name = record.name;
    const unz_file_info64& info = record.info;
    // A directory entry (a name ending in "/") holds no part.
    if (name.empty() || name.back() == '/') continue;
    // Only stored and deflated entries are read: minizip would hand over
    // the bytes of any other method raw and unchecked.
    if (!IsUsablePartName(name) || (info.flag & kFlagEncrypted) != 0 ||
        (info.compression_method != kMethodStored && info.compression_method != kMethodDeflated))
      return FailLoad(XlsxZipResult::EntryUnreadable, name);
    // The announced sizes are untrusted: check them before inflating.
    const XlsxZipResult sizes = CheckAnnouncedSizes(info, m_limits, archiveBytes, announced, kept);
    if (sizes != XlsxZipResult::Ok) return FailLoad(sizes, name);
    // The library finds the first of two parts of one name, other readers
    // the last: a package holding both is refused.
    if (!names.insert(FoldedPartName(name)).second) return FailLoad(XlsxZipResult::DuplicatePart, name);
    if (EqualsIgnoreAsciiCase(name, kContentTypesName)) hasContentTypes = true;
    records.push_back(std::move(record));
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return FailLoad(XlsxZipResult::EntryUnreadable);
  if (!hasContentTypes) return FailLoad(XlsxZipResult::NotPackage);

  const bool keepText = (m_nOptions & kOptionKeepText) != 0;
  for (Record& record : records) {
    const std::string& name = record.name;
    const unz_file_info64& info = record.info;
    if (unzGoToFilePos64(archive, &record.position) != UNZ_OK) return FailLoad(XlsxZipResult::EntryUnreadable, name);
    auto entry = MakeEntry(name);
    CopyZipInfo(info, entry->m_zipInfo);
    auto stored = std::make_unique<CXmlsEntry::StoredBytes>();
    stored->method = static_cast<uint32_t>(info.compression_method);
    stored->flag = static_cast<uint32_t>(info.flag);
    stored->crc = static_cast<uint32_t>(info.crc);
    stored->size = info.uncompressed_size;
    XlsxZipResult read = ReadRawEntry(archive, info, stored->raw);
    if (read != XlsxZipResult::Ok) return FailLoad(read, name);
    // Inflated once, to check the bytes against the header and the ratio
    // cap, now held against the compressed bytes the content really came
    // from (the inflated bytes stop at the announced size, which the first
    // pass held against the other caps); only the compressed bytes are kept.
    uint64_t entryBytes = 0;
    read = UnpackStored(stored->raw, stored->method, stored->size, stored->crc, true, stored->copyRaw,
                        [&](const char*, size_t n, uint64_t consumed) {
                          entryBytes += n;
                          return ExceedsRatio(entryBytes, consumed, m_limits.maxCompressionRatio)
                                     ? XlsxZipResult::EntryTooCompressed
                                     : XlsxZipResult::Ok;
                        });
    if (read != XlsxZipResult::Ok) return FailLoad(read, name);
    entry->m_pStored = std::move(stored);
    entry->m_bXmlName = IsXmlPartName(name);
    entry->m_bKeepText = keepText && entry->m_bXmlName && KeepsTextCopy(entry->GetFileName());
    Append(std::move(entry));
  }
  return 1;
}

int32_t CXlsxZip::SaveXmlx(const std::string& path) {
  m_lastResult = XlsxZipResult::Ok;
  m_strLastResultPart.clear();
  std::string staging;
  try {
    if (!CreateSiblingFile(path, staging)) {
      m_lastResult = XlsxZipResult::CannotCreateFile;
      return 0;
    }
    if (WriteArchive(staging)) {
      if (!SyncFile(staging)) {
        m_lastResult = XlsxZipResult::CloseFailed;
      } else if (std::rename(staging.c_str(), path.c_str()) != 0) {
        m_lastResult = XlsxZipResult::RenameFailed;
      } else {
        return 1;
      }
    }
  } catch (...) {
    m_lastResult = XlsxZipResult::OutOfMemory;
  }
  if (!staging.empty()) ::unlink(staging.c_str());
  return 0;
}

// Writes the archive into the file at the path; false with m_lastResult set
// when anything fails.
bool CXlsxZip::WriteArchive(const std::string& path) {
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) {
    m_lastResult = XlsxZipResult::CannotCreateFile;
    return false;
  }
  bool ok = true;
  try {
    for (const auto& entry : m_parts) {
      if (!WriteEntry(archive, *entry)) {
        m_lastResult = XlsxZipResult::EntryWriteFailed;
        m_strLastResultPart = entry->m_strName;
        ok = false;
        break;
      }
    }
  } catch (...) {
    m_lastResult = XlsxZipResult::OutOfMemory;
    ok = false;
  }
  if (zipClose(archive, nullptr) != ZIP_OK && ok) {
    m_lastResult = XlsxZipResult::CloseFailed;
    ok = false;
  }
  return ok;
}

bool CXlsxZip::WriteEntry(void* handle, const CXmlsEntry& entry) const {
  zipFile archive = static_cast<zipFile>(handle);
  const std::string& name = entry.m_strName;
  const uint32_t method = entry.m_zipInfo.compressionMethod;
  if ((m_nOptions & kOptionWriteDirectText) != 0) {
    if (const std::optional<std::string> directText = entry.GetDirectTextFile())
      return ZipFromFile(archive, method, name, *directText);
  }
  const CXmlsEntry::StoredBytes* stored = entry.m_pStored.get();
  if (stored != nullptr && (!entry.m_pDocument || entry.IsDocumentUnchanged())) {
    // Untouched: the original bytes.
    if (stored->copyRaw) return ZipRaw(archive, name, stored->raw, stored->method, stored->flag, stored->size, stored->crc);
    std::string content;
    return entry.InflateStored(content) && ZipFromMemory(archive, stored->method, name, content);
  }
  if (!entry.m_pDocument) return ZipFromMemory(archive, method, name, entry.m_bytes);
  const std::string text = entry.m_pDocument->Serialize();
  if (text.empty()) return false;
  const size_t at = entry.m_pLeftOut ? text.find(entry.m_pLeftOut->placeholder) : std::string::npos;
  if (at == std::string::npos) return ZipFromMemory(archive, method, name, text);
  // The left-out content goes back in the comment's place, streamed from
  // the stored bytes.
  const CXmlsEntry::LeftOut& leftOut = *entry.m_pLeftOut;
  const std::string_view head = std::string_view(text).substr(0, at);
  const std::string_view tail = std::string_view(text).substr(at + leftOut.placeholder.size());
  zip_fileinfo info{};
  if (!OpenEntry(archive, method, name, info, head.size() + leftOut.length + tail.size())) return false;
  bool ok = WriteInEntry(archive, head);
  uint64_t position = 0;
  bool clean = false;
  ok = ok && UnpackStored(stored->raw, stored->method, stored->size, stored->crc, false, clean,
                          [&](const char* data, size_t n, uint64_t) {
                            const uint64_t from = std::max<uint64_t>(position, leftOut.start);
                            const uint64_t to = std::min<uint64_t>(position + n, leftOut.start + leftOut.length);
                            position += n;
                            if (from < to && !WriteInEntry(archive, std::string_view(data + (from - (position - n)),
                                                                                     static_cast<size_t>(to - from))))
                              return XlsxZipResult::EntryWriteFailed;
                            return XlsxZipResult::Ok;
                          }) == XlsxZipResult::Ok;
  ok = ok && WriteInEntry(archive, tail);
  const int closed = zipCloseFileInZip(archive);
  return ok && closed == ZIP_OK;
}

CXmlsEntry* CXlsxZip::GetPart(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& entry : m_parts)
    if (entry->m_strName == name) return entry.get();
  return nullptr;
}

CXmlsEntry* CXlsxZip::GetPart(std::string_view directory, std::string_view name) const {
  std::string joined;
  joined.reserve(directory.size() + name.size());
  joined.append(directory).append(name);
  return GetPart(joined);
}

int32_t CXlsxZip::GetNextPartNo(std::string_view prefix) const {
  int32_t largest = 0;
  for (const auto& entry : m_parts) {
    std::string_view name = entry->m_strName;
    if (name.empty() || name.size() < prefix.size()) continue;
    if (!EqualsIgnoreAsciiCase(name.substr(0, prefix.size()), prefix)) continue;
    // Leading digits, saturating so that the answer below cannot overflow.
    int64_t number = 0;
    for (size_t i = prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
      number = number * 10 + (name[i] - '0');
      if (number >= INT32_MAX - 1) {
        number = INT32_MAX - 1;
        break;
      }
    }
    if (number > largest) largest = static_cast<int32_t>(number);
  }
  return largest + 1;
}

int32_t CXlsxZip::DeletePart(const CXmlsEntry* entry) {
  if (entry == nullptr) return 0;
  for (auto it = m_parts.begin(); it != m_parts.end(); ++it) {
    if (it->get() == entry) {
      m_parts.erase(it);
      return 1;
    }
  }
  return 0;
}

CXmlsEntry* CXlsxZip::CreateXmlPart(std::string_view name, std::optional<std::string_view> /*namespaceUri*/,
                                    std::string_view xml) {
  try {
    if (!IsUsablePartName(name)) return nullptr;
    auto entry = MakeEntry(name);
    auto document = std::make_unique<CXmlDocument>();
    if (document->Parse(xml) != kDomOk) return nullptr;
    entry->m_pDocument = std::move(document);
    entry->m_domParam = MakeDomParam(entry->m_pDocument.get());
    entry->m_bMade = true;
    return Append(std::move(entry));
  } catch (...) {
    return nullptr;
  }
}

CXmlsEntry* CXlsxZip::CopyPart(std::string_view name, const CXmlsEntry* source) {
  if (source == nullptr) return nullptr;
  try {
    const CXmlDocument* document = source->GetDocument();
    if (document == nullptr) {
      CXmlsEntry* copy = CreateBinaryPart(name, source->GetBytes());
      if (copy != nullptr) copy->m_bUnparsedXml = source->IsUnparsedXml();
      return copy;
    }
    std::string text;
    if (source->IsDocumentUnchanged()) {
      if (!source->InflateStored(text)) return nullptr;
      return CreateXmlPart(name, std::nullopt, text);
    }
    text = document->Serialize();
    if (source->m_pLeftOut) {
      // The content the document leaves out, back in its place.
      const size_t at = text.find(source->m_pLeftOut->placeholder);
      if (at != std::string::npos) {
        std::string original;
        if (!source->InflateStored(original)) return nullptr;
        text.replace(at, source->m_pLeftOut->placeholder.size(),
                     std::string_view(original).substr(source->m_pLeftOut->start, source->m_pLeftOut->length));
      }
    }
    return CreateXmlPart(name, std::nullopt, text);
  } catch (...) {
    return nullptr;
  }
}

CXmlsEntry* CXlsxZip::CreateBinaryPart(std::string_view name, std::string_view bytes) {
  try {
    if (!IsUsablePartName(name)) return nullptr;
    auto entry = MakeEntry(name);
    entry->m_bytes.assign(bytes.data(), bytes.size());
    entry->m_bBytesMade = true;
    return Append(std::move(entry));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Tabulo
