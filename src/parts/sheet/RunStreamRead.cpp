// The text element CT_t (drawing/Text.h) read straight from a part's text,
// without a document, for the shared-string items and runs. It lives with
// the other streamed readers, so that the drawing classes need nothing of the
// worksheet side.
#include "drawing/Text.h"
#include "framework/OrvXml.h"
#include "parts/sheet/StreamRead.h"

namespace Tabulo {

CT_t::CT_t(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_t::ReadText(COrvXml& reader) {
  ReadTextGeneric(*this, reader);
  return 1;
}

}  // namespace Tabulo
