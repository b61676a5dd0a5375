// Helpers of the package container tests: building small zip archives with
// minizip directly (so inputs do not depend on the code under test) and
// reading the headers of a written archive byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TabuloTest {

struct ZipItem {
  std::string name;
  std::string data;
  int method = 8;  // 0 stored, 8 deflated
};

// The bytes of a zip archive holding the items in order; empty on failure.
std::string BuildZip(const std::vector<ZipItem>& items);

// A minimal "[Content_Types].xml" entry, which every package holds.
ZipItem ContentTypesItem();
// The bytes of a package: the content types entry, then the items.
std::string BuildPackage(std::vector<ZipItem> items);

// One entry as its local and central headers describe it.
struct ZipHeaderPair {
  std::string name;
  // local file header
  uint16_t localVersionNeeded = 0;
  uint16_t localFlags = 0;
  uint16_t localMethod = 0;
  uint16_t localTime = 0;
  uint16_t localDate = 0;
  uint32_t localCrc = 0;
  uint32_t localCompressed = 0;
  uint32_t localUncompressed = 0;
  uint16_t localExtraLength = 0;
  // central directory header
  uint16_t versionMadeBy = 0;
  uint16_t versionNeeded = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t crc = 0;
  uint32_t compressed = 0;
  uint32_t uncompressed = 0;
  uint16_t extraLength = 0;
  uint16_t commentLength = 0;
  uint16_t diskNumber = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  uint32_t localOffset = 0;
  // where the central header itself begins
  size_t centralOffset = 0;
};

// Reads every central header of the archive and the local header each one
// points to. False (with a reason) when the bytes are not laid out as a
// plain zip archive without a comment.
bool ReadZipHeaders(const std::string& zip, std::vector<ZipHeaderPair>& entries, std::string& error);

uint32_t GetLe32(const std::string& bytes, size_t offset);
uint16_t GetLe16(const std::string& bytes, size_t offset);
void PutLe32(std::string& bytes, size_t offset, uint32_t value);

// A field that the local and the central header of an entry both carry: its
// offset in each and its width in bytes.
struct ZipHeaderField {
  size_t local;
  size_t central;
  int width;
};
constexpr ZipHeaderField kZipMethod{8, 10, 2};
constexpr ZipHeaderField kZipCompressedSize{18, 20, 4};
constexpr ZipHeaderField kZipUncompressedSize{22, 24, 4};

// Writes the value into the field of both headers of the entry, as a damaged
// or hostile archive would carry it.
void SetZipHeaderField(std::string& zip, const ZipHeaderPair& entry, ZipHeaderField field, uint32_t value);

// One entry of an archive as minizip reads it without inflating: its
// compressed bytes as they are, with the fields describing them.
struct RawZipEntry {
  std::string name;
  int method = 0;
  uint32_t flags = 0;
  uint32_t crc = 0;
  uint64_t uncompressed = 0;
  std::string compressed;
};

// Every entry of the archive at the path, in directory order, directory
// entries ("name/") left out. False when minizip cannot read it.
bool ReadRawZip(const std::string& path, std::vector<RawZipEntry>& entries);

// Every entry of the two archives alike: names and order, method, the
// compression level flags, CRC, size and the compressed bytes themselves.
// Empty when they are, else the first difference.
std::string RawZipDifference(const std::string& expectedPath, const std::string& actualPath);

}  // namespace TabuloTest
