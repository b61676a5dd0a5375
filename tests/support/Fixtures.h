// Test helpers: locating the shared read-only fixture workbooks and reading
// the entries of a zip package without going through the library.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TabuloTest {

struct ZipEntry {
  std::string name;
  std::string data;
};

// Absolute path of a fixture folder ("excel", "various", "encrypted").
std::string FixtureDir(const std::string& folder);

// Sorted paths of the files in a fixture folder with the given extensions
// (".xlsx", ".xlsm"); empty extensions means every file.
std::vector<std::string> FixtureFiles(const std::string& folder,
                                      const std::vector<std::string>& extensions = {".xlsx", ".xlsm"});

// Every package of excel/ and various/.
std::vector<std::string> AllPlainFixtures();

// All entries of a zip file in archive order; false when it cannot be read.
bool ReadZip(const std::string& path, std::vector<ZipEntry>& entries);
// Writes the (name, bytes) entries, deflated, as a new zip file at path;
// false when any step fails.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// A fresh private directory that is removed (recursively) on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& data);

// Runs a command through /bin/sh, returns its exit status and captures stdout.
int RunCommand(const std::string& command, std::string* output = nullptr);

}  // namespace TabuloTest
