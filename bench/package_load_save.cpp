// Load and save of a package with one 1,000,000-cell worksheet through the
// package container, beside openpyxl's read-only pass over the same file.
//
// The package is made with the container itself: a new 2010 package, one
// worksheet of 100,000 rows by 10 cells (numbers, shared strings, decimals,
// a formula now and then) and a shared strings part of 5,000 items. Prints
// the best of several runs of the container's load, save and both, the time
// openpyxl needs for load_workbook(read_only=True) plus iterating every
// row's values, and the ratio. Target: load + save at most 1/5 of openpyxl.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCommon.h"

#include <pugixml.hpp>

#include "package/PartTemplates.h"
#include "package/XlsxZip.h"

namespace {

using Clock = std::chrono::steady_clock;

// Works on the steady clock, so a change of the system time during a run cannot distort a figure.
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Item i holds the text "text number i", so an item's position in the list is also the number in
// its text: index 42 is "text number 42". The count is written twice in the root element before
// the items, so it must be known up front.
std::string MakeSharedStrings(int strings) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      std::to_string(strings) + "\" uniqueCount=\"" + std::to_string(strings) + "\">";
  for (int i = 0; i < strings; ++i) s += "<si><t>text number " + std::to_string(i) + "</t></si>";
  return s + "</sst>";
}

// Builds the input in memory and saves it once: the two large parts first, then the content types,
// the workbook's relationships and the sheet entry that tie them together. Returns false when a
// part cannot be created or the save answers anything but 1.
bool MakePackage(const std::string& path) {
  Tabulo::CXlsxZip zip;
  zip.CreateXmlx(2010);
  // One number sizes both the worksheet's string pool and the shared strings part; the two calls
  // must keep using the same value so that the indexes in the cells have items to point to.
  const int strings = 5000;
  if (!zip.CreateXmlPart("xl/worksheets/sheet1.xml", std::nullopt, TabuloBench::MakeWorksheet(100000, 10, strings)))
    return false;
  if (!zip.CreateXmlPart("xl/sharedStrings.xml", std::nullopt, MakeSharedStrings(strings))) return false;

  // The node is a handle into the part's own document, so what is appended through it goes out
  // with the save below.
  pugi::xml_node types = zip.GetPart("[Content_Types].xml")->GetDocument()->DocumentElement();
  // The key is "Extension" for a Default and "PartName" for an Override. pugixml copies the
  // attribute values, so temporary strings may be passed.
  auto add = [&](const char* element, const char* key, const char* value, const std::string& type) {
    pugi::xml_node n = types.append_child(element);
    n.append_attribute(key) = value;
    n.append_attribute("ContentType") = type.c_str();
  };
  const std::string ml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  add("Default", "Extension", "rels", "application/vnd.openxmlformats-package.relationships+xml");
  add("Default", "Extension", "xml", "application/xml");
  // An Override wins over the Default for the same extension, so these parts are not typed as
  // plain application/xml. Part names here start with a slash, unlike the names given to GetPart.
  add("Override", "PartName", "/xl/workbook.xml", ml + "sheet.main+xml");
  add("Override", "PartName", "/xl/worksheets/sheet1.xml", ml + "worksheet+xml");
  add("Override", "PartName", "/xl/sharedStrings.xml", ml + "sharedStrings+xml");
  add("Override", "PartName", "/xl/styles.xml", ml + "styles+xml");
  add("Override", "PartName", "/xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
  add("Override", "PartName", "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  add("Override", "PartName", "/docProps/app.xml",
      "application/vnd.openxmlformats-officedocument.extended-properties+xml");

  pugi::xml_node rels = zip.GetPart("xl/_rels/workbook.xml.rels")->GetDocument()->DocumentElement();
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The order sets the ids: worksheet gets rId1, styles rId2, theme rId3 and sharedStrings rId4.
  // The worksheet must stay first, because the sheet element below refers to rId1. Targets are
  // relative to the workbook's folder, xl.
  const char* targets[][2] = {{"worksheet", "worksheets/sheet1.xml"},
                              {"styles", "styles.xml"},
                              {"theme", "theme/theme1.xml"},
                              {"sharedStrings", "sharedStrings.xml"}};
  int id = 1;
  for (const auto& t : targets) {
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = ("rId" + std::to_string(id++)).c_str();
    r.append_attribute("Type") = (rel + t[0]).c_str();
    r.append_attribute("Target") = t[1];
  }
  // Relies on the new workbook having a sheets element: on a null node pugixml's append_child does
  // nothing and reports no error, and the package would then list no sheet.
  pugi::xml_node sheet =
      zip.GetPart("xl/workbook.xml")->GetDocument()->DocumentElement().child("sheets").append_child("sheet");
  sheet.append_attribute("name") = "Sheet1";
  sheet.append_attribute("sheetId") = "1";
  sheet.append_attribute("r:id") = "rId1";
  return zip.SaveXmlx(path) == 1;
}

}  // namespace

int main() {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tabulo-bench-package";
  // A directory left by an earlier run is no error and is used again.
  std::filesystem::create_directories(dir, ec);
  const std::string input = (dir / "million.xlsx").string();
  const std::string output = (dir / "million-out.xlsx").string();
  if (!MakePackage(input)) {
    std::fprintf(stderr, "bench_package_load_save: cannot make the package\n");
    return 1;
  }
  std::printf("package: 1,000,000 cells, %.1f MB on disk\n",
              static_cast<double>(std::filesystem::file_size(input)) / 1e6);

  // Starting values in seconds, far above a real run, so the first run replaces them.
  double bestLoad = 1e9, bestSave = 1e9, bestBoth = 1e9;
  for (int run = 0; run < 3; ++run) {
    // A new container for each run, so a load never finds parts from the run before.
    Tabulo::CXlsxZip zip;
    zip.SetOptions(Tabulo::CXlsxZip::kOptionKeepText | Tabulo::CXlsxZip::kOptionWriteDirectText);
    auto start = Clock::now();
    if (!zip.LoadXmlx(input)) {
      std::fprintf(stderr, "bench_package_load_save: load failed\n");
      return 1;
    }
    const double load = Seconds(start);
    start = Clock::now();
    if (!zip.SaveXmlx(output)) {
      std::fprintf(stderr, "bench_package_load_save: save failed\n");
      return 1;
    }
    const double save = Seconds(start);
    bestLoad = std::min(bestLoad, load);
    bestSave = std::min(bestSave, save);
    // The best sum within a single run, not the sum of the two best figures. Runs of 1.0 + 0.8 and
    // 0.9 + 1.0 seconds give a best load of 0.9, a best save of 0.8 and a best total of 1.8, not
    // 1.7.
    bestBoth = std::min(bestBoth, load + save);
  }

  // The clock starts after the imports, so the start of the interpreter and the loading of
  // openpyxl are left out of its time.
  const std::string script =
      "import openpyxl,sys,time\n"
      "t=time.perf_counter()\n"
      "wb=openpyxl.load_workbook(sys.argv[1],read_only=True)\n"
      "n=0\n"
      "for ws in wb.worksheets:\n"
      "  for row in ws.iter_rows(values_only=True):\n"
      "    n+=len(row)\n"
      "print(time.perf_counter()-t, n)\n";
  // The script stands in single quotes for the shell, which lets its double quotes and line breaks
  // through unchanged; it must not contain a single quote itself.
  const std::string command = "/usr/bin/python3 -c '" + script + "' '" + input + "'";
  double openpyxl = -1;
  long cells = 0;
  if (FILE* p = popen(command.c_str(), "r")) {
    // Expects the seconds and the cell count on one line. Without Python or openpyxl nothing
    // arrives on the pipe, fewer than two values are read, and -1 marks the figure as not
    // available.
    if (std::fscanf(p, "%lf %ld", &openpyxl, &cells) != 2) openpyxl = -1;
    pclose(p);
  }

  std::printf("container load:        %8.3f s\n", bestLoad);
  std::printf("container save:        %8.3f s\n", bestSave);
  std::printf("container load + save: %8.3f s\n", bestBoth);
  if (openpyxl > 0) {
    std::printf("openpyxl read-only:    %8.3f s (%ld cells)\n", openpyxl, cells);
    std::printf("ratio (load + save) / openpyxl: %.3f (target <= 0.200)\n", bestBoth / openpyxl);
  } else {
    std::printf("openpyxl read-only:    not available\n");
  }
  std::filesystem::remove(input, ec);
  std::filesystem::remove(output, ec);
  // Comes last because remove deletes a directory only when it is empty.
  std::filesystem::remove(dir, ec);
  return 0;
}
