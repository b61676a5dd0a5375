#include "framework/ElementReading.h"

#include <utility>

namespace Tabulo {

int32_t ReadKnownAttributes(CXlsxBase& element, const CXlsxNode* node, std::span<const CKnownAttribute> known,
                            bool keepOthers) {
  if (!node || !node->Node()) return 0;
  CXlsxAttributeList attrs(node->Node());
  for (int32_t i = 0; i < attrs.Count(); ++i) {
    if (attrs.GetItem(i) != kDomOk) return 0;
    const CXlsxAttribute& a = attrs.Current();
    const CKnownAttribute* match = nullptr;
    for (const CKnownAttribute& k : known) {
      if (k.name == a.Name()) {
        match = &k;
        break;
      }
    }
    if (match) {
      std::visit([&](auto* member) { element.BindAttribute(a.Name(), a.Value(), *member); }, match->member);
    } else if (keepOthers) {
      element.AddAttribute(a.Name(), a.Value());
    }
  }
  return 1;
}

void SetBoundAttribute(CXlsxBase& element, std::string_view name, std::optional<std::string>& member,
                       std::optional<std::string> value) {
  member = std::move(value);
  element.AddAttribute(name, member ? std::string_view(*member) : std::string_view(), &member, 1);
}

}  // namespace Tabulo
