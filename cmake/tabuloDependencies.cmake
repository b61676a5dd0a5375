# The libraries tabulo links to (Debian packages), as imported targets; read
# by the build and, after an install, by find_package(tabulo).
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
set(TABULO_DEPENDENCIES
  ZLIB::ZLIB PkgConfig::MINIZIP PkgConfig::PUGIXML PkgConfig::NETTLE
  PkgConfig::GSF PkgConfig::ICU PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
