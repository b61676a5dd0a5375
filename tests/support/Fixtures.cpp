/*
 * Finds fixture workbooks, packs and unpacks zip files through minizip, and wraps temporary
 * directories, whole-file reads and writes, and shell commands. The walk over fixture parts is
 * driven by Seek, which keeps its position in the FixtureParts object and loads each package
 * through ReadZip. Iterators only point back to that object, so two of them taken from one walk
 * move together.
 */
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace TabuloTest {

std::string FixtureDir(const std::string& folder) { return std::string(TABULO_FIXTURES) + "/" + folder; }

std::vector<std::string> FixtureFiles(const std::string& folder, const std::vector<std::string>& extensions) {
  std::vector<std::string> out;
  std::error_code ec;
  // With ec passed, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(FixtureDir(folder), ec)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
      out.push_back(e.path().string());
    }
  }
  // Directory order is unspecified; sorting makes the walk the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> AllPlainFixtures() {
  auto a = FixtureFiles("excel");
  auto b = FixtureFiles("various");
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

FixtureParts::FixtureParts(NameFilter filter) : filter_(std::move(filter)), packages_(AllPlainFixtures()) {}

FixtureParts::Iterator FixtureParts::begin() {
  package_ = 0;
  loaded_ = false;
  Seek();
  return Iterator(this);
}

// Resumes at entry_, so a caller must step past the current entry first, as Advance does. If a
// package has three entries and the filter accepts only the second, the first call stops at entry_
// 1; the next starts at 2, finds nothing and moves to the following package.
void FixtureParts::Seek() {
  while (package_ < packages_.size()) {
    if (!loaded_) {
      loaded_ = true;
      entry_ = 0;
      if (!ReadZip(packages_[package_], entries_)) {
        ADD_FAILURE() << packages_[package_] << ": cannot read the zip";
        // ReadZip keeps the entries it read before failing; dropping them makes the loop below
        // skip the whole package.
        entries_.clear();
      }
    }
    for (; entry_ < entries_.size(); ++entry_) {
      if (!filter_ || filter_(entries_[entry_].name)) return;
    }
    ++package_;
    loaded_ = false;
  }
  entries_.clear();
}

bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    // After one failure the remaining steps are skipped, but the loop ends normally so that
    // zipClose still runs.
    ok = ok && zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

bool ReadZip(const std::string& path, std::vector<ZipEntry>& entries) {
  entries.clear();
  unzFile zf = unzOpen64(path.c_str());
  if (!zf) return false;
  bool ok = true;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(zf) != UNZ_OK) {
      ok = false;
      break;
    }
    ZipEntry e;
    e.name = name;
    e.data.resize(static_cast<size_t>(info.uncompressed_size));
    int n = e.data.empty() ? 0 : unzReadCurrentFile(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
    // Closing also reports a checksum mismatch once all the data has been read, so damaged content
    // fails here.
    if (unzCloseCurrentFile(zf) != UNZ_OK || n != static_cast<int>(e.data.size())) {
      ok = false;
      break;
    }
    entries.push_back(std::move(e));
  }
  unzClose(zf);
  return ok;
}

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "tabulo-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, which is why it gets a writable buffer. On failure
  // path_ stays empty and the destructor removes nothing.
  if (char* p = mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
  // The error code keeps remove_all from throwing out of the destructor, which would end the
  // program.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteFileBytes(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  if (output) *output = out;
  // Gives -1 for a command ended by a signal, as for a failed popen.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace TabuloTest
