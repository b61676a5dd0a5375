// Test helpers: locating the shared read-only fixture workbooks, reading
// the entries of a zip package without going through the library, and
// walking every part of every fixture package.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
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

// One part of a fixture package, as the walk below yields it: the path of
// the package and the entry. Both refer into the walk and change when it
// moves on.
struct FixturePart {
  const std::string& package;
  const ZipEntry& entry;
};

// Every entry of every plain fixture package (AllPlainFixtures), package by
// package, each in archive order; with a filter, only the entries whose
// names it accepts. One package is unzipped at a time, when the walk
// reaches it; a package that cannot be read is reported as a failure of the
// running test, naming it, and skipped. Walked in a plain loop, so that an
// ASSERT in the loop body ends the test:
//
//   for (const auto& [package, entry] : TabuloTest::FixtureParts(IsStylesPart)) { ... }
class FixtureParts {
 public:
  using NameFilter = std::function<bool(const std::string& name)>;

  explicit FixtureParts(NameFilter filter = {});
  FixtureParts(const FixtureParts&) = delete;
  FixtureParts& operator=(const FixtureParts&) = delete;

  // The packages walked, in walking order.
  const std::vector<std::string>& Packages() const { return packages_; }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = FixturePart;
    using difference_type = std::ptrdiff_t;

    FixturePart operator*() const { return {walk_->packages_[walk_->package_], walk_->entries_[walk_->entry_]}; }
    Iterator& operator++() {
      walk_->Advance();
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return walk_->AtEnd(); }

   private:
    friend class FixtureParts;
    explicit Iterator(FixtureParts* walk) : walk_(walk) {}
    FixtureParts* walk_;
  };

  // The walk starts anew at each begin().
  Iterator begin();
  std::default_sentinel_t end() const { return {}; }

 private:
  bool AtEnd() const { return package_ >= packages_.size(); }
  void Advance() {
    ++entry_;
    Seek();
  }
  // Stops at the first accepted entry from the current one on, unzipping
  // the following packages as needed; at the end past the last package.
  void Seek();

  NameFilter filter_;
  std::vector<std::string> packages_;
  size_t package_ = 0;   // the package walked
  bool loaded_ = false;  // whether entries_ holds its entries
  std::vector<ZipEntry> entries_;
  size_t entry_ = 0;
};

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
