// Test helpers that let independent programs read what the library wrote:
// openpyxl (through tests/support/xlsx_dump.py) and LibreOffice headless.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TabuloTest {

// The path in single quotes for /bin/sh.
std::string ShellQuote(const std::string& path);

// What openpyxl reads from each file (sheet names, cell values, or its
// error), keyed by file name. Runs one python process for all files.
std::map<std::string, std::string> OpenpyxlDump(const std::vector<std::string>& files);

// Converts each file's first sheet to CSV with one LibreOffice run into
// outDir (a private profile below outDir keeps runs apart); answers the
// program's exit status and its output in log.
int LibreOfficeToCsv(const std::vector<std::string>& files, const std::string& outDir, std::string* log);

// Converts each (original, copy) pair with one LibreOffice run and compares
// the CSV of their first sheets. Empty when every pair converted and
// matched; otherwise what went wrong.
std::string CompareWithLibreOffice(const std::vector<std::pair<std::string, std::string>>& originalAndCopy,
                                   const std::string& workDir);

}  // namespace TabuloTest
