// Find-or-add in a large styles part: a "cellXfs" list of N distinct cell
// formats is parsed and read into the style sheet, then answers 1,000,000
// find requests for keys of records it holds (every tenth request a key it
// does not hold yet, which adds a record). Prints, for N = 15,000, 30,000
// and 60,000, the time to parse, to read the tree, to build the lookup
// index (the first request) and per request, so that the growth with N can
// be seen.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/XmlDom.h"
#include "parts/book/StyleSheet.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Record i: ids spread over the lists, alignment on every third.
void FillKey(int i, Tabulo::CXFKey& k) {
  k.numFmtId = i % 50;
  k.fontId = (i / 50) % 40;
  k.fillId = (i / 2000) % 30;
  k.borderId = i / 60000;
  k.xfId = 0;
  k.applyFlags = Tabulo::kXfApplyFont | Tabulo::kXfApplyFill;
  if (i % 3 == 0) {
    k.applyFlags |= Tabulo::kXfApplyAlignment;
    k.alignment.horizontal = 1 + i % 8;
  }
  k.alignment.vertical = 2;  // every record has vertical "center"
}

std::string MakeStyles(int n) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>";
  s += "<cellXfs count=\"" + std::to_string(n) + "\">";
  const char* horizontal[] = {"", "general", "left", "center", "right", "fill", "justify", "centerContinuous",
                              "distributed"};
  for (int i = 0; i < n; ++i) {
    Tabulo::CXFKey k;
    FillKey(i, k);
    s += "<xf numFmtId=\"" + std::to_string(k.numFmtId) + "\" fontId=\"" + std::to_string(k.fontId) +
         "\" fillId=\"" + std::to_string(k.fillId) + "\" borderId=\"" + std::to_string(k.borderId) +
         "\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"";
    if (k.applyFlags & Tabulo::kXfApplyAlignment) s += " applyAlignment=\"1\"";
    s += "><alignment vertical=\"center\"";
    if (k.applyFlags & Tabulo::kXfApplyAlignment) s += std::string(" horizontal=\"") + horizontal[k.alignment.horizontal] + "\"";
    s += "/></xf>";
  }
  s += "</cellXfs></styleSheet>";
  return s;
}

void Run(int n, int requests) {
  const std::string xml = MakeStyles(n);
  const auto t0 = Clock::now();
  Tabulo::CXmlDocument doc;
  if (doc.Parse(xml) != 0) {
    std::printf("parse failed\n");
    return;
  }
  const auto t1 = Clock::now();
  Tabulo::CXlsxNode node;
  node.SetNode(doc.DocumentElement(), 0);
  Tabulo::CT_styleSheet sheet(&node, nullptr, 0);
  const auto t2 = Clock::now();
  Tabulo::CT_cellXfs& xfs = *sheet.GetCellXfs();

  Tabulo::CXFKey firstKey;
  FillKey(0, firstKey);
  const int32_t first = xfs.SearchXfNo(&firstKey);
  const auto t3 = Clock::now();

  std::vector<Tabulo::CXFKey> keys(static_cast<size_t>(requests));
  int added = 0;
  for (int r = 0; r < requests; ++r) {
    // Every tenth request asks for a format the list does not hold.
    const int i = r % 10 == 9 ? n + added++ : static_cast<int>((static_cast<uint64_t>(r) * 2654435761u) % n);
    FillKey(i, keys[static_cast<size_t>(r)]);
  }
  long long sum = 0;
  const auto t4 = Clock::now();
  for (Tabulo::CXFKey& k : keys) sum += xfs.SearchXfNo(&k);
  const auto t5 = Clock::now();
  // Asked again, every answer is found (nothing more is added).
  const int32_t records = xfs.GetRecordCount();
  for (Tabulo::CXFKey& k : keys) sum += xfs.SearchXfNo(&k);
  const auto t6 = Clock::now();

  std::printf("%7d formats: parse %7.1f ms, read %7.1f ms, index %6.1f ms (first answer %d); "
              "%d requests %7.1f ms = %5.0f ns each (%d added); again %7.1f ms = %5.0f ns each%s\n",
              n, Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), first, requests, Ms(t4, t5), Ms(t4, t5) * 1e6 / requests,
              records - n, Ms(t5, t6), Ms(t5, t6) * 1e6 / requests,
              xfs.GetRecordCount() == records && sum != 0 ? "" : " (unexpected additions)");
}

}  // namespace

int main() {
  for (int n : {15000, 30000, 60000}) Run(n, 1000000);
  return 0;
}
