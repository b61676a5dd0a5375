// The XML document layer's handles as pugixml objects, for the layer's own
// sources and for tests that inspect a document with pugixml. Element
// classes use the wrappers of framework/XmlDom.h instead.
#pragma once

#include <pugixml.hpp>

#include "framework/XmlDom.h"

namespace Tabulo {

inline pugi::xml_node ToPugi(CXmlNodeRef node) { return pugi::xml_node(node.Raw()); }
inline pugi::xml_attribute ToPugi(CXmlAttributeRef attribute) { return pugi::xml_attribute(attribute.Raw()); }
inline CXmlNodeRef FromPugi(pugi::xml_node node) { return CXmlNodeRef(node.internal_object()); }
inline CXmlAttributeRef FromPugi(pugi::xml_attribute attribute) {
  return CXmlAttributeRef(attribute.internal_object());
}

// The pugixml document behind a part's document.
pugi::xml_document& PugiDocument(CXmlDocument& document);

}  // namespace Tabulo
