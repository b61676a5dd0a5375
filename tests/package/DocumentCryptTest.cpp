#include "package/CompoundFile.h"
#include "package/DocumentCrypt.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace Tabulo;
using namespace TabuloTest;

TEST(DocumentCrypt, Smoke) {
  std::string plain = ReadFileBytes(FixtureDir("encrypted") + "/plain.xlsx");
  for (const char* name : {"standard-aes128.xlsx", "standard-aes192.xlsx", "standard-aes256.xlsx"}) {
    std::string out;
    EXPECT_TRUE(DecryptPackageFile(FixtureDir("encrypted") + "/" + name, "Tabulo-Test", out)) << name;
    EXPECT_EQ(out.size(), plain.size());
    EXPECT_TRUE(out == plain) << name;
  }
}
