// Reading a zip archive held in memory through minizip: a set of
// zlib_filefunc64_def callbacks over a byte range that is not copied.
#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <string_view>

namespace Tabulo {

// One read-only view of an archive's bytes and the read position in it. The
// bytes must stay alive and unchanged while an archive opened over it is
// open.
struct CZipMemoryStream {
  std::string_view data;
  uint64_t position = 0;
};

// Fills def with callbacks that read from stream. Open the archive with
// unzOpen2_64(&stream, &def). Writing is refused.
void FillMemoryReadFunctions(zlib_filefunc64_def& def, CZipMemoryStream& stream);

}  // namespace Tabulo
