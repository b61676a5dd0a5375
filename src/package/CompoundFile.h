// Read-only access to the streams of an OLE compound file (the container of
// a password-protected package), over libgsf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tabulo {

// True when the bytes begin like an OLE compound file (0xD0 0xCF). A zip
// package begins with "PK" and never matches.
bool HasCompoundFileSignature(std::string_view leadingBytes);

// Reads the first bytes of the file at the path and reports in isCompound
// whether it begins like a compound file. False (isCompound untouched) when
// the file cannot be opened for reading.
bool ReadCompoundFileSignature(const std::string& path, bool& isCompound);

// One open compound file and at most one open stream in it. Opening a second
// stream releases the first; every handle is released by the destructor.
// All operations answer true on success, false on failure.
class CCompoundFile {
 public:
  CCompoundFile();
  virtual ~CCompoundFile();
  CCompoundFile(const CCompoundFile&) = delete;
  CCompoundFile& operator=(const CCompoundFile&) = delete;

  // Opens the compound file at a path (UTF-8), read-only. Closes any file
  // that was open before.
  bool Open(const std::string& path);
  // Opens a compound file held in memory. The bytes are not copied: they
  // must stay alive and unchanged until Close or destruction.
  bool OpenMemory(std::string_view bytes);

  // Opens the named stream at the root of the file; releases any open
  // stream first. False without an open file or when there is no such
  // stream.
  bool OpenStream(const std::string& name);

  // Size of the open stream in bytes (0 without one).
  uint64_t StreamSize() const { return m_nStreamSize; }
  // Size of the whole compound file in bytes (0 when none is open). No
  // stream of a sound file can hold more bytes than this.
  uint64_t FileSize() const { return m_nFileSize; }

  // Reads up to count bytes from the current position of the open stream;
  // bytesRead tells how many arrived (fewer at the end of the stream).
  bool Read(void* buffer, size_t count, size_t& bytesRead);

  // Releases the open stream; true if there was one.
  bool CloseStream();
  // Releases the stream and the file; true if a file was open.
  bool Close();

 private:
  struct GObjectUnref {
    void operator()(void* object) const;
  };
  using GObjectPtr = std::unique_ptr<void, GObjectUnref>;

  bool OpenSource(GObjectPtr source);

  uint64_t m_nStreamSize = 0;
  uint64_t m_nFileSize = 0;
  GObjectPtr m_pSource;   // GsfInput over the file or the memory
  GObjectPtr m_pStorage;  // GsfInfile of the compound file
  GObjectPtr m_pStream;   // GsfInput of the open stream
};

}  // namespace Tabulo
