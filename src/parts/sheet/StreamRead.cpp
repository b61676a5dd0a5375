// The generic streamed reader used by the sheet data and shared strings
// readers for every element they do not model.
#include "parts/sheet/StreamRead.h"

#include "framework/CellAddress.h"

namespace Tabulo {

void SetNameFromReader(CXlsxBase& element, const COrvXml& reader) {
  if (element.GetName().empty()) element.SetName(reader.Current().nameText);
}

void ReadTextGeneric(CXlsxBase& element, COrvXml& reader) {
  SetNameFromReader(element, reader);
  ReadAttributesFromText(element, reader, [](std::string_view, std::string_view) { return false; });
  ReadChildrenFromText(element, reader);
}

void ReadChildrenFromText(CXlsxBase& element, COrvXml& reader) {
  ForEachChildFromText(reader, [&](const COrvXml::NodeRecord& node) {
    if (node.kind == COrvXml::kKindText) {
      // Only a text holding "_x" can hold an escape to undo.
      if (node.nameText.find("_x") == std::string::npos) element.SetText(node.nameText);
      else element.SetText(EscapeXString(node.nameText, false));
    } else {
      AddChildFromText(element, reader);
    }
  });
}

CXlsxBase* AddChildFromText(CXlsxBase& parent, COrvXml& reader) {
  CXlsxBase* child = parent.AddNewChild(reader.Current().nameText);
  ReadTextGeneric(*child, reader);
  return child;
}

}  // namespace Tabulo
