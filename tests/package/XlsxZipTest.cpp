#include "package/XlsxZip.h"

#include "framework/TempFile.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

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
#include "support/XmlCanon.h"

namespace {

using namespace Tabulo;
using namespace TabuloTest;

constexpr const char* kSheetXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
constexpr const char* kRelsXml =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";

// A worksheet with rows between other children, and a shared strings part.
constexpr const char* kRowsSheetXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:B2"/>)"
    R"(<sheetData><row r="1"><c r="A1"><v>1.5</v></c><c r="B1" t="s"><v>0</v></c></row>)"
    R"(<row r="2"><c r="A2"><f>A1*2</f><v>3</v></c></row></sheetData>)"
    R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";
constexpr const char* kRows =
    R"(<row r="1"><c r="A1"><v>1.5</v></c><c r="B1" t="s"><v>0</v></c></row>)"
    R"(<row r="2"><c r="A2"><f>A1*2</f><v>3</v></c></row>)";
constexpr const char* kSstXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
    R"(<si><t>one</t></si><si><t xml:space="preserve"> two </t></si></sst>)";

// A small package of every kind of part: XML parts deflated and stored, a
// worksheet and shared strings, a picture, a part that does not parse.
std::vector<ZipItem> MixedItems() {
  return {{"xl/workbook.xml", kSheetXml},
          {"xl/worksheets/sheet1.xml", kRowsSheetXml},
          {"xl/sharedStrings.xml", kSstXml},
          {"xl/_rels/workbook.xml.rels", kRelsXml, 0},
          {"xl/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10) + std::string(3000, 'p')},
          {"xl/broken.xml", "<a><b></a>"}};
}

// The inflated content of one entry of a saved archive.
std::string EntryData(const std::string& path, const std::string& name) {
  std::vector<ZipEntry> entries;
  if (!ReadZip(path, entries)) return "(unreadable)";
  for (const ZipEntry& e : entries)
    if (e.name == name) return e.data;
  return "(missing)";
}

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

// No part is parsed at load or at save: each part's document (and, with
// option bit 0, the text of worksheets and shared strings) is made on the
// first request for it, for that part alone.
TEST(XlsxZip, PartsAreParsedOnlyWhenAsked) {
  const std::string zip = BuildPackage(MixedItems());
  for (uint32_t options : {0u, CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText}) {
    SCOPED_TRACE(options);
    const bool keepText = options != 0;
    CXlsxZip container;
    container.SetOptions(options);
    ASSERT_EQ(container.LoadXmlxBytes(zip), 1) << XlsxZipResultText(container.LastResult());
    auto made = [&] {
      std::vector<std::string> names;
      for (size_t i = 0; i < container.GetPartCount(); ++i)
        if (container.GetPartAt(i)->IsDocumentMade()) names.push_back(container.GetPartAt(i)->GetName());
      return names;
    };
    // Names, records and the readers of parts without text ask nothing.
    for (size_t i = 0; i < container.GetPartCount(); ++i) {
      const CXmlsEntry* e = container.GetPartAt(i);
      EXPECT_FALSE(e->GetName().empty());
      EXPECT_GT(e->GetZipInfo().uncompressedSize, 0u);
      if (e->GetName() != "xl/worksheets/sheet1.xml" && e->GetName() != "xl/sharedStrings.xml") {
        EXPECT_FALSE(e->GetXmlReader().HasText());
      }
    }
    TempDir dir;
    ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
    EXPECT_EQ(made(), std::vector<std::string>{});

    ASSERT_NE(container.GetPart("xl/workbook.xml")->GetDocument(), nullptr);
    EXPECT_EQ(made(), std::vector<std::string>{"xl/workbook.xml"});
    // A picture has no document to make; a part that does not parse is
    // found out when asked.
    EXPECT_EQ(container.GetPart("xl/media/image1.png")->GetDocument(), nullptr);
    EXPECT_TRUE(container.GetPart("xl/broken.xml")->IsUnparsedXml());
    EXPECT_EQ(made(), (std::vector<std::string>{"xl/workbook.xml", "xl/broken.xml"}));

    // The reader of a worksheet asks for its text, which comes with the
    // document; once the streamed reading released it, it is not made again.
    CXmlsEntry* sheet = container.GetPart("xl/worksheets/sheet1.xml");
    COrvXml& reader = sheet->GetXmlReader();
    EXPECT_EQ(sheet->IsDocumentMade(), keepText);
    EXPECT_EQ(reader.State(), keepText ? 1 : 0);
    if (!keepText) continue;
    EXPECT_EQ(reader.Text(), kRowsSheetXml);
    ASSERT_TRUE(reader.ReleaseText());
    EXPECT_EQ(sheet->GetXmlReader().State(), 2);
    EXPECT_NE(sheet->GetDocument(), nullptr);
    EXPECT_EQ(sheet->GetXmlReader().State(), 2);
    EXPECT_FALSE(container.GetPart("xl/sharedStrings.xml")->IsDocumentMade());
  }
}

// A part whose document was never made, or is still what was parsed, is
// written from its original bytes: the compressed bytes are copied with
// their CRC, size, method and level flags, so an untouched package saves
// entry for entry as it was, whatever was read of it.
TEST(XlsxZip, UntouchedPartsKeepTheirCompressedBytes) {
  TempDir dir;
  const std::string input = dir.File("in.xlsx");
  ASSERT_TRUE(WriteFileBytes(input, BuildPackage(MixedItems())));
  struct Case {
    const char* label;
    uint32_t options;
    bool askEverything;
  };
  const Case cases[] = {
      {"nothing asked", 0, false},
      {"every document and all bytes asked", 0, true},
      {"with text, nothing asked", CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText, false},
      {"with text, everything asked and the texts read", CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CXlsxZip container;
    container.SetOptions(c.options);
    ASSERT_EQ(container.LoadXmlx(input), 1);
    if (c.askEverything) {
      for (size_t i = 0; i < container.GetPartCount(); ++i) {
        CXmlsEntry* e = container.GetPartAt(i);
        e->GetDomParam();
        e->GetBytes();
        COrvXml& reader = e->GetXmlReader();
        if (reader.State() == 1) {
          ASSERT_TRUE(reader.Begin());
          while (reader.Next(false)) {
          }
          reader.ReleaseText();
        }
      }
    }
    const std::string output = dir.File("out.xlsx");
    ASSERT_EQ(container.SaveXmlx(output), 1);
    EXPECT_EQ(RawZipDifference(input, output), "");
  }
}

// A changed document is serialised and deflated; so is one that a writer
// put its tree back into, even as it was. A change undone leaves the part
// untouched.
TEST(XlsxZip, ChangedDocumentIsWrittenFromIt) {
  TempDir dir;
  const std::string input = dir.File("in.xlsx");
  ASSERT_TRUE(WriteFileBytes(input, BuildPackage(MixedItems())));
  CXlsxZip container;
  ASSERT_EQ(container.LoadXmlx(input), 1);
  CXmlDocument* workbook = container.GetPart("xl/workbook.xml")->GetDocument();
  ASSERT_NE(workbook, nullptr);
  pugi::xml_node root = ToPugi(workbook->DocumentElement());
  root.append_attribute("changed") = "1";
  const std::string output = dir.File("out.xlsx");
  ASSERT_EQ(container.SaveXmlx(output), 1);
  EXPECT_EQ(EntryData(output, "xl/workbook.xml"), workbook->Serialize());
  EXPECT_NE(workbook->Serialize().find("changed=\"1\""), std::string::npos);
  EXPECT_EQ(RawZipDifference(input, output), "xl/workbook.xml: method or level differs");

  root.remove_attribute("changed");
  ASSERT_EQ(container.SaveXmlx(output), 1);
  EXPECT_EQ(RawZipDifference(input, output), "");

  // The same tree written again; and a stored part changed stays stored.
  const std::string uri = root.attribute("xmlns").value();
  root.remove_attribute("xmlns");
  root.prepend_attribute("xmlns") = uri.c_str();
  CXmlDocument* rels = container.GetPart("xl/_rels/workbook.xml.rels")->GetDocument();
  ASSERT_EQ(rels->Parse(kSheetXml), kDomOk);
  ASSERT_EQ(container.SaveXmlx(output), 1);
  EXPECT_EQ(EntryData(output, "xl/workbook.xml"), workbook->Serialize());
  EXPECT_EQ(EntryData(output, "xl/_rels/workbook.xml.rels"), rels->Serialize());
  std::vector<RawZipEntry> raw;
  ASSERT_TRUE(ReadRawZip(output, raw));
  EXPECT_EQ(raw[1].flags & 6, 6u);  // deflated anew at level 1
  EXPECT_EQ(raw[4].method, 0);
}

// With option bit 0 the document of a worksheet leaves out the rows and
// that of the shared strings part its items, which the streamed readers
// read from the text; a comment stands in their place. Wherever such a
// document is written while the comment still stands, the content goes
// back in its place.
TEST(XlsxZip, StreamedContentIsLeftOutOfTheDocument) {
  const std::string zip = BuildPackage(MixedItems());
  CXlsxZip plain;
  ASSERT_EQ(plain.LoadXmlxBytes(zip), 1);
  CXlsxZip container;
  container.SetOptions(CXlsxZip::kOptionKeepText);
  ASSERT_EQ(container.LoadXmlxBytes(zip), 1);

  auto childNames = [](pugi::xml_node node) {
    std::string names;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      names += (child.type() == pugi::node_comment ? std::string("#comment") : std::string(child.name())) + " ";
    return names;
  };
  CXmlsEntry* sheet = container.GetPart("xl/worksheets/sheet1.xml");
  pugi::xml_node root = ToPugi(sheet->GetDocument()->DocumentElement());
  EXPECT_EQ(childNames(root), "dimension sheetData pageMargins ");
  EXPECT_EQ(childNames(root.child("sheetData")), "#comment ");
  EXPECT_EQ(sheet->GetXmlReader().Text(), kRowsSheetXml);
  EXPECT_EQ(sheet->GetDomParam().strNamespace, "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
  CXmlsEntry* sst = container.GetPart("xl/sharedStrings.xml");
  EXPECT_EQ(childNames(ToPugi(sst->GetDocument()->DocumentElement())), "#comment ");
  EXPECT_STREQ(ToPugi(sst->GetDocument()->DocumentElement()).attribute("count").value(), "2");
  // Without the option the documents are whole.
  EXPECT_EQ(childNames(ToPugi(plain.GetPart("xl/worksheets/sheet1.xml")->GetDocument()->DocumentElement()).child("sheetData")),
            "row row ");

  // Changed elsewhere in the document: written whole, the rows as they were.
  root.append_attribute("changed") = "1";
  ToPugi(sst->GetDocument()->DocumentElement()).attribute("count") = "3";
  TempDir dir;
  ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
  std::string expectedSheet = plain.GetPart("xl/worksheets/sheet1.xml")->GetDocument()->Serialize();
  expectedSheet.replace(expectedSheet.find("><dimension"), 1, " changed=\"1\">");
  EXPECT_EQ(EntryData(dir.File("out.xlsx"), "xl/worksheets/sheet1.xml"), expectedSheet);
  EXPECT_NE(expectedSheet.find(kRows), std::string::npos);
  const std::string savedSst = EntryData(dir.File("out.xlsx"), "xl/sharedStrings.xml");
  EXPECT_EQ(XmlDifference(std::string(kSstXml).replace(std::string(kSstXml).find("count=\"2\""), 9, "count=\"3\""),
                          savedSst),
            "");
  // A copy is whole too.
  CXmlsEntry* copy = container.CopyPart("xl/worksheets/sheet2.xml", sheet);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetDocument()->Serialize(), expectedSheet);

  // Once the part's tree was written into the document, the comment is gone
  // and the document is written as it stands.
  CXlsxNodeList(sheet->GetDocument(), FromPugi(root.child("sheetData"))).RemoveChild(std::nullopt);
  root.child("sheetData").append_child("row").append_attribute("r") = "7";
  ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
  const std::string saved = EntryData(dir.File("out.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_NE(saved.find("<sheetData><row r=\"7\"/></sheetData>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("tabulo"), std::string::npos);
}

// The content is left out only where the document parser would read it
// too: a worksheet damaged inside its sheet data does not parse and is kept
// as its bytes, as every part that does not parse; one whose sheet data
// holds what the check passes over (comments, processing instructions, a
// "<" in an attribute value) gets its whole document.
TEST(XlsxZip, SheetDataTheParserRefusesKeepsThePartAsBytes) {
  const std::string head =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)";
  const std::string tail = R"(</row></sheetData></worksheet>)";
  struct Case {
    const char* cells;
    bool parses;
    bool leftOut;
  };
  const Case cases[] = {
      {R"(<c r="A1"><v>1</v></c>)", true, true},
      {R"(<c r = 'A1' ><v>a &amp; b</v ></c>)", true, true},
      {R"(<c r="A1"><v>1</c>)", false, false},
      {R"(<c r="A1><v>1</v></c>)", false, false},
      {R"(<c r="A1" s><v>1</v></c>)", false, false},
      {R"(<c r="A1"s="1"><v>1</v></c>)", false, false},
      {R"(<c r="A1"><v>1</v></c x>)", false, false},
      {R"(<c 1r="A1"><v>1</v></c>)", false, false},
      {R"(<c r='A1"><v>1</v></c>)", false, false},
      {R"(<c r=A1><v>1</v></c>)", false, false},
      {R"(<c r="A1"><v><![CDATA[1</v></c>)", false, false},
      {R"(<c r="A1"><v>1</v></c><!DOCTYPE x>)", false, false},
      {R"(<c r="A1"><v>1</v></c></x>)", false, false},
      {R"(<c r="A1"><v>1</v></c><d>)", false, false},
      {R"(<c r="A1"><v>1 < 2</v></c>)", false, false},
      {R"(<c r="A1"><!-- note --><v>1</v></c>)", true, false},
      {R"(<c r="A1"><v>1</v></c><?pi x?>)", true, false},
      {R"(<c r="A<1"><v>1</v></c>)", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    const std::string xml = head + c.cells + tail;
    CXmlDocument whole;
    ASSERT_EQ(whole.Parse(xml) == kDomOk, c.parses);
    CXlsxZip container;
    container.SetOptions(CXlsxZip::kOptionKeepText);
    ASSERT_EQ(container.LoadXmlxBytes(BuildPackage({{"xl/worksheets/sheet1.xml", xml}})), 1);
    CXmlsEntry* sheet = container.GetPart("xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet->IsUnparsedXml(), !c.parses);
    EXPECT_EQ(sheet->GetXmlReader().HasText(), c.parses);
    if (!c.parses) {
      EXPECT_EQ(sheet->GetBytes(), xml);
      TempDir dir;
      ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
      EXPECT_EQ(EntryData(dir.File("out.xlsx"), "xl/worksheets/sheet1.xml"), xml);
      continue;
    }
    const pugi::xml_node data = ToPugi(sheet->GetDocument()->DocumentElement()).child("sheetData");
    EXPECT_EQ(data.first_child().type() == pugi::node_comment, c.leftOut);
    if (!c.leftOut) {
      EXPECT_EQ(sheet->GetDocument()->Serialize(), whole.Serialize());
    }
  }
}

// A deflate stream followed by bytes of no use inside the entry reads as
// minizip reads it; the part is deflated anew at save rather than copied
// with those bytes.
TEST(XlsxZip, EntryWithBytesAfterItsStreamIsDeflatedAnew) {
  const std::string content(3000, 'z');
  std::string stream(compressBound(content.size()) + 64, '\0');
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(stream.data());
  z.avail_out = static_cast<uInt>(stream.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  stream.resize(z.total_out);
  deflateEnd(&z);
  stream += "trailing";

  TempDir dir;
  const std::string path = dir.File("in.xlsx");
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  const ZipItem types = ContentTypesItem();
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip64(zf, types.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(zf, types.data.data(), static_cast<unsigned>(types.data.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
  ASSERT_EQ(zipOpenNewFileInZip2(zf, "xl/data.bin", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1), ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(zf, stream.data(), static_cast<unsigned>(stream.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZipRaw(zf, content.size(), crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                                           static_cast<uInt>(content.size()))),
            ZIP_OK);
  ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);

  CXlsxZip container;
  ASSERT_EQ(container.LoadXmlx(path), 1) << XlsxZipResultText(container.LastResult());
  EXPECT_EQ(container.GetPart("xl/data.bin")->GetBytes(), content);
  ASSERT_EQ(container.SaveXmlx(dir.File("out.xlsx")), 1);
  std::vector<RawZipEntry> saved;
  ASSERT_TRUE(ReadRawZip(dir.File("out.xlsx"), saved));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_NE(saved[1].compressed, stream);
  EXPECT_EQ(EntryData(dir.File("out.xlsx"), "xl/data.bin"), content);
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

// The ratio cap holds the compressed bytes the entry's deflate stream is
// made of, not the compressed size its headers announce: an archive may
// announce as many compressed bytes as it holds after the entry's start (here
// a stored entry of random bytes follows), so that the headers meet any cap.
TEST(XlsxZip, RatioCapHoldsTheBytesInflated) {
  std::string padding((size_t(1) << 20) + 65536, '\0');
  std::mt19937 random(1);
  for (char& c : padding) c = static_cast<char>(random());
  const std::string honest = BuildPackage(
      {{"xl/media/fill.bin", std::string(size_t(1) << 20, '\0')}, {"xl/media/pad.bin", padding, 0}});
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(honest, headers, error)) << error;
  const ZipHeaderPair& fill = headers[1];
  ASSERT_EQ(fill.name, "xl/media/fill.bin");
  ASSERT_GT(fill.uncompressed / fill.compressed, 500u);
  std::string lying = honest;
  SetZipHeaderField(lying, fill, kZipCompressedSize, fill.uncompressed);

  struct Case {
    const char* label;
    const std::string& zip;
    uint64_t ratio;
    XlsxZipResult expected;
  };
  const Case cases[] = {
      {"announced honestly", honest, 10, XlsxZipResult::EntryTooCompressed},
      {"announcing as many compressed bytes as inflated", lying, 10, XlsxZipResult::EntryTooCompressed},
      {"announcing so, within the cap", lying, 2000, XlsxZipResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZipSizeLimits limits;
    limits.maxCompressionRatio = c.ratio;
    CXlsxZip container;
    container.SetSizeLimits(limits);
    EXPECT_EQ(container.LoadXmlxBytes(c.zip), c.expected == XlsxZipResult::Ok ? 1 : 0);
    EXPECT_EQ(container.LastResult(), c.expected) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.LastResultPart(), c.expected == XlsxZipResult::Ok ? "" : "xl/media/fill.bin");
  }
}

// An entry announcing more compressed bytes than the whole archive holds is
// refused with the directory, before any entry is read (the damaged one in
// front of it is never reached), from memory as from a file.
TEST(XlsxZip, CompressedSizeBeyondTheArchiveIsRefused) {
  const std::string first(600, 'a');
  std::string zip = BuildPackage({{"a.bin", first, 0}, {"b.bin", std::string(700, 'b')}});
  std::vector<ZipHeaderPair> headers;
  std::string error;
  ASSERT_TRUE(ReadZipHeaders(zip, headers, error)) << error;
  zip[zip.find(first) + 10] = 'x';  // a.bin fails its CRC once read
  SetZipHeaderField(zip, headers[2], kZipCompressedSize, static_cast<uint32_t>(zip.size() + 1));
  TempDir dir;
  const std::string path = dir.File("long.xlsx");
  ASSERT_TRUE(WriteFileBytes(path, zip));
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "file" : "bytes");
    CXlsxZip container;
    EXPECT_EQ(fromFile ? container.LoadXmlx(path) : container.LoadXmlxBytes(zip), 0);
    EXPECT_EQ(container.LastResult(), XlsxZipResult::EntryUnreadable) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(container.LastResultPart(), "b.bin");
  }
}

// The size an entry announces is no allocation: an archive of a few
// kilobytes whose stored entry announces nearly 1 GiB (within the caps)
// fails without ever holding a buffer of that size.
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
