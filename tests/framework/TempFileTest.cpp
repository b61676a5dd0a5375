/*
 * Exercises CXlsTemporaryFile and the private directory it uses when no folder is given, with real
 * files on a POSIX system. Create makes the file and keeps it open unless called with true, the
 * write calls fill it, Close writes out what is still buffered, and Remove or the destructor
 * deletes it. Contents are therefore read back by path only after Close. Some tests change state
 * of the whole process, such as the private directory, the file size limit and a signal handler,
 * and later tests depend on what they leave behind.
 */
#include "framework/TempFile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Fixtures.h"

using namespace Tabulo;

namespace {

// lstat does not follow links, so a dangling symbolic link left at the path still counts as
// existing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Returns the type bits along with the permissions. The 0 for a missing path fails both S_ISREG
// and S_ISDIR.
mode_t Mode(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string DirName(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Bytes of every value, NUL included, in an order that shows misplaced runs.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  // A fixed seed and wrapping unsigned arithmetic give the same bytes on every run.
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(x >> 16);
  }
  return s;
}

// The descriptor of this process that is open on `path`, or -1.
int FindOpenDescriptor(const std::string& path) {
  // Relies on Linux, where each entry of this directory is a link to the file the descriptor has
  // open.
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int found = -1;
  while (dirent* e = readdir(dir)) {
    char link[4096];
    const std::string entry = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = readlink(entry.c_str(), link, sizeof link - 1);
    // readlink adds no terminating NUL, so the string is built from the returned length. "." and
    // ".." are not links; for them it returns -1 and they are skipped.
    if (n > 0 && std::string(link, static_cast<size_t>(n)) == path) found = atoi(e->d_name);
  }
  closedir(dir);
  return found;
}

}  // namespace

// The directory is made once and handed out again as long as it still exists with mode 0700. The
// rmdir below works only on an empty directory, so no temporary file may be left in it at that
// point.
TEST(TempFile, PrivateDirectoryUnderTmpdir) {
  const std::string dir = GetPrivateTempDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(GetPrivateTempDirectory(), dir);  // one per process
  const mode_t mode = Mode(dir);
  EXPECT_TRUE(S_ISDIR(mode));
  EXPECT_EQ(mode & 0777, 0700u);
  struct stat st;
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
  const char* env = getenv("TMPDIR");
  // Only an absolute TMPDIR counts. Trailing slashes are cut off because DirName returns none.
  std::string base = (env != nullptr && env[0] == '/') ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  EXPECT_EQ(DirName(dir), base);

  // a directory that has disappeared (or been opened up) is replaced
  ASSERT_EQ(rmdir(dir.c_str()), 0);
  const std::string again = GetPrivateTempDirectory();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(Mode(again) & 0777, 0700u);
  ASSERT_EQ(chmod(again.c_str(), 0755), 0);
  const std::string third = GetPrivateTempDirectory();
  EXPECT_NE(third, again);
  EXPECT_EQ(Mode(third) & 0777, 0700u);
  // The opened-up directory is no longer in use and has to be removed here; `third` stays as the
  // current one for later tests.
  rmdir(again.c_str());
}

TEST(TempFile, NamedWithPrefixPrivateAndGoneAfterDestruction) {
  for (const char* prefix : {"KWJ", "XLE", "XLX"}) {
    SCOPED_TRACE(prefix);
    std::string path;
    {
      // An empty folder selects the private directory.
      CXlsTemporaryFile file({}, prefix);
      EXPECT_TRUE(file.GetPath().empty());
      ASSERT_TRUE(file.Create(true));
      path = file.GetPath();
      EXPECT_FALSE(file.IsOpen());
      // rfind with start position 0 can match only at the beginning, so this is a "starts with"
      // check.
      EXPECT_EQ(BaseName(path).rfind(prefix, 0), 0u) << path;
      EXPECT_GT(BaseName(path).size(), 3u);
      EXPECT_EQ(DirName(path), GetPrivateTempDirectory());
      const mode_t mode = Mode(path);
      EXPECT_TRUE(S_ISREG(mode));
      EXPECT_EQ(mode & 0777, 0600u);
      EXPECT_EQ(TabuloTest::ReadFileBytes(path), "");
    }
    EXPECT_FALSE(Exists(path));
  }
}

TEST(TempFile, OpenFileIsCloseOnExecAndNamesAreUnique) {
  CXlsTemporaryFile a, b;
  ASSERT_TRUE(a.Create(false));
  ASSERT_TRUE(b.Create(false));
  EXPECT_NE(a.GetPath(), b.GetPath());
  EXPECT_TRUE(a.IsOpen());
  // Finds the descriptor from outside through the path. Without FD_CLOEXEC a program started by
  // exec would inherit the open file.
  const int fd = FindOpenDescriptor(a.GetPath());
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(Mode(a.GetPath()) & 0777, 0600u);
}

TEST(TempFile, ContentsEqualWhateverTheWritePattern) {
  const size_t B = CXlsTemporaryFile::kBufferSize;
  struct Case {
    const char* what;
    size_t total;
    // A list for a non-zero total needs at least one non-zero size, or the write loop would never
    // end.
    std::vector<size_t> chunks;  // repeated until total bytes are written
    bool buffered;
  };
  const Case cases[] = {
      {"one large buffered write", 20000, {20000}, true},
      {"single bytes", 20000, {1}, true},
      {"exactly one buffer", B, {B}, true},
      {"buffer then one byte", B + 1, {B, 1}, true},
      {"odd sizes across buffer ends", 5 * B + 17, {1, 7000, 3, B - 1, 2, B + 5}, true},
      {"several buffers at once", 3 * B + 100, {3 * B + 100}, true},
      {"zero-length chunks between", 1000, {0, 10, 0, 990}, true},
      {"unbuffered chunks", 70000, {4096, 1, 30000}, false},
      {"nothing", 0, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = Pattern(c.total);
    CXlsTemporaryFile file;
    ASSERT_TRUE(file.Create());
    size_t pos = 0;
    // The empty list of the last case does no harm: its total is 0, so the loop body with the
    // modulo is never entered.
    for (size_t i = 0; pos < c.total; ++i) {
      // The last chunk is cut to fit. For 70000 bytes in chunks of 4096, 1 and 30000, two rounds
      // write 68194 and the seventh chunk shrinks from 4096 to 1806.
      const size_t n = std::min(c.chunks[i % c.chunks.size()], c.total - pos);
      ASSERT_TRUE(c.buffered ? file.BufWrite(data.data() + pos, n) : file.Write(data.data() + pos, n));
      pos += n;
    }
    ASSERT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of binary bytes.
    EXPECT_TRUE(TabuloTest::ReadFileBytes(file.GetPath()) == data);
  }

  // a zero-byte buffered write on a new file writes nothing
  CXlsTemporaryFile empty;
  ASSERT_TRUE(empty.Create());
  // A null pointer is accepted when the length is 0.
  EXPECT_TRUE(empty.BufWrite(nullptr, 0));
  EXPECT_TRUE(empty.Close());
  EXPECT_EQ(TabuloTest::ReadFileBytes(empty.GetPath()), "");

  // text chunks and the one-step form
  CXlsTemporaryFile text;
  ASSERT_TRUE(text.Create());
  EXPECT_TRUE(text.BufWriteStr("<row r=\"1\">"));
  EXPECT_TRUE(text.BufWriteStr(""));
  EXPECT_TRUE(text.BufWriteStr("</row>"));
  EXPECT_TRUE(text.Close());
  EXPECT_EQ(TabuloTest::ReadFileBytes(text.GetPath()), "<row r=\"1\"></row>");
  CXlsTemporaryFile once;
  const std::string bytes = Pattern(100000);
  // Creates, writes and closes in one call, hence no Close before reading.
  ASSERT_TRUE(once.CreateWrite(bytes.data(), bytes.size()));
  EXPECT_FALSE(once.IsOpen());
  EXPECT_TRUE(TabuloTest::ReadFileBytes(once.GetPath()) == bytes);
}

// One object goes through its states in order: no file, closed file, open file with buffered
// bytes, removed. Paths are copied out first, since the object forgets its old path on the next
// Create or Remove.
TEST(TempFile, LifecycleRemovesEveryFile) {
  CXlsTemporaryFile file;
  // without a file nothing can be written and removing does nothing
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_FALSE(file.BufWrite("x", 1));
  EXPECT_TRUE(file.Close());
  file.Remove();
  EXPECT_TRUE(file.GetPath().empty());

  ASSERT_TRUE(file.CreateWrite("first", 5));
  const std::string first = file.GetPath();
  // a closed file stays readable by its path and cannot be written again
  EXPECT_EQ(TabuloTest::ReadFileBytes(first), "first");
  EXPECT_FALSE(file.BufWrite("x", 1));
  // a new Create deletes the earlier file
  ASSERT_TRUE(file.Create());
  const std::string second = file.GetPath();
  EXPECT_FALSE(Exists(first));
  EXPECT_TRUE(file.BufWriteStr("pending"));
  // removing an open file with bytes still in the buffer deletes it
  file.Remove();
  EXPECT_FALSE(Exists(second));
  EXPECT_TRUE(file.GetPath().empty());
  EXPECT_FALSE(file.IsOpen());
  file.Remove();  // a second remove does nothing
  EXPECT_FALSE(file.BufWrite("x", 1));
}

TEST(TempFile, GoneAfterFailures) {
  // no such directory: no file, no name
  {
    CXlsTemporaryFile file("/nonexistent-tabulo-dir/sub");
    EXPECT_FALSE(file.Create());
    EXPECT_FALSE(file.Create(true));
    EXPECT_TRUE(file.GetPath().empty());
  }
  // a prefix that is not a plain name is refused
  {
    TabuloTest::TempDir dir;
    CXlsTemporaryFile file(dir.path(), "../KWJ");
    EXPECT_FALSE(file.Create());
    EXPECT_TRUE(file.GetPath().empty());
  }
  // an exception while the file is being written
  std::string path;
  try {
    CXlsTemporaryFile file;
    ASSERT_TRUE(file.Create());
    path = file.GetPath();
    file.BufWriteStr("partial");
    // Unwinding destroys `file` before the handler runs, so the file must be gone once the catch
    // is passed.
    throw std::runtime_error("fail mid-write");
  } catch (const std::runtime_error&) {
  }
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(Exists(path));

  // writes that the system refuses (file size limit): reported, file removed
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again without privileges.
  small.rlim_cur = 4096;
  // Going over the limit raises SIGXFSZ, which ends the process by default. It has to be ignored
  // before the limit drops, so that write fails with an error instead.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string data = Pattern(40000);
  std::string buffered, direct, once;
  // These start as true so that a Create that fails cannot pass for a refused write.
  bool bufferedOk = true, closeOk = true, directOk = true, onceOk = true;
  {
    CXlsTemporaryFile a, b, c;
    if (a.Create()) {
      buffered = a.GetPath();
      bufferedOk = a.BufWrite(data.data(), data.size());
    }
    if (b.Create()) {
      direct = b.GetPath();
      directOk = b.Write(data.data(), data.size());
      closeOk = b.Close();
    }
    onceOk = c.CreateWrite(data.data(), data.size());
    once = c.GetPath();
    // The limit holds for the whole process, test output to a file included, so it is lifted
    // before the next check can report anything.
    setrlimit(RLIMIT_FSIZE, &old);
    // after a failed write the file stays until its object removes it
    EXPECT_TRUE(Exists(once));
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(bufferedOk);
  EXPECT_FALSE(directOk);
  EXPECT_TRUE(closeOk);  // nothing was waiting in a buffer
  EXPECT_FALSE(onceOk);
  for (const auto& p : {buffered, direct, once}) {
    // An empty path never exists, so without this check the next one would pass with no file ever
    // made.
    ASSERT_FALSE(p.empty());
    EXPECT_FALSE(Exists(p)) << p;
  }
}

TEST(TempFile, CallerDirectory) {
  TabuloTest::TempDir dir;
  std::string path;
  {
    // The folder is given with a trailing slash, and the DirName check below shows that it is not
    // doubled in the path.
    CXlsTemporaryFile file(dir.path() + "/");
    ASSERT_TRUE(file.Create(true));
    path = file.GetPath();
    EXPECT_EQ(DirName(path), dir.path());
    EXPECT_EQ(BaseName(path).rfind("KWJ", 0), 0u);
    EXPECT_EQ(Mode(path) & 0777, 0600u);
  }
  EXPECT_FALSE(Exists(path));
}
