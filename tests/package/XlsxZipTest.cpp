#include "package/XlsxZip.h"

#include "framework/TempFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "package/ZipTestUtil.h"
#include "support/Fixtures.h"

namespace {

using namespace Tabulo;
using namespace TabuloTest;

constexpr const char* kSheetXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
constexpr const char* kRelsXml =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Entry classification and text copies, from one archive of tricky names.
TEST(XlsxZip, ClassifiesPartsByNameAndKeepsTextCopiesOfLargeParts) {
  const std::string zip = BuildPackage({
      {"xl/worksheets/sheet2.xml", kSheetXml},
      {"xl/worksheets/sheetExtra.xml", kSheetXml},
      {"xl/sharedStrings.xml", kSheetXml},
      {"xl/other/SharedStrings.xml", kSheetXml},
      {"xl/workbook.xml", kSheetXml},
      {"xl/worksheets/_rels/sheet2.xml.rels", kRelsXml},
      {"xl/media/", ""},
      {"xl/UPPER.XML", kSheetXml},
      {".xml", kSheetXml},
      {"xl/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 0},
      {"xl/broken.xml", "<a><b></a>"},
  });
  ASSERT_FALSE(zip.empty());
  CXlsxZip container;
  container.SetOptions(CXlsxZip::kOptionKeepText);
  ASSERT_EQ(container.LoadXmlxBytes(zip), 1) << XlsxZipResultText(container.LastResult());

  // The directory entry is gone; everything else keeps its place.
  std::vector<std::string> names;
  for (size_t i = 0; i < container.GetPartCount(); ++i) names.push_back(container.GetPartAt(i)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "xl/worksheets/sheet2.xml",
                                             "xl/worksheets/sheetExtra.xml", "xl/sharedStrings.xml",
                                             "xl/other/SharedStrings.xml", "xl/workbook.xml",
                                             "xl/worksheets/_rels/sheet2.xml.rels", "xl/UPPER.XML", ".xml",
                                             "xl/media/image1.png", "xl/broken.xml"}));

  struct Case {
    const char* name;
    bool document;
    bool text;
  };
  const Case cases[] = {
      {"xl/worksheets/sheet2.xml", true, true},
      {"xl/worksheets/sheetExtra.xml", true, true},
      {"xl/sharedStrings.xml", true, true},
      {"xl/other/SharedStrings.xml", true, false},
      {"xl/workbook.xml", true, false},
      {"xl/worksheets/_rels/sheet2.xml.rels", true, false},
      {"xl/UPPER.XML", false, false},
      {".xml", false, false},
      {"xl/media/image1.png", false, false},
      {"xl/broken.xml", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXmlsEntry* e = container.GetPart(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDocument() != nullptr, c.document);
    EXPECT_EQ(e->GetXmlReader().HasText(), c.text);
    if (c.document) {
      EXPECT_EQ(e->GetSize(), 0u);  // held only as its document
      EXPECT_EQ(e->GetDomParam().pDocument, e->GetDocument());
      EXPECT_STRNE(ToPugi(e->GetDomParam().elemCurrent).name(), "");
    } else {
      EXPECT_GT(e->GetSize(), 0u);
    }
  }
  EXPECT_EQ(container.GetPart("xl/worksheets/sheet2.xml")->GetDomParam().strNamespace,
            "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  EXPECT_EQ(container.GetPart("xl/worksheets/sheet2.xml")->GetFileName(), "sheet2.xml");
  EXPECT_EQ(container.GetPart(".xml")->GetFileName(), ".xml");
  EXPECT_TRUE(container.GetPart("xl/broken.xml")->IsUnparsedXml());
  EXPECT_EQ(container.GetPart("xl/broken.xml")->GetBytes(), "<a><b></a>");
  EXPECT_EQ(container.GetPart("xl/media/image1.png")->GetZipInfo().compressionMethod, 0u);
  EXPECT_EQ(container.GetPart("xl/media/image1.png")->GetBytes(), std::string("\x89PNG\r\n\x1a\n\0\0", 10));

  // Without option bit 0 no text copy is made.
  CXlsxZip plain;
  ASSERT_EQ(plain.LoadXmlxBytes(zip), 1);
  EXPECT_FALSE(plain.GetPart("xl/worksheets/sheet2.xml")->GetXmlReader().HasText());
}

// A malformed XML part and stored entries come back exactly as they were.
TEST(XlsxZip, SaveWritesUnparsedPartsBackAndKeepsStoredEntriesStored) {
  const std::string zip = BuildPackage({
      {"xl/broken.xml", "<a><b></a>"},
      {"xl/media/image1.png", "not really a png", 0},
      {"xl/workbook.xml", kSheetXml, 0},
  });
  CXlsxZip container;
  ASSERT_EQ(container.LoadXmlxBytes(zip), 1);
  TempDir dir;
  ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
  std::vector<ZipEntry> out;
  ASSERT_TRUE(ReadZip(dir.File("out.xlsx"), out));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].name, "xl/broken.xml");
  EXPECT_EQ(out[1].data, "<a><b></a>");
  EXPECT_EQ(out[2].data, "not really a png");
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(ReadFileBytes(dir.File("out.xlsx")), headers, error)) << error;
  EXPECT_EQ(headers[1].method, 8);
  EXPECT_EQ(headers[2].method, 0);
  EXPECT_EQ(headers[3].method, 0);
  // The container is unchanged and saves again.
  ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"out.xlsx"});
}

// Every header field of saved entries: deflated at level 1 (flags 6) or
// stored (flags 0), version needed 20, made by 0, DOS date 0x0020 time 0,
// no data descriptor, sizes and CRC patched into the local header, UTF-8
// flag only for a non-ASCII name.
TEST(XlsxZip, SavedEntriesCarryTheExpectedZipHeaders) {
  CXlsxZip container;
  ASSERT_EQ(container.CreateXmlx(2010), 1);
  ASSERT_NE(container.CreateBinaryPart("xl/media/image1.png", std::string(5000, 'x')), nullptr);
  ASSERT_NE(container.CreateBinaryPart("xl/media/\xE7\x94\xBB\xE5\x83\x8F.bin", "abc"), nullptr);
  ASSERT_NE(container.CreateBinaryPart("xl/empty.bin", ""), nullptr);
  TempDir dir;
  ASSERT_EQ(container.SaveXmlx(dir.File("new.xlsx")), 1);

  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(ReadFileBytes(dir.File("new.xlsx")), headers, error)) << error;
  ASSERT_EQ(headers.size(), 11u);
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(ReadZip(dir.File("new.xlsx"), entries));
  for (size_t i = 0; i < headers.size(); ++i) {
    const ZipHeaderPair& h = headers[i];
    SCOPED_TRACE(h.name);
    const bool utf8 = h.name.find('\xE7') != std::string::npos;
    const uint16_t expectedFlags = static_cast<uint16_t>(6 | (utf8 ? 0x800 : 0));
    EXPECT_EQ(h.localVersionNeeded, 20);
    EXPECT_EQ(h.versionNeeded, 20);
    EXPECT_EQ(h.versionMadeBy, 0);
    EXPECT_EQ(h.localFlags, expectedFlags);
    EXPECT_EQ(h.flags, expectedFlags);
    EXPECT_EQ(h.localMethod, 8);
    EXPECT_EQ(h.method, 8);
    EXPECT_EQ(h.localDate, 0x0020);
    EXPECT_EQ(h.date, 0x0020);
    EXPECT_EQ(h.localTime, 0);
    EXPECT_EQ(h.time, 0);
    EXPECT_EQ(h.localCrc, h.crc);
    EXPECT_EQ(h.localCompressed, h.compressed);
    EXPECT_EQ(h.localUncompressed, h.uncompressed);
    EXPECT_EQ(h.uncompressed, entries[i].data.size());
    EXPECT_EQ(h.localExtraLength, 0);
    EXPECT_EQ(h.extraLength, 0);
    EXPECT_EQ(h.commentLength, 0);
    EXPECT_EQ(h.diskNumber, 0);
    EXPECT_LE(h.internalAttributes, 1);  // bit 0: deflate found text
    EXPECT_EQ(h.externalAttributes, 0u);
  }
  EXPECT_EQ(headers[9].name, "xl/media/\xE7\x94\xBB\xE5\x83\x8F.bin");
}

TEST(XlsxZip, FindsNumbersAndDeletesParts) {
  CXlsxZip container;
  ASSERT_NE(container.CreateBinaryPart("xl/worksheets/sheet1.xml.bin", "a"), nullptr);
  CXmlsEntry* s3 = container.CreateXmlPart("xl/worksheets/sheet3.xml", std::nullopt, kSheetXml);
  ASSERT_NE(s3, nullptr);
  ASSERT_NE(container.CreateXmlPart("xl/worksheets/sheet10.xml", std::nullopt, kSheetXml), nullptr);
  ASSERT_NE(container.CreateBinaryPart("xl/media/image1.png", "p"), nullptr);
  ASSERT_NE(container.CreateBinaryPart("xl/media/image12.jpeg", "j"), nullptr);
  ASSERT_NE(container.CreateXmlPart("xl/workbook.xml", std::nullopt, kSheetXml), nullptr);

  struct NumberCase {
    const char* prefix;
    int32_t next;
  };
  for (const NumberCase& c : std::vector<NumberCase>{{"xl/worksheets/sheet", 11},
                                                     {"XL/WorkSheets/SHEET", 11},
                                                     {"xl/media/image", 13},
                                                     {"xl/drawings/drawing", 1},
                                                     {"xl/workbook", 1}}) {
    EXPECT_EQ(container.GetNextPartNo(c.prefix), c.next) << c.prefix;
  }

  EXPECT_EQ(container.GetPart("xl/", "workbook.xml"), container.GetPart("xl/workbook.xml"));
  EXPECT_NE(container.GetPart("xl/workbook.xml"), nullptr);
  EXPECT_EQ(container.GetPart("xl/Workbook.xml"), nullptr);
  EXPECT_EQ(container.GetPart(""), nullptr);

  CXlsxZip other;
  CXmlsEntry* foreign = other.CreateBinaryPart("x", "y");
  EXPECT_EQ(container.DeletePart(foreign), 0);
  EXPECT_EQ(container.DeletePart(nullptr), 0);
  EXPECT_EQ(container.GetPartCount(), 6u);
  EXPECT_EQ(container.DeletePart(s3), 1);
  EXPECT_EQ(container.GetPartCount(), 5u);
  EXPECT_EQ(container.GetPart("xl/worksheets/sheet3.xml"), nullptr);
  EXPECT_EQ(container.GetPartAt(1)->GetName(), "xl/worksheets/sheet10.xml");
}

TEST(XlsxZip, MakesPartsInMemory) {
  CXlsxZip container;
  // The namespace argument is not kept: the root's own namespace is.
  CXmlsEntry* sheet = container.CreateXmlPart("xl/worksheets/sheet1.xml", "urn:other", kSheetXml);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetDomParam().strNamespace, "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  EXPECT_EQ(sheet->GetZipInfo().compressionMethod, 8u);
  EXPECT_FALSE(sheet->GetXmlReader().HasText());

  // A copy has a document of its own.
  CXmlsEntry* copy = container.CopyPart("xl/worksheets/sheet2.xml", sheet);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetDocument(), nullptr);
  EXPECT_NE(copy->GetDocument(), sheet->GetDocument());
  ToPugi(copy->GetDocument()->DocumentElement()).append_attribute("changed") = "1";
  EXPECT_FALSE(ToPugi(sheet->GetDocument()->DocumentElement()).attribute("changed"));

  CXmlsEntry* image = container.CreateBinaryPart("xl/media/image1.png", std::string("a\0b", 3));
  ASSERT_NE(image, nullptr);
  CXmlsEntry* imageCopy = container.CopyPart("xl/media/image2.png", image);
  ASSERT_NE(imageCopy, nullptr);
  EXPECT_EQ(imageCopy->GetBytes(), std::string("a\0b", 3));
  EXPECT_EQ(imageCopy->GetDocument(), nullptr);

  // Text that does not parse, and names a zip header cannot carry, add
  // nothing.
  EXPECT_EQ(container.CreateXmlPart("xl/bad.xml", std::nullopt, "<a>"), nullptr);
  EXPECT_EQ(container.CreateBinaryPart("", "x"), nullptr);
  EXPECT_EQ(container.CreateBinaryPart(std::string("a\0b", 3), "x"), nullptr);
  EXPECT_EQ(container.CopyPart("xl/x.xml", nullptr), nullptr);
  EXPECT_EQ(container.GetPartCount(), 4u);

  // A second fill replaces the first.
  ASSERT_EQ(container.CreateXmlx(2007), 1);
  EXPECT_EQ(container.GetPartCount(), 8u);
  EXPECT_EQ(container.GetPart("xl/media/image1.png"), nullptr);
}

// A part added after loading is written last, deflated, with the fixed date.
TEST(XlsxZip, PartAddedAfterLoadingIsWrittenLast) {
  const std::string zip = BuildPackage({{"a.xml", kSheetXml, 0}, {"b.bin", "bytes", 0}});
  CXlsxZip container;
  ASSERT_EQ(container.LoadXmlxBytes(zip), 1);
  ASSERT_NE(container.CreateBinaryPart("c.bin", "added"), nullptr);
  TempDir dir;
  ASSERT_EQ(container.SaveXmlx(dir.File("o.xlsx")), 1);
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(ReadFileBytes(dir.File("o.xlsx")), headers, error)) << error;
  ASSERT_EQ(headers.size(), 4u);
  EXPECT_EQ(headers[3].name, "c.bin");
  EXPECT_EQ(headers[3].method, 8);
  EXPECT_EQ(headers[3].flags, 6);
  EXPECT_EQ(headers[3].date, 0x0020);
  EXPECT_EQ(headers[3].time, 0);
  EXPECT_EQ(headers[2].method, 0);
  EXPECT_EQ(headers[2].flags, 0);
}

// With the direct-text option, a part whose text was written into its
// reader's temporary file is taken from that file; without the option, or
// without a file, the part's document is written.
TEST(XlsxZip, SaveTakesPartsFromTheirDirectTextFile) {
  const std::string zip = BuildPackage({{"xl/worksheets/sheet1.xml", kSheetXml, 8}});
  const std::string newText = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>";
  for (uint32_t options : {0u, CXlsxZip::kOptionWriteDirectText}) {
    CXlsxZip container;
    container.SetOptions(options);
    ASSERT_EQ(container.LoadXmlxBytes(zip), 1);
    CXmlsEntry* entry = container.GetPart("xl/worksheets/sheet1.xml");
    ASSERT_NE(entry, nullptr);
    auto file = std::make_unique<CXlsTemporaryFile>();
    ASSERT_TRUE(file->Create());
    ASSERT_TRUE(file->BufWriteStr(newText));
    ASSERT_TRUE(file->Close());
    entry->GetXmlReader().SetTemporaryFile(std::move(file));
    TempDir dir;
    ASSERT_EQ(container.SaveXmlx(dir.File("o.xlsx")), 1);
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(ReadZip(dir.File("o.xlsx"), entries));
    ASSERT_EQ(entries.size(), 2u);
    if (options != 0) {
      EXPECT_EQ(entries[1].data, newText);
    } else {
      EXPECT_NE(entries[1].data.find("<sheetData"), std::string::npos);
      EXPECT_NE(entries[1].data, newText);
    }
  }
}

// Damaged archives fail with a result that says why and names the entry it
// concerns, leave the container empty, and never leave a file behind.
TEST(XlsxZip, DamagedArchivesFailCleanly) {
  const std::string payload(4000, 'q');
  const std::string good = BuildPackage({{"xl/workbook.xml", kSheetXml, 0}, {"xl/data.bin", payload, 0}});
  ASSERT_FALSE(good.empty());
  const size_t dataPos = good.find(payload);
  ASSERT_NE(dataPos, std::string::npos);

  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(good, headers, error)) << error;
  const ZipHeaderPair& data = headers.back();
  auto damaged = [&](ZipHeaderField field, uint32_t value) {
    std::string bytes = good;
    SetZipHeaderField(bytes, data, field, value);
    return bytes;
  };

  struct DamageCase {
    std::string label;
    std::string bytes;
    XlsxZipResult expected;
    std::string part;
  };
  std::vector<DamageCase> cases;
  cases.push_back({"truncated", good.substr(0, good.size() / 2), XlsxZipResult::NotZipArchive, ""});
  cases.push_back({"garbage", std::string(300, 'Z'), XlsxZipResult::NotZipArchive, ""});
  cases.push_back({"empty", std::string(), XlsxZipResult::NotZipArchive, ""});
  {
    std::string wrongCrc = good;
    wrongCrc[dataPos + 100] = 'r';
    cases.push_back({"wrong CRC", wrongCrc, XlsxZipResult::EntryUnreadable, "xl/data.bin"});
  }
  cases.push_back({"huge announced size", damaged(kZipUncompressedSize, 0xFFFFFFF0u), XlsxZipResult::EntryTooLarge,
                   "xl/data.bin"});
  // Announced one byte longer than stored: the entry ends early.
  cases.push_back({"announced size too large", damaged(kZipUncompressedSize, 4001), XlsxZipResult::EntryUnreadable,
                   "xl/data.bin"});
  // Announced one byte shorter: the bytes read fail the CRC.
  cases.push_back({"announced size too small", damaged(kZipUncompressedSize, 3999), XlsxZipResult::EntryUnreadable,
                   "xl/data.bin"});
  // Methods other than stored and deflated, which minizip would hand over
  // raw and unchecked (bzip2), or not at all.
  for (uint32_t method : {1u, 12u, 14u, 93u, 99u}) {
    cases.push_back({"compression method " + std::to_string(method), damaged(kZipMethod, method), XlsxZipResult::EntryUnreadable,
                     "xl/data.bin"});
  }
  {
    std::string offset = good;
    PutLe32(offset, data.centralOffset + 42, 0x7FFFFFF0u);
    cases.push_back({"local header out of range", offset, XlsxZipResult::EntryUnreadable, "xl/data.bin"});
  }

  TempDir dir;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.label);
    CXlsxZip container;
    EXPECT_EQ(container.LoadXmlxBytes(c.bytes), 0);
    EXPECT_EQ(container.LastResult(), c.expected) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.LastResultPart(), c.part);
    EXPECT_EQ(container.GetPartCount(), 0u);
    // The same through a file.
    const std::string path = dir.File("in.xlsx");
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    CXlsxZip fromFile;
    EXPECT_EQ(fromFile.LoadXmlx(path), 0);
    EXPECT_EQ(fromFile.LastResult(), c.expected) << XlsxZipResultText(fromFile.LastResult());
    EXPECT_EQ(fromFile.LastResultPart(), c.part);
    EXPECT_EQ(fromFile.GetPartCount(), 0u);
  }
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"in.xlsx"});

  CXlsxZip missing;
  EXPECT_EQ(missing.LoadXmlx(dir.File("absent.xlsx")), 0);
  EXPECT_EQ(missing.LastResult(), XlsxZipResult::CannotOpenFile);
  EXPECT_EQ(missing.LoadXmlx(dir.File("absent.xlsx"), "pw"), 0);
  EXPECT_EQ(missing.LastResult(), XlsxZipResult::CannotOpenFile);
}

// A zip archive without "[Content_Types].xml" at its root is no package,
// however sound as an archive; the name compares ignoring ASCII case.
TEST(XlsxZip, ArchiveWithoutContentTypesIsNoPackage) {
  // An archive of no entries is its end record alone; minizip opens one
  // only after a few junk bytes, with the record whole or cut short.
  const std::string empty = BuildZip({});
  ASSERT_EQ(empty.size(), 22u);
  const std::string junk = "\x01\x02\x03" + empty;
  std::string commentCut = junk;
  commentCut[commentCut.size() - 2] = 40;

  struct Case {
    const char* label;
    std::string bytes;
    XlsxZipResult expected;
  };
  const Case cases[] = {
      {"junk and an end record", junk, XlsxZipResult::NotPackage},
      {"junk and an end record cut short", junk.substr(0, junk.size() - 10), XlsxZipResult::NotPackage},
      {"junk and an end record without its comment", commentCut, XlsxZipResult::NotPackage},
      {"parts only", BuildZip({{"xl/workbook.xml", kSheetXml}, {"_rels/.rels", kRelsXml}}), XlsxZipResult::NotPackage},
      {"content types in a folder", BuildZip({{"xl/[Content_Types].xml", ContentTypesItem().data}}),
       XlsxZipResult::NotPackage},
      {"content types as a folder entry", BuildZip({{"[Content_Types].xml/", ""}}), XlsxZipResult::NotPackage},
      {"content types", BuildPackage({}), XlsxZipResult::Ok},
      {"content types in other case", BuildZip({{"[content_types].XML", ContentTypesItem().data}}),
       XlsxZipResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.bytes.empty());
    CXlsxZip container;
    EXPECT_EQ(container.LoadXmlxBytes(c.bytes), c.expected == XlsxZipResult::Ok ? 1 : 0);
    EXPECT_EQ(container.LastResult(), c.expected) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.GetPartCount(), c.expected == XlsxZipResult::Ok ? 1u : 0u);
  }
}

// Two entries of one part name would give the library one copy and other
// readers another: such a package is refused, naming the second entry.
// Names compare ignoring ASCII case only.
TEST(XlsxZip, DuplicatePartNamesAreRefused) {
  struct Case {
    const char* label;
    std::vector<ZipItem> items;
    XlsxZipResult expected;
    std::string part;
  };
  const Case cases[] = {
      {"same name", {{"xl/workbook.xml", kSheetXml}, {"xl/data.bin", "x"}, {"xl/workbook.xml", kRelsXml}},
       XlsxZipResult::DuplicatePart, "xl/workbook.xml"},
      {"ASCII case", {{"xl/media/image1.png", "a", 0}, {"XL/Media/IMAGE1.PNG", "b", 0}},
       XlsxZipResult::DuplicatePart, "XL/Media/IMAGE1.PNG"},
      {"content types twice", {{"[CONTENT_TYPES].XML", ContentTypesItem().data}},
       XlsxZipResult::DuplicatePart, "[CONTENT_TYPES].XML"},
      {"non-ASCII case", {{"xl/\xC3\xA9.bin", "a"}, {"xl/\xC3\x89.bin", "b"}}, XlsxZipResult::Ok, ""},
      {"a folder entry of a part's name", {{"xl/a.bin", "a"}, {"xl/a.bin/", ""}}, XlsxZipResult::Ok, ""},
      {"folder entries twice", {{"xl/", ""}, {"XL/", ""}}, XlsxZipResult::Ok, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string zip = BuildPackage(c.items);
    ASSERT_FALSE(zip.empty());
    CXlsxZip container;
    EXPECT_EQ(container.LoadXmlxBytes(zip), c.expected == XlsxZipResult::Ok ? 1 : 0);
    EXPECT_EQ(container.LastResult(), c.expected) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.LastResultPart(), c.part);
  }
}

// The size caps apply to each entry and to all of them together.
TEST(XlsxZip, SizeCapsAreSettings) {
  const std::string zip = BuildPackage({{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}});
  const uint64_t types = ContentTypesItem().data.size();
  struct CapCase {
    uint64_t entry;
    uint64_t total;
    XlsxZipResult expected;
  };
  for (const CapCase& c : std::vector<CapCase>{{600, 1200 + types, XlsxZipResult::Ok},
                                               {599, 1200 + types, XlsxZipResult::EntryTooLarge},
                                               {600, 1199 + types, XlsxZipResult::PackageTooLarge}}) {
    CXlsxZip container;
    container.SetSizeLimits({c.entry, c.total});
    EXPECT_EQ(container.LoadXmlxBytes(zip), c.expected == XlsxZipResult::Ok ? 1 : 0);
    EXPECT_EQ(container.LastResult(), c.expected);
  }
}

// Every record of the central directory is checked before any entry is
// inflated: a package that breaks a cap (or holds an entry it cannot read)
// is refused before a byte of it is inflated, so the damaged entry in front
// of the one at fault is never reached.
TEST(XlsxZip, DirectoryIsCheckedBeforeAnyEntryIsInflated) {
  const std::string first(600, 'a');
  std::string zip = BuildPackage({{"a.bin", first, 0}, {"b.bin", std::string(700, 'b')}});
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(zip, headers, error)) << error;
  ASSERT_EQ(headers.size(), 3u);
  const uint64_t total = headers[0].uncompressed + 600 + 700;
  const uint64_t ratioB = 700 / headers[2].compressed;
  ASSERT_GT(ratioB, 2u);
  zip[zip.find(first) + 10] = 'x';  // a.bin fails its CRC once inflated

  struct Case {
    const char* label;
    ZipSizeLimits limits;
    XlsxZipResult expected;
    const char* part;
  };
  const ZipSizeLimits defaults;
  const Case cases[] = {
      {"within the caps", defaults, XlsxZipResult::EntryUnreadable, "a.bin"},
      {"entry cap", {650, total, 1000}, XlsxZipResult::EntryTooLarge, "b.bin"},
      {"total cap", {700, total - 1, 1000}, XlsxZipResult::PackageTooLarge, "b.bin"},
      {"ratio cap", {700, total, ratioB - 1}, XlsxZipResult::EntryTooCompressed, "b.bin"},
      {"all caps just met", {700, total, ratioB + 1}, XlsxZipResult::EntryUnreadable, "a.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CXlsxZip container;
    container.SetSizeLimits(c.limits);
    EXPECT_EQ(container.LoadXmlxBytes(zip), 0);
    EXPECT_EQ(container.LastResult(), c.expected) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.LastResultPart(), c.part);
  }
}

// An entry that inflates to far more than its compressed size (a zip bomb
// does, near deflate's limit of about 1030:1) is refused by the ratio cap,
// 1000:1 unless set otherwise.
TEST(XlsxZip, RatioCapRefusesZipBombs) {
  const std::string zip = BuildPackage({{"xl/media/fill.bin", std::string(size_t(4) << 20, '\0')}});
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(zip, headers, error)) << error;
  const ZipHeaderPair& fill = headers.back();
  ASSERT_GT(fill.compressed, 0u);
  const uint64_t ratioAbove = (uint64_t(fill.uncompressed) + fill.compressed - 1) / fill.compressed;
  ASSERT_GT(ratioAbove, 1000u);

  struct Case {
    const char* label;
    uint64_t ratio;
    XlsxZipResult expected;
    const char* part;
  };
  const Case cases[] = {
      {"default", ZipSizeLimits().maxCompressionRatio, XlsxZipResult::EntryTooCompressed, "xl/media/fill.bin"},
      {"just below the entry's ratio", ratioAbove - 1, XlsxZipResult::EntryTooCompressed, "xl/media/fill.bin"},
      {"the entry's ratio", ratioAbove, XlsxZipResult::Ok, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZipSizeLimits limits;
    limits.maxCompressionRatio = c.ratio;
    CXlsxZip container;
    container.SetSizeLimits(limits);
    EXPECT_EQ(container.LoadXmlxBytes(zip), c.expected == XlsxZipResult::Ok ? 1 : 0);
    EXPECT_EQ(container.LastResult(), c.expected) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.LastResultPart(), c.part);
  }
}

// The size an entry announces is no allocation: an archive of a few
// kilobytes whose stored entry announces nearly 1 GiB (within the caps)
// fails once its bytes run out, having grown its buffer only as bytes came.
// A child process whose address space may grow by no more than 256 MiB
// stands for a machine without the announced memory.
TEST(XlsxZip, AnnouncedSizeIsNeverAllocatedAhead) {
  std::string zip = BuildPackage({{"xl/data.bin", std::string(4000, 'q'), 0}});
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(zip, headers, error)) << error;
  const uint32_t announced = (uint32_t(1) << 30) - 1;
  SetZipHeaderField(zip, headers.back(), kZipCompressedSize, announced);
  SetZipHeaderField(zip, headers.back(), kZipUncompressedSize, announced);
  ASSERT_LE(announced, ZipSizeLimits().maxEntryBytes);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The address space in use now (first field of statm, in pages).
    unsigned long long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "re");
    if (statm == nullptr || std::fscanf(statm, "%llu", &pages) != 1) _exit(100);
    std::fclose(statm);
    const rlim_t cap = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    struct rlimit limit = {cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(101);
    CXlsxZip container;
    const int32_t loaded = container.LoadXmlxBytes(zip);
    _exit(loaded == 0 && container.LastResult() == XlsxZipResult::EntryUnreadable &&
                  container.LastResultPart() == "xl/data.bin"
              ? 0
              : 1 + static_cast<int>(container.LastResult()));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the load died";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "result "
                                    << XlsxZipResultText(static_cast<XlsxZipResult>(WEXITSTATUS(status) - 1));
}

// A save that cannot complete leaves the target as it was and no file
// beside it.
TEST(XlsxZip, FailedSaveKeepsTheOriginal) {
  TempDir dir;
  const std::string target = dir.File("book.xlsx");
  ASSERT_TRUE(WriteFileBytes(target, "original"));

  CXlsxZip container;
  ASSERT_EQ(container.CreateXmlx(2007), 1);
  // Bytes that do not compress, so the archive outgrows the limit below.
  std::string noise(1 << 20, '\0');
  std::mt19937 random(7);
  for (char& c : noise) c = static_cast<char>(random());
  ASSERT_NE(container.CreateBinaryPart("xl/media/big.bin", noise), nullptr);

  // The disk fills up while the archive is written: a child process with a
  // file size limit stands for it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    int result = container.SaveXmlx(target);
    _exit(result == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
  EXPECT_TRUE(ReadFileBytes(target) == "original");
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"book.xlsx"});

  // A target that cannot be replaced (a directory), and one in a folder that
  // does not exist.
  const std::string folder = dir.File("folder.xlsx");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(container.SaveXmlx(folder), 0);
  EXPECT_EQ(container.LastResult(), XlsxZipResult::RenameFailed);
  EXPECT_EQ(container.SaveXmlx(dir.File("missing/book.xlsx")), 0);
  EXPECT_EQ(container.LastResult(), XlsxZipResult::CannotCreateFile);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"book.xlsx", "folder.xlsx"}));

  // Without the limit the same save replaces the target.
  ASSERT_EQ(container.SaveXmlx(target), 1);
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(ReadZip(target, entries));
  EXPECT_EQ(entries.size(), 9u);
}

}  // namespace
