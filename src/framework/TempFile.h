// Temporary files.
//
// Every temporary file the library makes lives in one directory private to
// the process (mode 0700), made on first use under $TMPDIR, or /tmp when
// TMPDIR is unset or not an absolute directory, unless the caller names a
// directory of its own. Files are made with mkstemp semantics: a unique name
// beginning with a short prefix ("KWJ" for the package container, "XLE" and
// "XLX" for books handed over or written as bytes and streams), mode 0600,
// close-on-exec. The object that made a file deletes it when it is removed or
// destroyed, on error paths too.
//
// A temporary file is for data that has to exist as a file (a package being
// saved, a large part written as text). Data that only passes between two
// in-memory forms (a decrypted package before it is unzipped, a part before
// it is parsed) stays in memory instead.
#pragma once

#include <cstddef>
#include <string>
#include <memory>
#include <string_view>

namespace Tabulo {

// The process's private temporary directory, made on first use (and made
// anew when it has disappeared or is no longer private). Empty when no
// directory can be made. It is removed at exit when it is empty.
std::string GetPrivateTempDirectory();

// A uniquely named file, written once (directly or through a 16384-byte
// buffer), read back by its path by whoever needs it, and deleted when the
// object is removed or destroyed.
//
// States: without file (after construction, Remove or a failed Create), open
// (after Create(false)) and closed (after Close: the file stays on disk and
// can be read by its path).
class CXlsTemporaryFile {
 public:
  static constexpr size_t kBufferSize = 16384;

  // `directory` empty: the process's private temporary directory. `prefix`
  // begins each file name; it must not contain "/".
  explicit CXlsTemporaryFile(std::string directory = {}, std::string prefix = "KWJ");
  virtual ~CXlsTemporaryFile();
  CXlsTemporaryFile(const CXlsTemporaryFile&) = delete;
  CXlsTemporaryFile& operator=(const CXlsTemporaryFile&) = delete;

  // Removes an earlier file of this object, then makes a new empty file with
  // a unique name (four attempts, 10 ms apart). With nameOnly the file is
  // left closed; otherwise it stays open for writing. False, with no file
  // left behind, when it cannot be made.
  bool Create(bool nameOnly = false);

  // Unbuffered write at the end of the open file: true only when every byte
  // was written; false without an open file.
  bool Write(const void* data, size_t length);

  // Buffered write: bytes collect in the buffer, which goes to the file when
  // it is full and more bytes arrive, or at Close. False without an open
  // file or when writing the full buffer fails.
  bool BufWrite(const void* data, size_t length);
  bool BufWriteStr(std::string_view text) { return BufWrite(text.data(), text.size()); }

  // Writes what waits in the buffer and closes the file, which stays on
  // disk. False when that write, or closing, fails.
  bool Close();

  // Create(false), Write, Close. False when a step fails; the file then
  // stays (open) until Remove or destruction.
  bool CreateWrite(const void* data, size_t length);

  // Full name of the file; empty when there is none.
  const std::string& GetPath() const { return m_strPath; }
  bool IsOpen() const { return m_fd >= 0; }

  // Closes the file (unwritten buffer contents are dropped along with the
  // file), deletes it and forgets its name. Does nothing without a file.
  void Remove();

 private:
  void Init();

  std::string m_strPath;
  int m_fd = -1;
  std::unique_ptr<char[]> m_buffer;
  size_t m_fill = 0;
  std::string m_strDirectory;
  std::string m_strPrefix;
};

}  // namespace Tabulo
