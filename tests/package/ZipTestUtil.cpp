#include "package/ZipTestUtil.h"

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
