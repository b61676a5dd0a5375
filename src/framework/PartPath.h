// Part names inside a package and the paths of relationship targets.
//
// Parts are named by paths inside the zip container ("xl/worksheets/sheet1.xml");
// a relationship names its target relative to the folder of the part that owns
// the relationships part ("../drawings/drawing1.xml" from a sheet), or, with a
// leading "/", relative to the package root. These helpers only ever produce
// part names: nothing here touches the file system, and a target that would
// climb above the package root is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tabulo {

// One part path split into folder (with its trailing separator, empty for a
// part at the package root) and file name (name and extension).
//
// Both "/" and "\" separate folders when a path is split, and a drive prefix
// ("C:") is dropped. Folder, name and extension may each hold at most 255
// UTF-16 units; a longer path is refused and leaves all three texts empty.
class CInternalFileName {
 public:
  CInternalFileName() = default;
  explicit CInternalFileName(std::string_view path);
  CInternalFileName(const CInternalFileName&) = default;
  CInternalFileName& operator=(const CInternalFileName&) = default;
  virtual ~CInternalFileName() = default;

  // Splits the stored path into folder and file name.
  void Split();

  // Name of this part's relationships part: folder + "_rels/" + file name +
  // ".rels" ("xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty
  // name of the package itself gives "_rels/.rels").
  std::string GetRelsName() const;

  // Moves this name to the part that a relationship target of this part
  // points to and returns the new path. A target beginning with "/" is taken
  // from the package root, any other from this part's folder; every "." and
  // ".." segment is resolved. Absent or empty target: folder and file name
  // become empty (the path keeps its text) and the result is empty. A target
  // that climbs above the package root, one that names a folder rather than
  // a part ("media/", ".."), or one too long to hold, is refused: nothing
  // changes and the result is empty. Resolved paths use "/" only.
  std::string ResolveTarget(std::optional<std::string_view> target);

  const std::string& GetPath() const { return m_strPath; }
  const std::string& GetFolder() const { return m_strFolder; }
  const std::string& GetFileName() const { return m_strFileName; }

 private:
  std::string m_strPath;      // as constructed or as last resolved
  std::string m_strFolder;    // directory part with trailing separator
  std::string m_strFileName;  // name and extension
};

// Brings a path into the package part form "xl/..." (leadingSlash false) or
// "/xl/..." (leadingSlash true):
//  - a path beginning with "/" is already rooted at the package;
//  - a path beginning with "xl/" is a part name already;
//  - a path beginning with "../" is a target relative to a folder directly
//    below "xl/" (xl/worksheets/, xl/drawings/ ...);
//  - any other path is taken relative to "xl/".
// "." and ".." segments are resolved; a path that would climb above the
// package root, and the empty path, give the empty text.
std::string NormalizePartPath(std::string_view path, bool leadingSlash);

// The path with the trailing digits of its file name replaced by the number:
// ("xl/worksheets/sheet3.xml", 7) gives "xl/worksheets/sheet7.xml",
// ("xl/drawings/drawing.xml", 2) gives "xl/drawings/drawing2.xml". A number of
// 0 or less gives folder and name without digits and without extension
// ("xl/worksheets/sheet"). A file name made only of digits keeps them. The
// empty path, or one too long to hold, gives the empty text.
std::string MakeNumberedPartName(std::string_view path, int32_t number);

}  // namespace Tabulo
