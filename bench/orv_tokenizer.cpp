// Throughput of the streaming tokenizer on the 1,000,000-cell worksheet of
// the benchmark data set (BenchCommon.h), in memory, beside pugixml's DOM
// parse of the same bytes.
//
// Prints MB/s (best of several runs) for:
//   tokenizer: Next over every node;
//   tokenizer: Next plus GetAttribute of every attribute (what the streamed
//              element readers do);
//   tokenizer: SetText (copy and UTF-8 check) plus the above;
//   pugixml:   load_buffer with the default options (copies the bytes).
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchCommon.h"

#include "framework/OrvXml.h"

using TabuloBench::BestSeconds;
using TabuloBench::MakeWorksheet;

int main() {
  constexpr int kRows = 100000;
  constexpr int kColumns = 10;
  constexpr int kRuns = 5;
  const std::string text = MakeWorksheet(kRows, kColumns);
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("worksheet: %d cells, %.1f MB\n", kRows * kColumns, mb);

  size_t sink = 0;
  Tabulo::COrvXml xml;
  xml.SetText(text);
  size_t nodes = 0;
  const double tNext = BestSeconds(kRuns, [&] {
    nodes = 0;
    xml.Begin();
    while (xml.Next(false)) ++nodes;
  });
  size_t attributes = 0;
  const double tAttr = BestSeconds(kRuns, [&] {
    attributes = 0;
    xml.Begin();
    while (xml.Next(false)) {
      for (size_t i = 0; xml.GetAttribute(i); ++i) {
        sink += xml.AttributeValue().size();
        ++attributes;
      }
    }
  });
  const double tLoad = BestSeconds(kRuns, [&] {
    Tabulo::COrvXml fresh;
    fresh.SetText(text);
    fresh.Begin();
    while (fresh.Next(false)) {
      for (size_t i = 0; fresh.GetAttribute(i); ++i) sink += fresh.AttributeValue().size();
    }
  });
  const double tPugi = BestSeconds(kRuns, [&] {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    sink += result ? 1 : 0;
  });

  std::printf("nodes: %zu, attributes: %zu (checksum %zu)\n", nodes, attributes, sink);
  std::printf("tokenizer, Next only:                  %8.1f MB/s  (%.1f ms)\n", mb / tNext, tNext * 1e3);
  std::printf("tokenizer, Next + GetAttribute:        %8.1f MB/s  (%.1f ms)\n", mb / tAttr, tAttr * 1e3);
  std::printf("tokenizer, SetText + Next + attributes:%8.1f MB/s  (%.1f ms)\n", mb / tLoad, tLoad * 1e3);
  std::printf("pugixml, DOM load_buffer:              %8.1f MB/s  (%.1f ms)\n", mb / tPugi, tPugi * 1e3);
  std::printf("tokenizer (Next + GetAttribute) / pugixml: %.2fx\n", tPugi / tAttr);
  return 0;
}
