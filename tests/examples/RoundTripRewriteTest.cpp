// The round-trip example with --rewrite: every part that has element classes
// is read into its typed tree, marked modified and written back; what
// openpyxl and LibreOffice read from the copies must equal the originals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/Fixtures.h"
#include "support/Interop.h"

namespace {

using namespace TabuloTest;
namespace fs = std::filesystem;

TEST(RoundTripRewrite, EveryFixtureReadsTheSameAfterARewrite) {
  const std::vector<std::string> inputs = AllPlainFixtures();
  ASSERT_GT(inputs.size(), 300u);
  TempDir dir;
  const std::string program = std::string(TABULO_BINARY_DIR) + "/tabulo-roundtrip";
  ASSERT_TRUE(fs::exists(program));

  // One shell line runs the example over every fixture, eight at a time.
  const std::string list = dir.File("inputs.txt");
  std::string names;
  std::vector<std::string> outputs;
  for (const std::string& input : inputs) {
    names += input + "\n";
    outputs.push_back(dir.File(fs::path(input).filename().string()));
  }
  ASSERT_TRUE(WriteFileBytes(list, names));
  std::string log;
  const int status = RunCommand("xargs -d '\\n' -P 8 -I{} sh -c '" + program + " --rewrite \"$1\" " +
                                    ShellQuote(dir.path()) + "/\"$(basename \"$1\")\" >/dev/null' _ {} < " +
                                    ShellQuote(list) + " 2>&1",
                                &log);
  EXPECT_EQ(status, 0) << log;

  const auto before = OpenpyxlDump(inputs);
  const auto after = OpenpyxlDump(outputs);
  ASSERT_EQ(before.size(), inputs.size());
  for (const auto& [name, text] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name;
    EXPECT_EQ(text, it->second) << name;
  }

  // A handful of copies with tables, merged cells, rich text, hyperlinks,
  // conditional formats and pictures converted by LibreOffice.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* name : {"table05.xlsx", "hyperlink04.xlsx", "cond_format10.xlsx", "merge_cells.xlsx",
                           "rich_text_stress.xlsx", "image01.xlsx"}) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (fs::path(inputs[i]).filename() == name) pairs.emplace_back(inputs[i], outputs[i]);
    }
  }
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(CompareWithLibreOffice(pairs, dir.path()), "");
}

}  // namespace
