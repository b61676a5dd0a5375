#include "framework/PartPath.h"

#include <vector>

#include "framework/TextUtil.h"

namespace Tabulo {
namespace {

constexpr size_t kMaxComponent = 255;  // UTF-16 units per folder, name, extension

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A path cut into its directory part (with trailing separator), its name and
// its extension (from the last "." of the file name on, the dot included).
struct PathParts {
  std::string_view dir;
  std::string_view name;
  std::string_view ext;
  bool fits = true;  // every part within kMaxComponent
};

PathParts SplitParts(std::string_view path) {
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') path.remove_prefix(2);
  PathParts p;
  size_t fileStart = 0;
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) {
      fileStart = i;
      break;
    }
  }
  p.dir = path.substr(0, fileStart);
  const std::string_view file = path.substr(fileStart);
  const size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    p.name = file;
  } else {
    p.name = file.substr(0, dot);
    p.ext = file.substr(dot);
  }
  p.fits = Utf16Length(p.dir) <= kMaxComponent && Utf16Length(p.name) <= kMaxComponent &&
           Utf16Length(p.ext) <= kMaxComponent;
  return p;
}

// Applies the segments of `rel` to the folder segments in `stack`: empty and
// "." segments vanish, ".." removes the last folder. False when ".." would
// climb above the package root.
bool ApplySegments(std::vector<std::string_view>& stack, std::string_view rel) {
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = start;
    while (end < rel.size() && !IsSeparator(rel[end])) ++end;
    const std::string_view seg = rel.substr(start, end - start);
    if (seg == "..") {
      if (stack.empty()) return false;
      stack.pop_back();
    } else if (!seg.empty() && seg != ".") {
      stack.push_back(seg);
    }
    start = end + 1;
  }
  return true;
}

std::string JoinFolder(const std::vector<std::string_view>& stack) {
  std::string out;
  for (std::string_view seg : stack) {
    out.append(seg);
    out.push_back('/');
  }
  return out;
}

}  // namespace

CInternalFileName::CInternalFileName(std::string_view path) : m_strPath(path) { Split(); }

void CInternalFileName::Split() {
  m_strFolder.clear();
  m_strFileName.clear();
  if (m_strPath.empty()) return;
  const PathParts p = SplitParts(m_strPath);
  if (!p.fits) return;  // refused: a part name never comes near the limit
  m_strFolder.assign(p.dir);
  m_strFileName.assign(p.name);
  m_strFileName.append(p.ext);
}

std::string CInternalFileName::GetRelsName() const {
  std::string out = m_strFolder;
  out += "_rels/";
  out += m_strFileName;
  out += ".rels";
  return out;
}

std::string CInternalFileName::ResolveTarget(std::optional<std::string_view> target) {
  if (!target || target->empty()) {
    m_strFolder.clear();
    m_strFileName.clear();
    return {};
  }
  const PathParts t = SplitParts(*target);
  if (!t.fits) return {};

  std::vector<std::string_view> stack;
  if (!IsSeparator(target->front()) && !ApplySegments(stack, m_strFolder)) return {};
  if (!ApplySegments(stack, t.dir)) return {};

  std::string file(t.name);
  file.append(t.ext);
  // A target ending in a separator, "." or ".." names a folder, not a part.
  if (file.empty() || file == "." || file == "..") return {};
  std::string folder = JoinFolder(stack);
  if (Utf16Length(folder) > kMaxComponent) return {};

  m_strFolder = std::move(folder);
  m_strFileName = std::move(file);
  m_strPath = m_strFolder + m_strFileName;
  return m_strPath;
}

std::string NormalizePartPath(std::string_view path, bool leadingSlash) {
  if (path.empty()) return {};
  std::vector<std::string_view> stack;
  std::string_view rel = path;
  if (IsSeparator(path.front())) {
    // rooted at the package already
  } else if (path.starts_with("xl/") || path.starts_with("xl\\")) {
    // a part name already
  } else if (path.starts_with("../") || path.starts_with("..\\")) {
    // relative to a folder directly below xl/: the first ".." leaves it
    stack.push_back("xl");
    rel.remove_prefix(3);
  } else {
    stack.push_back("xl");
  }
  if (!ApplySegments(stack, rel)) return {};
  std::string out = leadingSlash ? "/" : "";
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i > 0) out.push_back('/');
    out.append(stack[i]);
  }
  if (IsSeparator(path.back()) && !stack.empty()) out.push_back('/');
  return out;
}

std::string MakeNumberedPartName(std::string_view path, int32_t number) {
  if (path.empty()) return {};
  const PathParts p = SplitParts(path);
  if (!p.fits) return {};
  std::string_view name = p.name;
  const size_t lastNonDigit = name.find_last_not_of("0123456789");
  if (lastNonDigit != std::string_view::npos) name = name.substr(0, lastNonDigit + 1);
  std::string out(p.dir);
  out.append(name);
  if (number > 0) {
    out += IntToText(number);
    out.append(p.ext);
  }
  return out;
}

}  // namespace Tabulo
