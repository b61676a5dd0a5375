// Real packages through the container: every plain fixture loads and saves
// unchanged, independent readers see the same workbook in the copy, and the
// password-protected fixtures open into the parts of their plain twin.
#include "package/XlsxZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "package/ZipTestUtil.h"
#include "support/Fixtures.h"
#include "support/Interop.h"
#include "support/XmlCanon.h"

namespace {

using namespace Tabulo;
using namespace TabuloTest;

namespace fs = std::filesystem;

// Compares the entries of two archives: same names in the same order, XML
// parts equivalent, everything else byte-identical. Empty when equal.
std::string CompareEntries(const std::vector<ZipEntry>& expected, const std::vector<ZipEntry>& actual) {
  if (expected.size() != actual.size())
    return "entry count " + std::to_string(expected.size()) + " vs " + std::to_string(actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ZipEntry& a = expected[i];
    const ZipEntry& b = actual[i];
    if (a.name != b.name) return "entry " + std::to_string(i) + ": " + a.name + " vs " + b.name;
    const bool xmlName = a.name.size() >= 5 && (a.name.ends_with(".xml") || a.name.ends_with(".rels"));
    std::string canonical;
    if (xmlName && CanonicalXml(a.data, canonical)) {
      std::string difference = XmlDifference(a.data, b.data);
      if (!difference.empty()) return a.name + ": " + difference;
    } else if (a.data != b.data) {
      return a.name + ": bytes differ";
    }
  }
  return {};
}

// Entries of a directory entry ("name/") hold no part.
std::vector<ZipEntry> WithoutDirectories(std::vector<ZipEntry> entries) {
  std::erase_if(entries, [](const ZipEntry& e) { return !e.name.empty() && e.name.back() == '/'; });
  return entries;
}

TEST(XlsxZipFixtures, EveryPlainPackageSavesUnchanged) {
  const std::vector<std::string> inputs = AllPlainFixtures();
  ASSERT_GT(inputs.size(), 300u);
  TempDir dir;
  std::vector<std::string> outputs;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const std::string output = dir.File(fs::path(input).filename().string());
    CXlsxZip container;
    container.SetOptions(CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText);
    ASSERT_EQ(container.LoadXmlx(input), 1) << XlsxZipResultText(container.LastResult());
    ASSERT_EQ(container.SaveXmlx(output), 1) << XlsxZipResultText(container.LastResult());
    outputs.push_back(output);

    std::vector<ZipEntry> before, after;
    ASSERT_TRUE(ReadZip(input, before));
    ASSERT_TRUE(ReadZip(output, after));
    EXPECT_EQ(CompareEntries(WithoutDirectories(before), after), "");
  }

  // openpyxl sees the same sheets and values in every copy; a file it cannot
  // read fails the same way in both.
  const auto before = OpenpyxlDump(inputs);
  const auto after = OpenpyxlDump(outputs);
  ASSERT_EQ(before.size(), inputs.size());
  ASSERT_EQ(after.size(), outputs.size());
  for (const auto& [name, text] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name;
    EXPECT_EQ(text, it->second) << name;
  }
  EXPECT_NE(before.at("pivot_table_named_range.xlsx").find("!! ERROR"), std::string::npos);

  // LibreOffice converts a sample of copies, with the same first sheet as
  // the originals.
  const std::vector<std::string> sample = {"rich_string04.xlsx", "image01.xlsx", "LONumbers.xlsx",
                                           "merge_cells.xlsx"};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& name : sample) {
    const auto source = std::find_if(inputs.begin(), inputs.end(),
                                     [&](const std::string& p) { return fs::path(p).filename() == name; });
    ASSERT_NE(source, inputs.end()) << name;
    pairs.emplace_back(*source, dir.File(name));
  }
  EXPECT_EQ(CompareWithLibreOffice(pairs, dir.path()), "");
}

// Loaded and saved untouched, every plain package keeps each entry's
// compressed bytes, CRC and size; after every document was asked for (and,
// with the text option, each streamed part's text read and released) too.
TEST(XlsxZipFixtures, EveryPlainPackageSavedUntouchedKeepsItsCompressedBytes) {
  const std::vector<std::string> inputs = AllPlainFixtures();
  ASSERT_GT(inputs.size(), 300u);
  TempDir dir;
  const std::string output = dir.File("out.xlsx");
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    for (bool ask : {false, true}) {
      CXlsxZip container;
      container.SetOptions(CXlsxZip::kOptionKeepText | CXlsxZip::kOptionWriteDirectText);
      ASSERT_EQ(container.LoadXmlx(input), 1) << XlsxZipResultText(container.LastResult());
      for (size_t i = 0; ask && i < container.GetPartCount(); ++i) {
        CXmlsEntry* part = container.GetPartAt(i);
        part->GetDocument();
        part->GetXmlReader().ReleaseText();
      }
      ASSERT_EQ(container.SaveXmlx(output), 1) << XlsxZipResultText(container.LastResult());
      EXPECT_EQ(RawZipDifference(input, output), "") << (ask ? "documents asked" : "nothing asked");
    }
  }
}

// The parts of a loaded package, as name and serialised content.
std::vector<ZipEntry> PartsOf(const CXlsxZip& container) {
  std::vector<ZipEntry> parts;
  for (size_t i = 0; i < container.GetPartCount(); ++i) {
    const CXmlsEntry* e = container.GetPartAt(i);
    parts.push_back({e->GetName(), e->GetDocument() ? e->GetDocument()->Serialize() : e->GetBytes()});
  }
  return parts;
}

TEST(XlsxZipFixtures, EncryptedPackagesOpenWithTheirPassword) {
  const std::string plainPath = FixtureDir("encrypted") + "/plain.xlsx";
  std::vector<ZipEntry> plainEntries;
  ASSERT_TRUE(ReadZip(plainPath, plainEntries));
  CXlsxZip plain;
  ASSERT_EQ(plain.LoadXmlx(plainPath), 1);

  for (const char* file : {"standard-aes128.xlsx", "standard-aes192.xlsx", "standard-aes256.xlsx"}) {
    SCOPED_TRACE(file);
    const std::string path = FixtureDir("encrypted") + "/" + file;
    CXlsxZip container;
    ASSERT_EQ(container.LoadXmlx(path, "Tabulo-Test"), 1) << XlsxZipResultText(container.LastResult());
    EXPECT_EQ(CompareEntries(plainEntries, PartsOf(container)), "");
    EXPECT_EQ(CompareEntries(PartsOf(plain), PartsOf(container)), "");

    // The same from bytes in memory.
    CXlsxZip fromBytes;
    ASSERT_EQ(fromBytes.LoadXmlxBytes(ReadFileBytes(path), "Tabulo-Test"), 1);
    EXPECT_EQ(CompareEntries(plainEntries, PartsOf(fromBytes)), "");

    struct Refused {
      const char* label;
      std::string password;
      XlsxZipResult expected;
    };
    const Refused refused[] = {
        {"wrong", "Tabulo-test", XlsxZipResult::DecryptFailed},
        // No password: the compound file is read as a zip archive and is none.
        {"empty", "", XlsxZipResult::NotZipArchive},
        {"256 units", std::string(256, 'a'), XlsxZipResult::DecryptFailed},
    };
    for (const Refused& r : refused) {
      SCOPED_TRACE(r.label);
      CXlsxZip failing;
      EXPECT_EQ(failing.LoadXmlx(path, r.password), 0);
      EXPECT_EQ(failing.LastResult(), r.expected);
      EXPECT_EQ(failing.GetPartCount(), 0u);
    }
  }

  // A plain package given a password opens; an Agile-encrypted one fails.
  CXlsxZip withPassword;
  ASSERT_EQ(withPassword.LoadXmlx(plainPath, "Tabulo-Test"), 1);
  EXPECT_EQ(CompareEntries(plainEntries, PartsOf(withPassword)), "");
  CXlsxZip agile;
  EXPECT_EQ(agile.LoadXmlx(FixtureDir("encrypted") + "/agile.xlsx", "Password1234_"), 0);
  EXPECT_EQ(agile.LastResult(), XlsxZipResult::DecryptFailed);
  EXPECT_EQ(agile.GetPartCount(), 0u);
}

// A compound file whose streams are damaged fails cleanly and leaves nothing
// behind.
TEST(XlsxZipFixtures, DamagedCompoundFilesFailCleanly) {
  const std::string good = ReadFileBytes(FixtureDir("encrypted") + "/standard-aes128.xlsx");
  ASSERT_GT(good.size(), 4096u);
  struct Damage {
    const char* label;
    std::string bytes;
  };
  std::vector<Damage> cases;
  cases.push_back({"truncated to the header", good.substr(0, 512)});
  cases.push_back({"truncated in half", good.substr(0, good.size() / 2)});
  {
    // Every sector after the header overwritten: directory and streams gone.
    std::string wiped = good;
    for (size_t i = 512; i < wiped.size(); ++i) wiped[i] = static_cast<char>(0xFF);
    cases.push_back({"sectors overwritten", wiped});
  }
  {
    std::string flipped = good;
    for (size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);
    cases.push_back({"cipher text damaged", flipped});
  }
  TempDir dir;
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.label);
    CXlsxZip container;
    EXPECT_EQ(container.LoadXmlxBytes(d.bytes, "Tabulo-Test"), 0);
    EXPECT_NE(container.LastResult(), XlsxZipResult::Ok);
    EXPECT_EQ(container.GetPartCount(), 0u);
    const std::string path = dir.File("damaged.xlsx");
    ASSERT_TRUE(WriteFileBytes(path, d.bytes));
    EXPECT_EQ(container.LoadXmlx(path, "Tabulo-Test"), 0);
    EXPECT_EQ(container.GetPartCount(), 0u);
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"damaged.xlsx"});
}

}  // namespace
