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
#include <climits>
#include <cstdio>
#include <ctime>
#include <random>
#include <unordered_set>

#include "framework/TextUtil.h"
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
// Bytes inflated per read call; the caps are checked after each.
constexpr size_t kReadChunk = size_t(1) << 20;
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

// The caps that one announced entry breaks, checked before it is inflated.
// total is the sum of the sizes announced before it and grows by its own.
XlsxZipResult CheckAnnouncedSizes(const unz_file_info64& info, const ZipSizeLimits& limits, uint64_t& total) {
  const uint64_t size = info.uncompressed_size;
  if (size > limits.maxEntryBytes || size > SIZE_MAX) return XlsxZipResult::EntryTooLarge;
  if (ExceedsRatio(size, info.compressed_size, limits.maxCompressionRatio)) return XlsxZipResult::EntryTooCompressed;
  if (size > limits.maxTotalBytes || total > limits.maxTotalBytes - size) return XlsxZipResult::PackageTooLarge;
  total += size;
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

// The open entry of an archive, closed on every path; Close reports whether
// the entry ended with a matching CRC.
class CurrentEntry {
 public:
  explicit CurrentEntry(unzFile archive) : m_archive(archive) {}
  ~CurrentEntry() {
    if (m_open) unzCloseCurrentFile(m_archive);
  }
  CurrentEntry(const CurrentEntry&) = delete;
  CurrentEntry& operator=(const CurrentEntry&) = delete;
  bool Open() { return m_open = unzOpenCurrentFile(m_archive) == UNZ_OK; }
  bool Close() {
    m_open = false;
    return unzCloseCurrentFile(m_archive) == UNZ_OK;
  }

 private:
  unzFile m_archive;
  bool m_open = false;
};

// Reads the current entry of the archive: exactly the announced size, and
// the entry must end there with a matching CRC. minizip never inflates past
// the size the header announces, so an entry holding more bytes than
// announced fails the CRC check; one holding fewer fails the count. The
// buffer grows as bytes arrive (the announced size only bounds its
// growth), and after every step the inflated bytes are held against the caps: of the
// entry, of its ratio to the compressed size, and of the package so far
// (total, which counts the bytes inflated from earlier entries).
XlsxZipResult UnzipToMemory(unzFile archive, const unz_file_info64& info, const ZipSizeLimits& limits,
                            uint64_t& total, std::string& buffer) {
  CurrentEntry entry(archive);
  if (!entry.Open()) return XlsxZipResult::EntryUnreadable;
  // The caller has checked that the announced size fits in memory.
  const size_t size = static_cast<size_t>(info.uncompressed_size);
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
    total += static_cast<uint64_t>(got);
    if (buffer.size() > limits.maxEntryBytes) return XlsxZipResult::EntryTooLarge;
    if (ExceedsRatio(buffer.size(), info.compressed_size, limits.maxCompressionRatio))
      return XlsxZipResult::EntryTooCompressed;
    if (total > limits.maxTotalBytes) return XlsxZipResult::PackageTooLarge;
  }
  // Closing checks the CRC once every byte was read.
  return entry.Close() ? XlsxZipResult::Ok : XlsxZipResult::EntryUnreadable;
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

// One entry holding the bytes, dated 1980-01-00 00:00 (DOS date 0x0020,
// time 0), the date minizip makes of a zeroed record.
bool ZipFromMemory(zipFile archive, uint32_t method, const std::string& name, std::string_view bytes) {
  zip_fileinfo info{};
  if (!OpenEntry(archive, method, name, info, bytes.size())) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    size_t n = bytes.size() - done < kIoChunk ? bytes.size() - done : kIoChunk;
    ok = zipWriteInFileInZip(archive, bytes.data() + done, static_cast<unsigned>(n)) == ZIP_OK;
    done += n;
  }
  int closed = zipCloseFileInZip(archive);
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
    return LoadArchive(archive);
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
    return LoadArchive(archive);
  } catch (...) {
    return FailLoad(XlsxZipResult::OutOfMemory);
  }
}

// Walks the central directory twice: first every record is checked, before
// anything is inflated (so a package that breaks a cap costs no more than
// reading its directory), then the entries are read in directory order.
// Takes over the open archive.
int32_t CXlsxZip::LoadArchive(void* handle) {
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
    const XlsxZipResult sizes = CheckAnnouncedSizes(info, m_limits, announced);
    if (sizes != XlsxZipResult::Ok) return FailLoad(sizes, name);
    // The library finds the first of two parts of one name, other readers
    // the last: a package holding both is refused.
    if (!names.insert(FoldedPartName(name)).second) return FailLoad(XlsxZipResult::DuplicatePart, name);
    if (EqualsIgnoreAsciiCase(name, kContentTypesName)) hasContentTypes = true;
    records.push_back(std::move(record));
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return FailLoad(XlsxZipResult::EntryUnreadable);
  if (!hasContentTypes) return FailLoad(XlsxZipResult::NotPackage);

  uint64_t inflated = 0;
  for (Record& record : records) {
    const std::string& name = record.name;
    if (unzGoToFilePos64(archive, &record.position) != UNZ_OK) return FailLoad(XlsxZipResult::EntryUnreadable, name);
    auto entry = MakeEntry(name);
    CopyZipInfo(record.info, entry->m_zipInfo);
    std::string bytes;
    const XlsxZipResult read = UnzipToMemory(archive, record.info, m_limits, inflated, bytes);
    if (read != XlsxZipResult::Ok) return FailLoad(read, name);

    if (IsXmlPartName(name)) {
      auto document = std::make_unique<CXmlDocument>();
      if (document->Parse(bytes) == kDomOk) {
        entry->m_pDocument = std::move(document);
        entry->m_domParam = MakeDomParam(entry->m_pDocument.get());
        if ((m_nOptions & kOptionKeepText) != 0 && KeepsTextCopy(entry->GetFileName())) {
          if (!entry->m_xmlReader.SetText(std::move(bytes))) return FailLoad(XlsxZipResult::OutOfMemory, name);
        }
        bytes = std::string();
      } else {
        // Kept as it is, so that saving loses nothing.
        entry->m_bUnparsedXml = true;
      }
    }
    entry->m_bytes = std::move(bytes);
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
      const uint32_t method = entry->m_zipInfo.compressionMethod;
      bool written = false;
      std::optional<std::string> directText;
      if ((m_nOptions & kOptionWriteDirectText) != 0) directText = entry->GetDirectTextFile();
      if (directText) {
        written = ZipFromFile(archive, method, entry->m_strName, *directText);
      } else if (entry->m_pDocument) {
        std::string text = entry->m_pDocument->Serialize();
        written = !text.empty() && ZipFromMemory(archive, method, entry->m_strName, text);
      } else {
        written = ZipFromMemory(archive, method, entry->m_strName, entry->m_bytes);
      }
      if (!written) {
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
    return Append(std::move(entry));
  } catch (...) {
    return nullptr;
  }
}

CXmlsEntry* CXlsxZip::CopyPart(std::string_view name, const CXmlsEntry* source) {
  if (source == nullptr) return nullptr;
  try {
    if (!source->m_pDocument) {
      CXmlsEntry* copy = CreateBinaryPart(name, source->m_bytes);
      if (copy != nullptr) copy->m_bUnparsedXml = source->m_bUnparsedXml;
      return copy;
    }
    return CreateXmlPart(name, std::nullopt, source->m_pDocument->Serialize());
  } catch (...) {
    return nullptr;
  }
}

CXmlsEntry* CXlsxZip::CreateBinaryPart(std::string_view name, std::string_view bytes) {
  try {
    if (!IsUsablePartName(name)) return nullptr;
    auto entry = MakeEntry(name);
    entry->m_bytes.assign(bytes.data(), bytes.size());
    return Append(std::move(entry));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Tabulo
