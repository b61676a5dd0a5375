/*
 * Checks workbooks with outside programs: openpyxl, through a Python script, dumps their content
 * as text, and LibreOffice converts them to CSV so that an original and its copy can be compared.
 * Both build one shell command for all files and run it through RunCommand, with error output
 * merged into the captured text.
 */
#include "support/Interop.h"

#include <filesystem>
#include <sstream>

#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace TabuloTest {

std::string ShellQuote(const std::string& path) { return "'" + path + "'"; }

std::map<std::string, std::string> OpenpyxlDump(const std::vector<std::string>& files) {
  // A fixed hash seed keeps the order of sets in error messages stable.
  std::string command =
      "PYTHONHASHSEED=0 /usr/bin/python3 " + ShellQuote(std::string(TABULO_SOURCE_DIR) + "/tests/support/xlsx_dump.py");
  for (const std::string& f : files) command.append(1, ' ').append(ShellQuote(f));
  std::string dump;
  RunCommand(command + " 2>&1", &dump);

  std::map<std::string, std::string> out;
  std::istringstream in(dump);
  std::string line, current;
  while (std::getline(in, line)) {
    // A line such as "== /tmp/a/book.xlsx" opens the section "book.xlsx". Lines before the first
    // such header are dropped, and files with the same name in different folders share a section.
    if (line.rfind("== ", 0) == 0) {
      current = fs::path(line.substr(3)).filename().string();
      // Creates the section even if no lines follow, so an empty dump differs from an absent one.
      out[current];
    } else if (!current.empty()) {
      out[current] += line + "\n";
    }
  }
  return out;
}

int LibreOfficeToCsv(const std::vector<std::string>& files, const std::string& outDir, std::string* log) {
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // A profile of its own keeps this run apart from a LibreOffice that is already open. outDir has
  // to be absolute, as it becomes part of a file URL.
  std::string command = "soffice -env:UserInstallation=file://" + outDir + "/lo-profile" +
                        " --headless --convert-to csv --outdir " + ShellQuote(outDir);
  for (const std::string& f : files) command.append(1, ' ').append(ShellQuote(f));
  return RunCommand(command + " 2>&1", log);
}

std::string CompareWithLibreOffice(const std::vector<std::pair<std::string, std::string>>& originalAndCopy,
                                   const std::string& workDir) {
  // Each file goes in under its own name ("orig_N"/"copy_N" + extension),
  // so that one run converts them all without clashes.
  const std::string in = workDir + "/lo-in";
  const std::string out = workDir + "/lo-out";
  std::error_code ec;
  fs::create_directories(in, ec);
  std::vector<std::string> files;
  for (size_t i = 0; i < originalAndCopy.size(); ++i) {
    const auto& [original, copy] = originalAndCopy[i];
    for (const auto& [path, tag] : {std::pair{original, "orig_"}, std::pair{copy, "copy_"}}) {
      // Pair 0 of a.xlsx and b.xlsm becomes orig_0.xlsx and copy_0.xlsm, later read back as
      // orig_0.csv and copy_0.csv.
      const std::string target = in + "/" + tag + std::to_string(i) + fs::path(path).extension().string();
      fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
      if (ec) return "cannot copy " + path;
      files.push_back(target);
    }
  }
  std::string log;
  if (LibreOfficeToCsv(files, out, &log) != 0) return "soffice failed: " + log;
  std::string problems;
  for (size_t i = 0; i < originalAndCopy.size(); ++i) {
    const std::string a = out + "/orig_" + std::to_string(i) + ".csv";
    const std::string b = out + "/copy_" + std::to_string(i) + ".csv";
    if (!fs::exists(a) || !fs::exists(b)) {
      problems += "no CSV for " + originalAndCopy[i].second + "\n";
    } else if (ReadFileBytes(a).empty() || ReadFileBytes(a) != ReadFileBytes(b)) {
      problems += "CSV differs for " + originalAndCopy[i].second + "\n";
    }
  }
  // An empty result means that every pair matched; the soffice log is added only to explain
  // problems.
  return problems.empty() ? problems : problems + log;
}

}  // namespace TabuloTest
