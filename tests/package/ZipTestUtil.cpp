#include "package/ZipTestUtil.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include "support/Fixtures.h"

namespace TabuloTest {

std::string BuildZip(const std::vector<ZipItem>& items) {
  TempDir dir;
  const std::string path = dir.File("built.zip");
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zf == nullptr) return {};
  bool ok = true;
  for (const ZipItem& item : items) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zf, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, item.method,
                              item.method == 0 ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
      ok = false;
      break;
    }
    if (!item.data.empty() &&
        zipWriteInFileInZip(zf, item.data.data(), static_cast<unsigned>(item.data.size())) != ZIP_OK)
      ok = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
  }
  if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
  return ok ? ReadFileBytes(path) : std::string();
}

ZipItem ContentTypesItem() {
  return {"[Content_Types].xml",
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="xml" ContentType="application/xml"/></Types>)"};
}

std::string BuildPackage(std::vector<ZipItem> items) {
  items.insert(items.begin(), ContentTypesItem());
  return BuildZip(items);
}

uint16_t GetLe16(const std::string& b, size_t o) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8));
}

uint32_t GetLe32(const std::string& b, size_t o) {
  return static_cast<uint32_t>(GetLe16(b, o)) | (static_cast<uint32_t>(GetLe16(b, o + 2)) << 16);
}

void PutLe32(std::string& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void SetZipHeaderField(std::string& zip, const ZipHeaderPair& entry, ZipHeaderField field, uint32_t value) {
  for (size_t at : {entry.localOffset + field.local, entry.centralOffset + field.central})
    for (int i = 0; i < field.width; ++i) zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool ReadRawZip(const std::string& path, std::vector<RawZipEntry>& entries) {
  entries.clear();
  unzFile zip = unzOpen64(path.c_str());
  if (zip == nullptr) return false;
  bool ok = true;
  int rc = unzGoToFirstFile(zip);
  for (; ok && rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    RawZipEntry e;
    e.name = name;
    if (!e.name.empty() && e.name.back() == '/') continue;
    e.method = static_cast<int>(info.compression_method);
    e.flags = static_cast<uint32_t>(info.flag);
    e.crc = static_cast<uint32_t>(info.crc);
    e.uncompressed = info.uncompressed_size;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
      ok = false;
      break;
    }
    e.compressed.resize(static_cast<size_t>(info.compressed_size));
    size_t done = 0;
    while (ok && done < e.compressed.size()) {
      const int got = unzReadCurrentFile(zip, e.compressed.data() + done, static_cast<unsigned>(e.compressed.size() - done));
      if (got <= 0) ok = false;
      else done += static_cast<size_t>(got);
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    entries.push_back(std::move(e));
  }
  unzClose(zip);
  return ok && rc == UNZ_END_OF_LIST_OF_FILE;
}

std::string RawZipDifference(const std::string& expectedPath, const std::string& actualPath) {
  std::vector<RawZipEntry> expected, actual;
  if (!ReadRawZip(expectedPath, expected)) return "cannot read " + expectedPath;
  if (!ReadRawZip(actualPath, actual)) return "cannot read " + actualPath;
  if (expected.size() != actual.size())
    return "entry count " + std::to_string(expected.size()) + " vs " + std::to_string(actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const RawZipEntry& a = expected[i];
    const RawZipEntry& b = actual[i];
    if (a.name != b.name) return "entry " + std::to_string(i) + ": " + a.name + " vs " + b.name;
    if (a.method != b.method || (a.flags & 6) != (b.flags & 6)) return a.name + ": method or level differs";
    if (a.crc != b.crc || a.uncompressed != b.uncompressed) return a.name + ": CRC or size differs";
    if (a.compressed != b.compressed) return a.name + ": compressed bytes differ";
  }
  return {};
}

bool ReadZipHeaders(const std::string& zip, std::vector<ZipHeaderPair>& entries, std::string& error) {
  entries.clear();
  if (zip.size() < 22) {
    error = "too short";
    return false;
  }
  const size_t eocd = zip.size() - 22;
  if (GetLe32(zip, eocd) != 0x06054B50) {
    error = "no end of central directory record without comment";
    return false;
  }
  const uint16_t count = GetLe16(zip, eocd + 10);
  if (GetLe16(zip, eocd + 8) != count || GetLe16(zip, eocd + 4) != 0 || GetLe16(zip, eocd + 6) != 0) {
    error = "disk numbers or entry counts differ";
    return false;
  }
  const uint32_t cdSize = GetLe32(zip, eocd + 12);
  size_t pos = GetLe32(zip, eocd + 16);
  if (pos + cdSize != eocd) {
    error = "central directory does not end at the end record";
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    if (pos + 46 > eocd || GetLe32(zip, pos) != 0x02014B50) {
      error = "bad central header";
      return false;
    }
    ZipHeaderPair e;
    e.centralOffset = pos;
    e.versionMadeBy = GetLe16(zip, pos + 4);
    e.versionNeeded = GetLe16(zip, pos + 6);
    e.flags = GetLe16(zip, pos + 8);
    e.method = GetLe16(zip, pos + 10);
    e.time = GetLe16(zip, pos + 12);
    e.date = GetLe16(zip, pos + 14);
    e.crc = GetLe32(zip, pos + 16);
    e.compressed = GetLe32(zip, pos + 20);
    e.uncompressed = GetLe32(zip, pos + 24);
    const uint16_t nameLength = GetLe16(zip, pos + 28);
    e.extraLength = GetLe16(zip, pos + 30);
    e.commentLength = GetLe16(zip, pos + 32);
    e.diskNumber = GetLe16(zip, pos + 34);
    e.internalAttributes = GetLe16(zip, pos + 36);
    e.externalAttributes = GetLe32(zip, pos + 38);
    e.localOffset = GetLe32(zip, pos + 42);
    e.name = zip.substr(pos + 46, nameLength);
    pos += 46 + nameLength + e.extraLength + e.commentLength;

    const size_t lo = e.localOffset;
    if (lo + 30 > zip.size() || GetLe32(zip, lo) != 0x04034B50) {
      error = "bad local header for " + e.name;
      return false;
    }
    e.localVersionNeeded = GetLe16(zip, lo + 4);
    e.localFlags = GetLe16(zip, lo + 6);
    e.localMethod = GetLe16(zip, lo + 8);
    e.localTime = GetLe16(zip, lo + 10);
    e.localDate = GetLe16(zip, lo + 12);
    e.localCrc = GetLe32(zip, lo + 14);
    e.localCompressed = GetLe32(zip, lo + 18);
    e.localUncompressed = GetLe32(zip, lo + 22);
    const uint16_t localNameLength = GetLe16(zip, lo + 26);
    e.localExtraLength = GetLe16(zip, lo + 28);
    if (zip.substr(lo + 30, localNameLength) != e.name) {
      error = "local name differs for " + e.name;
      return false;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

}  // namespace TabuloTest
