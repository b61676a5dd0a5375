/*
 * Creates, fills and deletes uniquely named files, and keeps one private directory per process for
 * them. The directory's path and owner sit in a function-local static guarded by a mutex; a
 * CXlsTemporaryFile has no lock of its own. A file goes from Create through Write or BufWrite to
 * Close, and its path stays usable until Remove, which the destructor and the next Create also
 * call. Descriptor and path are kept separately, so a closed file can still be deleted.
 */
#include "framework/TempFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace Tabulo {
namespace {

// lstat does not follow a symbolic link, so a link in the directory's place fails S_ISDIR. The
// mode must match exactly: 0755 and 0500 both give false.
bool IsPrivateDirectory(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
}

bool IsUsableBase(const char* dir) {
  if (dir == nullptr || dir[0] != '/') return false;
  struct stat st;
  return stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
}

// The private directory of this process. Removed at exit when empty, and only
// by the process that made it (a forked child makes its own).
struct PrivateDirectory {
  std::mutex mutex;
  std::string path;
  // The process that made the directory. fork copies this state, and comparing pids is how a child
  // notices that the path is not its own.
  pid_t owner = 0;

  ~PrivateDirectory() {
    if (!path.empty() && owner == getpid()) rmdir(path.c_str());
  }
};

PrivateDirectory& PrivateState() {
  static PrivateDirectory state;
  return state;
}

}  // namespace

std::string GetPrivateTempDirectory() {
  PrivateDirectory& state = PrivateState();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.path.empty() && state.owner == getpid() && IsPrivateDirectory(state.path)) {
    return state.path;
  }
  const char* env = getenv("TMPDIR");
  std::string base = IsUsableBase(env) ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = (base == "/" ? "" : base) + "/tabulo-XXXXXX";
  // mkdtemp replaces the six X in place, so it needs a writable copy that ends in a null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) return {};
  // mkdtemp makes the directory 0700 already; chmod guards against an odd
  // umask having taken bits we rely on.
  chmod(buf.data(), 0700);
  state.path = buf.data();
  state.owner = getpid();
  return state.path;
}

CXlsTemporaryFile::CXlsTemporaryFile(std::string directory, std::string prefix)
    : m_strDirectory(std::move(directory)), m_strPrefix(std::move(prefix)) {
  Init();
}

CXlsTemporaryFile::~CXlsTemporaryFile() { Remove(); }

void CXlsTemporaryFile::Init() {
  m_strPath.clear();
  m_fd = -1;
  m_buffer.reset();
  m_fill = 0;
}

bool CXlsTemporaryFile::Create(bool nameOnly) {
  // Has to come first: once m_strPath is overwritten, an earlier file could no longer be deleted.
  Remove();
  if (m_strPrefix.find('/') != std::string::npos) return false;
  const std::string dir = m_strDirectory.empty() ? GetPrivateTempDirectory() : m_strDirectory;
  if (dir.empty()) return false;
  std::string pattern = dir;
  if (pattern.back() != '/') pattern.push_back('/');
  pattern += m_strPrefix;
  pattern += "XXXXXX";

  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) continue;
    // mkstemp asks for 0600, which the umask may narrow; make it exact.
    fchmod(fd, 0600);
    m_strPath = name.data();
    if (nameOnly) {
      close(fd);
    } else {
      m_fd = fd;
    }
    return true;
  }
  return false;
}

// Goes straight to the descriptor, past m_buffer. Bytes still waiting from BufWrite would land
// after these.
bool CXlsTemporaryFile::Write(const void* data, size_t length) {
  if (m_fd < 0) return false;
  if (length > 0 && data == nullptr) return false;
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    // write may take fewer bytes than asked: if 60 of 100 are taken, the next round sends the
    // other 40.
    const ssize_t n = write(m_fd, p, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool CXlsTemporaryFile::BufWrite(const void* data, size_t length) {
  if (m_fd < 0) return false;
  if (length > 0 && data == nullptr) return false;
  if (!m_buffer) {
    try {
      m_buffer = std::make_unique<char[]>(kBufferSize);
    } catch (const std::bad_alloc&) {
      return false;
    }
    m_fill = 0;
  }
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    // Flushes only when another byte needs room: 16384 bytes stay in the buffer, and the next one
    // sends them out.
    if (m_fill == kBufferSize) {
      if (!Write(m_buffer.get(), kBufferSize)) return false;
      m_fill = 0;
    }
    const size_t n = std::min(length, kBufferSize - m_fill);
    std::memcpy(m_buffer.get() + m_fill, p, n);
    m_fill += n;
    p += n;
    length -= n;
  }
  return true;
}

bool CXlsTemporaryFile::Close() {
  bool ok = true;
  if (m_fd >= 0) {
    // A failed flush is remembered in ok, and the descriptor is closed all the same.
    if (m_buffer && m_fill > 0) ok = Write(m_buffer.get(), m_fill);
    if (close(m_fd) != 0) ok = false;
    m_fd = -1;
  }
  m_buffer.reset();
  m_fill = 0;
  return ok;
}

bool CXlsTemporaryFile::CreateWrite(const void* data, size_t length) {
  if (!Create(false)) return false;
  if (!Write(data, length)) return false;
  return Close();
}

void CXlsTemporaryFile::Remove() {
  if (m_fd >= 0) {
    close(m_fd);
    m_fd = -1;
  }
  if (!m_strPath.empty()) {
    unlink(m_strPath.c_str());
    m_strPath.clear();
  }
  m_buffer.reset();
  m_fill = 0;
}

}  // namespace Tabulo
