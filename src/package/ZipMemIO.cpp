/*
 * Lets minizip read an archive straight from a byte range in memory by answering its file
 * callbacks from a CZipMemoryStream. The stream goes in as the opaque pointer, comes back from the
 * open callback as the file handle, and carries the one position that reading, telling and seeking
 * share. A second open over the same stream would therefore rewind the first. Nothing is
 * allocated, so closing has nothing to release.
 */
#include "package/ZipMemIO.h"

#include <cstring>

namespace Tabulo {

namespace {

CZipMemoryStream* StreamOf(voidpf stream) { return static_cast<CZipMemoryStream*>(stream); }

voidpf ZCALLBACK MemOpen(voidpf opaque, const void* /*filename*/, int mode) {
  // Only reading an existing archive is offered.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  if ((mode & ZLIB_FILEFUNC_MODE_CREATE) != 0) return nullptr;
  CZipMemoryStream* s = StreamOf(opaque);
  if (s != nullptr) s->position = 0;
  return s;
}

uLong ZCALLBACK MemRead(voidpf /*opaque*/, voidpf stream, void* buf, uLong size) {
  CZipMemoryStream* s = StreamOf(stream);
  if (s == nullptr || buf == nullptr) return 0;
  // Also keeps the subtraction below from wrapping.
  if (s->position >= s->data.size()) return 0;
  uint64_t left = s->data.size() - s->position;
  // A read near the end is cut short: 16 bytes asked with 10 left gives 10.
  uint64_t n = size < left ? size : left;
  std::memcpy(buf, s->data.data() + s->position, static_cast<size_t>(n));
  s->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf /*opaque*/, voidpf stream) {
  CZipMemoryStream* s = StreamOf(stream);
  return s == nullptr ? static_cast<ZPOS64_T>(-1) : s->position;
}

long ZCALLBACK MemSeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
  CZipMemoryStream* s = StreamOf(stream);
  if (s == nullptr) return -1;
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->data.size(); break;
    default: return -1;
  }
  // Offsets come from the archive: refuse any that leave the bytes.
  if (offset > s->data.size() || base > s->data.size() - offset) return -1;
  // The check subtracts rather than adds, so a huge offset cannot wrap. With 100 bytes and
  // position 40, offset 60 lands on the end and 61 is refused.
  s->position = base + offset;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

}  // namespace

void FillMemoryReadFunctions(zlib_filefunc64_def& def, CZipMemoryStream& stream) {
  def.zopen64_file = MemOpen;
  def.zread_file = MemRead;
  def.zwrite_file = MemWrite;
  def.ztell64_file = MemTell;
  def.zseek64_file = MemSeek;
  def.zclose_file = MemClose;
  def.zerror_file = MemError;
  def.opaque = &stream;
}

}  // namespace Tabulo
