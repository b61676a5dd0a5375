// Table-entry helpers for the .cpp files of the drawing element classes.
#pragma once

#include "drawing/DrawingBase.h"

// An attribute bound to the member of class Cls.
#define DRW_ATTR(Cls, xmlName, member)                                                  \
  ::Tabulo::CDrwAttrEntry {                                                               \
    xmlName, [](::Tabulo::CXlsxDrwBase& e) -> std::optional<std::string>* {             \
      return &static_cast<Cls&>(e).member;                                               \
    }                                                                                    \
  }

// A typed child held in the member of class Cls (and in a child slot).
#define DRW_CHILD(Cls, xmlName, ChildCls, member)                                       \
  ::Tabulo::CDrwChildEntry {                                                              \
    xmlName, &::Tabulo::MakeDrwChild<ChildCls>, [](::Tabulo::CXlsxDrwBase& e, ::Tabulo::CXlsxBase* c) { \
      static_cast<Cls&>(e).member = static_cast<ChildCls*>(c);                           \
    }                                                                                    \
  }

// A plain element held in a CXlsxBase* member of class Cls.
#define DRW_PLAIN(Cls, xmlName, member)                                                 \
  ::Tabulo::CDrwChildEntry {                                                              \
    xmlName, &::Tabulo::MakePlainChild, [](::Tabulo::CXlsxDrwBase& e, ::Tabulo::CXlsxBase* c) { \
      static_cast<Cls&>(e).member = c;                                                   \
    }                                                                                    \
  }

// A typed child appended to the main children.
#define DRW_MAIN(xmlName, ChildCls) \
  ::Tabulo::CDrwChildEntry { xmlName, &::Tabulo::MakeDrwChild<ChildCls>, nullptr }
