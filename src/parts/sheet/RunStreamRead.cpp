// Runs and texts of shared-string items read straight from the part's text,
// without a document: the counterparts of the document readers of CT_t, CT_r
// and CT_rPr (drawing/Text.h). They live with the other streamed readers, so
// that the drawing classes need nothing of the worksheet side.
#include <memory>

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

CT_r::CT_r(COrvXml& reader, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_r::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [](std::string_view, std::string_view) { return false; });
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;  // white space between the children
    if (node.nameText == "rPr" && !m_pRPr) {
      m_pRPr = AddTypedChild(nullptr, std::make_unique<CT_rPr>(reader, this));
    } else if (node.nameText == "t" && !m_pT) {
      m_pT = AddTypedChild(nullptr, std::make_unique<CT_t>(reader, this));
    } else {
      AddChildFromText(*this, reader);
    }
  });
  return 1;
}

CT_rPr::CT_rPr(COrvXml& reader, CXlsxBase* parent) {
  Init();
  SetParent(parent);
  SetNameFromReader(*this, reader);
  const CDrwTable& table = ClassTable();
  ReadAttributesFromText(*this, reader, [this, &table](std::string_view name, std::string_view value) {
    for (const CDrwAttrEntry& entry : table.attrs) {
      if (entry.name == name) {
        BindAttribute(name, value, *entry.member(*this));
        return true;
      }
    }
    return false;
  });
  ReadChildrenFromText(*this, reader);
}

}  // namespace Tabulo
