/*
 * Wraps libgsf so that callers can open a compound file from disk or memory and read one stream at
 * a time. Open and OpenMemory each build a source object and pass it to OpenSource, which puts the
 * storage on top; OpenStream then takes a child of that storage, and Read moves forward through
 * it. Each level is held by a smart pointer that drops its GObject reference.
 */
#include "package/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <mutex>

namespace Tabulo {

namespace {

void InitGsfOnce() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

void DropError(GError* error) {
  if (error != nullptr) g_error_free(error);
}

}  // namespace

bool HasCompoundFileSignature(std::string_view leadingBytes) {
  return leadingBytes.size() >= 2 && static_cast<unsigned char>(leadingBytes[0]) == 0xD0 &&
         static_cast<unsigned char>(leadingBytes[1]) == 0xCF;
}

bool ReadCompoundFileSignature(const std::string& path, bool& isCompound) {
  FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return false;
  char head[2] = {0, 0};
  size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  // A file shorter than two bytes is passed on with its real length, so it counts as readable but
  // not compound.
  isCompound = HasCompoundFileSignature(std::string_view(head, got));
  return true;
}

void CCompoundFile::GObjectUnref::operator()(void* object) const {
  if (object != nullptr) g_object_unref(object);
}

CCompoundFile::CCompoundFile() = default;

CCompoundFile::~CCompoundFile() { Close(); }

bool CCompoundFile::OpenSource(GObjectPtr source) {
  if (!source) return false;
  GsfInput* input = static_cast<GsfInput*>(source.get());
  gsf_off_t size = gsf_input_size(input);
  GError* error = nullptr;
  GsfInfile* storage = gsf_infile_msole_new(input, &error);
  DropError(error);
  if (storage == nullptr) return false;
  // Members are set only once the storage exists; on an earlier return the parameter's destructor
  // releases the source.
  m_pSource = std::move(source);
  m_pStorage.reset(storage);
  m_nFileSize = size > 0 ? static_cast<uint64_t>(size) : 0;
  return true;
}

bool CCompoundFile::Open(const std::string& path) {
  Close();
  InitGsfOnce();
  GError* error = nullptr;
  GsfInput* input = gsf_input_stdio_new(path.c_str(), &error);
  DropError(error);
  return OpenSource(GObjectPtr(input));
}

bool CCompoundFile::OpenMemory(std::string_view bytes) {
  Close();
  InitGsfOnce();
  if (bytes.empty()) return false;
  // FALSE tells libgsf not to free the buffer, which stays the caller's.
  GsfInput* input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                         static_cast<gsf_off_t>(bytes.size()), FALSE);
  return OpenSource(GObjectPtr(input));
}

bool CCompoundFile::OpenStream(const std::string& name) {
  if (!m_pStorage) return false;
  CloseStream();
  GsfInput* stream =
      gsf_infile_child_by_name(static_cast<GsfInfile*>(m_pStorage.get()), name.c_str());
  if (stream == nullptr) return false;
  m_pStream.reset(stream);
  // A storage (a folder inside the file) is no stream.
  if (GSF_IS_INFILE(stream) && gsf_infile_num_children(GSF_INFILE(stream)) >= 0) {
    CloseStream();
    return false;
  }
  gsf_off_t size = gsf_input_size(stream);
  m_nStreamSize = size > 0 ? static_cast<uint64_t>(size) : 0;
  return true;
}

bool CCompoundFile::Read(void* buffer, size_t count, size_t& bytesRead) {
  bytesRead = 0;
  if (!m_pStream) return false;
  if (count == 0) return true;
  if (buffer == nullptr) return false;
  GsfInput* stream = static_cast<GsfInput*>(m_pStream.get());
  gsf_off_t remaining = gsf_input_remaining(stream);
  // The end of the stream is a success with bytesRead 0, so callers must compare the count and not
  // just the result.
  if (remaining <= 0) return true;
  size_t want = count;
  // gsf_input_read delivers the whole amount or fails, so the request is cut to what is left: with
  // 10 bytes remaining, a count of 4096 reads 10.
  if (static_cast<uint64_t>(remaining) < want) want = static_cast<size_t>(remaining);
  if (gsf_input_read(stream, want, static_cast<guint8*>(buffer)) == nullptr) return false;
  bytesRead = want;
  return true;
}

bool CCompoundFile::CloseStream() {
  bool had = static_cast<bool>(m_pStream);
  m_pStream.reset();
  m_nStreamSize = 0;
  return had;
}

bool CCompoundFile::Close() {
  CloseStream();
  // Noted before the reset, which would otherwise make the answer false every time.
  bool had = static_cast<bool>(m_pStorage);
  m_pStorage.reset();
  m_pSource.reset();
  m_nFileSize = 0;
  return had;
}

}  // namespace Tabulo
