// tabulo-roundtrip IN OUT [PASSWORD]
//
// Loads the package IN (decrypting it with PASSWORD when it is protected)
// with the package container and saves it unchanged to OUT. Exits 0 on
// success; on failure prints one line and exits non-zero.
#include <iostream>
#include <string>

#include "package/XlsxZip.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: tabulo-roundtrip IN OUT [PASSWORD]\n";
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  const std::string password = argc == 4 ? argv[3] : "";

  Tabulo::CXlsxZip zip;
  zip.SetOptions(Tabulo::CXlsxZip::kOptionKeepText | Tabulo::CXlsxZip::kOptionWriteDirectText);
  if (!zip.LoadXmlx(in, password)) {
    std::cerr << "tabulo-roundtrip: cannot load " << in << ": " << Tabulo::XlsxZipResultText(zip.LastResult());
    if (!zip.LastResultPart().empty()) std::cerr << " (" << zip.LastResultPart() << ")";
    std::cerr << "\n";
    return 1;
  }
  if (!zip.SaveXmlx(out)) {
    std::cerr << "tabulo-roundtrip: cannot save " << out << ": " << Tabulo::XlsxZipResultText(zip.LastResult());
    if (!zip.LastResultPart().empty()) std::cerr << " (" << zip.LastResultPart() << ")";
    std::cerr << "\n";
    return 1;
  }
  std::cout << "tabulo-roundtrip: " << in << " -> " << out << " (" << zip.GetPartCount() << " parts)\n";
  return 0;
}
