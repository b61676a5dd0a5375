// Sheet data, rows, cells, values and formulas: reading from a document node
// and from the part's text, ordering, and the shared-formula map.
#include "parts/sheet/SheetData.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>

#include <sys/mman.h>

#include "framework/ElementReading.h"
#include "framework/CellAddress.h"
#include "framework/Cells.h"
#include "framework/TextUtil.h"
#include "parts/sheet/StreamRead.h"

// Sanitizer builds take cells from the heap, so that the address sanitizer
// sees every cell's bounds and lifetime (GCC and clang name it differently).
#if defined(__SANITIZE_ADDRESS__)
#define TABULO_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULO_ASAN_BUILD 1
#endif
#endif
#ifndef TABULO_ASAN_BUILD
#define TABULO_ASAN_BUILD 0
#endif

namespace Tabulo {

namespace {

constexpr int32_t kLastRow = 1048575;
constexpr int32_t kLastColumn = 16383;

// A row reference: the decimal number 1..1048576 and nothing else.
bool ParseRowRef(std::string_view text, int32_t& row) {
  int32_t value = 0;
  if (!ParseInt32(text, value) || value < 1 || value > kLastRow + 1) return false;
  row = value - 1;
  return true;
}

// An integer in the form the writer gives back: an optional "-" and at
// most 18 digits, without a leading zero ("007", "+5" and "-0" are kept as
// their text).
bool ParseCanonicalInt(std::string_view text, int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 18 || (digits[0] == '0' && (digits.size() > 1 || negative))) return false;
  int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = negative ? -v : v;
  return true;
}

// A short text of number characters, four bits a character: 0-9, ".",
// "-", "+", "E", "e"; 15 ends a text shorter than 16 characters.
constexpr std::string_view kPackedChars = "0123456789.-+Ee";
constexpr size_t kPackedLength = 16;

bool PackValueText(std::string_view text, uint64_t& packed) {
  if (text.empty() || text.size() > kPackedLength) return false;
  uint64_t bits = ~uint64_t{0};
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    uint64_t code;
    if (c >= '0' && c <= '9') code = static_cast<uint64_t>(c - '0');
    else if (c == '.') code = 10;
    else if (c == '-') code = 11;
    else if (c == '+') code = 12;
    else if (c == 'E') code = 13;
    else if (c == 'e') code = 14;
    else return false;
    bits &= ~(uint64_t{15} << (4 * i));
    bits |= code << (4 * i);
  }
  packed = bits;
  return true;
}

size_t UnpackValueText(uint64_t packed, char* out) {
  size_t n = 0;
  for (; n < kPackedLength; ++n) {
    const unsigned code = static_cast<unsigned>((packed >> (4 * n)) & 15);
    if (code == 15) break;
    out[n] = kPackedChars[code];
  }
  return n;
}

}  // namespace

// --- CT_v ------------------------------------------------------------------------

CT_v::CT_v(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_v::CT_v(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_v::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  return ForEachAttribute(*this, node, [](std::string_view, std::string_view) { return false; });
}

int32_t CT_v::ReadText(COrvXml& reader) {
  ReadTextGeneric(*this, reader);
  return 1;
}

// --- CT_f ------------------------------------------------------------------------

CT_f::CT_f(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_f::CT_f(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

CT_f::~CT_f() {
  if (m_pRegistered) m_pRegistered->RemoveShared(this);
}

int32_t CT_f::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view name, std::string_view value) {
    if (name == "t") BindAttribute(name, value, m_strT);
    else if (name == "ref") BindAttribute(name, value, m_strRef);
    else if (name == "si") BindAttribute(name, value, m_strSi);
    else return false;
    return true;
  });
  ParseSiRef();
  RegisterShared();
  return result;
}

int32_t CT_f::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  ReadAttributesFromText(*this, reader, [this](std::string_view name, std::string_view value) {
    if (name == "t") BindAttribute(name, value, m_strT);
    else if (name == "ref") BindAttribute(name, value, m_strRef);
    else if (name == "si") BindAttribute(name, value, m_strSi);
    else return false;
    return true;
  });
  ReadChildrenFromText(*this, reader);
  ParseSiRef();
  RegisterShared();
  return 1;
}

int32_t CT_f::SetElementData(const DOMPARAM_t* param, CXlsxElement* target) {
  // Reference changes made since the analysis reach the text first.
  RefreshBeforeWrite();
  if (!param) return 1;
  return CXlsxBase::SetElementData(param, target);
}

void CT_f::RefreshBeforeWrite() {
  if (HasPendingChange()) {
    FlashString();
    AnalysString();
  }
}

void CT_f::ParseSiRef() {
  m_nSharedIndex = m_nRefSx = m_nRefSy = m_nRefEx = m_nRefEy = -1;
  if (m_strSi.empty()) return;
  m_nSharedIndex = LenientInt(m_strSi);
  if (!A1RangetoXY(m_strRef, m_nRefSx, m_nRefSy, m_nRefEx, m_nRefEy)) m_nRefSx = -1;
}

void CT_f::RegisterShared() {
  if (m_pRegistered || !IsSharedMaster()) return;
  CXlsxBase* cell = GetParent();
  CXlsxBase* row = cell ? cell->GetParent() : nullptr;
  auto* sheetData = row ? dynamic_cast<CT_sheetData*>(row->GetParent()) : nullptr;
  if (sheetData) sheetData->AddShared(this);
}

// --- CT_c ------------------------------------------------------------------------

namespace {

constexpr std::string_view kCellTypes[] = {"", "n", "s", "str", "b", "e", "inlineStr", "d"};
constexpr uint8_t kTypeOther = 8;  // a t the class does not know

uint8_t CellTypeCode(std::string_view t) {
  for (uint8_t i = 0; i < std::size(kCellTypes); ++i) {
    if (kCellTypes[i] == t) return i;
  }
  return kTypeOther;
}

// An index in the form IntToText gives it: digits, no leading zero.
bool ParseCanonicalIndex(std::string_view text, int32_t& value) {
  if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1)) return false;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  out += '"';
}

// An attribute whose value needs no escaping (a reference, digits, a type
// name), as AppendAttribute writes it.
void AppendPlainAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

// Reads a text node the way the generic streamed reader keeps it.
std::string DecodedText(const std::string& text) {
  return text.find("_x") == std::string::npos ? text : EscapeXString(text, false);
}

}  // namespace

CT_c::CT_c(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_c::CT_c(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

CT_c::~CT_c() = default;

namespace {

// Fixed-size blocks carved from slabs aligned to their size, so that the
// slab of a block is found from its address. Each slab keeps a list of its
// free blocks and a count of the live ones; slabs with a free block are
// linked. One lock guards the pool: cells may be made and freed in any
// thread.
class CBlockPool {
 public:
  explicit CBlockPool(size_t blockSize) : m_nBlock((blockSize + 15) / 16 * 16) {}

  void* Allocate() {
    std::lock_guard<std::mutex> guard(m_lock);
    CSlab* slab = m_pOpen;
    if (!slab) {
      slab = ::new (MapSlab()) CSlab();
      Link(slab);
    }
    void* block;
    if (slab->free) {
      block = slab->free;
      slab->free = *static_cast<void**>(block);
    } else {
      block = reinterpret_cast<unsigned char*>(slab) + kHeaderBytes + slab->carved * m_nBlock;
      ++slab->carved;
    }
    ++slab->live;
    if (!slab->free && kHeaderBytes + (slab->carved + 1) * m_nBlock > kSlabBytes) Unlink(slab);  // full
    return block;
  }

  void Free(void* block) noexcept {
    std::lock_guard<std::mutex> guard(m_lock);
    auto* slab = reinterpret_cast<CSlab*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabBytes - 1));
    const bool wasFull = !slab->linked;
    *static_cast<void**>(block) = slab->free;
    slab->free = block;
    --slab->live;
    if (wasFull) Link(slab);
    if (slab->live == 0) {
      Unlink(slab);
      ::munmap(slab, kSlabBytes);
    }
  }

 private:
  static constexpr size_t kSlabBytes = size_t{1} << 16;
  struct CSlab {
    CSlab* prev = nullptr;
    CSlab* next = nullptr;
    void* free = nullptr;  // a freed block, holding the next one
    size_t carved = 0;     // blocks handed out from the slab's unused end so far
    size_t live = 0;
    bool linked = false;
  };
  static constexpr size_t kHeaderBytes = (sizeof(CSlab) + 15) / 16 * 16;

  // Slabs are mapped from the system, aligned by mapping twice the size and
  // giving back the parts around the aligned slab, and unmapped when empty,
  // so that they leave no gaps in the heap.
  static void* MapSlab() {
    void* mapped = ::mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kSlabBytes - 1) & ~(kSlabBytes - 1);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const uintptr_t end = start + 2 * kSlabBytes;
    if (end > aligned + kSlabBytes) ::munmap(reinterpret_cast<void*>(aligned + kSlabBytes), end - aligned - kSlabBytes);
    return reinterpret_cast<void*>(aligned);
  }

  void Link(CSlab* slab) {
    slab->prev = nullptr;
    slab->next = m_pOpen;
    if (m_pOpen) m_pOpen->prev = slab;
    m_pOpen = slab;
    slab->linked = true;
  }
  void Unlink(CSlab* slab) {
    if (!slab->linked) return;
    if (slab->prev) slab->prev->next = slab->next;
    else m_pOpen = slab->next;
    if (slab->next) slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->linked = false;
  }

  const size_t m_nBlock;
  std::mutex m_lock;
  CSlab* m_pOpen = nullptr;  // slabs with a free block
};

#if !TABULO_ASAN_BUILD
// The pool lives as long as the process: cells of static objects may be
// freed after every static destructor ran.
CBlockPool& CellPool() {
  alignas(CBlockPool) static unsigned char storage[sizeof(CBlockPool)];
  static CBlockPool* pool = ::new (storage) CBlockPool(sizeof(CT_c));
  return *pool;
}
#endif

}  // namespace

void* CT_c::operator new(std::size_t size) {
#if !TABULO_ASAN_BUILD
  if (size == sizeof(CT_c)) return CellPool().Allocate();
#endif
  return ::operator new(size);
}

void CT_c::operator delete(void* cell, [[maybe_unused]] std::size_t size) noexcept {
#if !TABULO_ASAN_BUILD
  if (size == sizeof(CT_c)) {
    CellPool().Free(cell);
    return;
  }
#endif
  ::operator delete(cell);
}

CT_row* CT_c::GetRow() const { return dynamic_cast<CT_row*>(GetParent()); }

size_t CT_c::CompactValueChars(char* out) const {
  switch (m_nValueForm) {
    case kValueInt: {
      const int64_t value = std::bit_cast<int64_t>(m_nCompact);
      return static_cast<size_t>(std::to_chars(out, out + kCompactValueCapacity, value).ptr - out);
    }
    case kValueDouble: return DoubleToChars(std::bit_cast<double>(m_nCompact), out, kCompactValueCapacity);
    case kValueText: return UnpackValueText(m_nCompact, out);
    default: return 0;
  }
}

std::optional<int64_t> CT_c::CompactInt() const {
  if (m_nValueForm != kValueInt) return std::nullopt;
  return std::bit_cast<int64_t>(m_nCompact);
}

void CT_c::SetCompactValue(uint8_t form, uint64_t bits) {
  m_nValueForm = form;
  m_nCompact = bits;
  SetChildrenPending(true);
}

void CT_c::DropCompactValue() {
  if (m_nValueForm == kValueNone) return;
  m_nValueForm = kValueNone;
  m_nCompact = 0;
  SetChildrenPending(false);
}

const CT_c::CTexts& CT_c::Texts() const {
  MakeAttributes();
  static const CTexts none;
  const CTexts* texts = TextsBlock();
  return texts ? *texts : none;
}

CT_c::CTexts& CT_c::EditTexts() {
  if (!m_pTexts) m_pTexts = std::make_unique<CTexts>();
  return *m_pTexts;
}

bool CT_c::HasStyleText() const {
  if (HasPendingAttributes()) return (m_nHas & kHasS) != 0;
  const CTexts* texts = TextsBlock();
  return texts && !texts->s.empty();
}

bool CT_c::CanKeepInFields() const {
  // A cell made by a write keeps r, s and t in its fields, in the order the
  // entries would get, until something asks for the entries.
  if (!(m_nHas & kKeepFields)) return false;
  return HasPendingAttributes() || !m_pData || m_pData->attributes.empty();
}

void CT_c::SetT(std::string_view t) {
  if (CanKeepInFields()) {
    // A t the fields can hold: empty (removed) or a known type, always last.
    const uint8_t code = CellTypeCode(t);
    if (code != kTypeOther && (code != kTypeNone || t.empty())) {
      m_nType = code;
      if (t.empty()) m_nHas &= static_cast<uint8_t>(~kHasT);
      else m_nHas |= kHasT;
      SetAttributesPending(true);
      return;
    }
  }
  MakeAttributes();
  CTexts& texts = EditTexts();
  texts.t = std::string(t);
  m_nType = CellTypeCode(t);
  if (texts.t.empty()) DeleteAttribute("t");
  else AddAttribute("t", texts.t, &texts.t, 1);
}

void CT_c::SetStyle(int32_t style) {
  // A new s goes after r and t among entries: in the fields only while no t
  // is there yet (or s already is).
  if (CanKeepInFields() && (!(m_nHas & kHasT) || (m_nHas & kHasS)) && style >= 0) {
    m_nStyle = style;
    m_nHas |= kHasS;
    SetAttributesPending(true);
    return;
  }
  MakeAttributes();
  CTexts& texts = EditTexts();
  texts.s = IntToText(style);
  m_nStyle = style;
  AddAttribute("s", texts.s, &texts.s, 1);
}

void CT_c::ClearStyle() {
  MakeAttributes();
  if (CTexts* texts = TextsBlock()) texts->s.clear();
  m_nStyle = 0;
}

void CT_c::SetPosition(int32_t x, int32_t y) {
  // r goes first among the entries, as it does in the fields.
  if (CanKeepInFields() && x >= 0 && y >= 0) {
    m_nCol = x;
    m_nRow = y;
    m_nHas |= kHasR;
    SetAttributesPending(true);
    return;
  }
  m_nCol = x;
  m_nRow = y;
  if (HasPendingAttributes() && (m_nHas & kHasR)) return;
  MakeAttributes();
  CTexts& texts = EditTexts();
  texts.r = CCells(x, y, 3).Text();
  AddAttribute("r", texts.r, &texts.r, 1, 0);
}

void CT_c::MakePendingAttributes() {
  CTexts& texts = EditTexts();
  if (m_nHas & kHasR) {
    texts.r = CCells(m_nCol, m_nRow, 3).Text();
    AddAttribute("r", texts.r, &texts.r);
  }
  if (m_nHas & kHasS) {
    texts.s = IntToText(m_nStyle);
    AddAttribute("s", texts.s, &texts.s);
  }
  if (m_nHas & kHasT) {
    texts.t = kCellTypes[m_nType];
    AddAttribute("t", texts.t, &texts.t);
  }
  m_nHas = 0;
}

void CT_c::AppendPendingAttributes(std::string& out) const {
  if (!HasPendingAttributes()) return;
  if (m_nHas & kHasR) AppendPlainAttribute(out, "r", CCells(m_nCol, m_nRow, 3).Text());
  if (m_nHas & kHasS) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, m_nStyle).ptr;
    AppendPlainAttribute(out, "s", std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  if (m_nHas & kHasT) AppendPlainAttribute(out, "t", kCellTypes[m_nType]);
}

void CT_c::AppendPendingChildren(std::string& out) const {
  if (!HasPendingChildren()) return;
  char digits[kCompactValueCapacity];
  out += "<v>";
  out.append(digits, CompactValueChars(digits));
  out += "</v>";
}

bool CT_c::AppendWholeElement(std::string& out) const {
  // A cell of fields only: attributes pending (or none), no text, main
  // children or child slots, and a compact value or nothing. Anything else
  // goes the general way. (The slots are counted as they stand: asking for
  // them would make the element of a compact value.)
  if (GetMainChildCount() != 0) return false;
  if (m_pData && (!m_pData->slots.empty() || !m_pData->text.empty())) return false;
  if (!HasPendingAttributes() && m_pData && !m_pData->attributes.empty()) return false;
  out += "<c";
  AppendPendingAttributes(out);
  if (HasPendingChildren()) {
    out += '>';
    AppendPendingChildren(out);
    out += "</c>";
  } else {
    out += "/>";
  }
  return true;
}

void CT_c::MakePendingChildren() {
  char digits[kCompactValueCapacity];
  const size_t length = CompactValueChars(digits);
  if (length == 0) return;
  m_nValueForm = kValueNone;
  m_nCompact = 0;
  auto v = std::make_unique<CT_v>();
  v->SetParent(this, "v");
  v->SetText(std::string(digits, length));
  CT_v* raw = AddTypedChild(nullptr, std::move(v));
  EditTexts().v = raw;
}

bool CT_c::PositionFromR(std::string_view r) {
  if (r.empty()) return false;
  int32_t x = -1;
  int32_t y = -1;
  if (!A1toXY(r, x, y) || x < 0 || y < 0) return false;
  m_nCol = x;
  m_nRow = y;
  return true;
}

void CT_c::ReadChild(const CXlsxNode& node) {
  const std::string& name = *node.Name();
  CTexts& texts = EditTexts();
  if (name == "v" && !texts.v) texts.v = AddTypedChild(&node, std::make_unique<CT_v>(&node, this));
  else if (name == "f" && !texts.f) texts.f = AddTypedChild(&node, std::make_unique<CT_f>(&node, this));
  else AddChild(&node, nullptr, -1, 0);
}

int32_t CT_c::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  CTexts& texts = EditTexts();
  int32_t result = ForEachAttribute(*this, node, [&](std::string_view name, std::string_view value) {
    if (name == "r") BindAttribute(name, value, texts.r);
    else if (name == "s") BindAttribute(name, value, texts.s);
    else if (name == "t") BindAttribute(name, value, texts.t);
    else return false;
    return true;
  });
  if (result) result = ForEachChildElement(node, 1, [this](const CXlsxNode& child) { ReadChild(child); });
  CT_row* row = GetRow();
  const bool fromR = PositionFromR(texts.r);
  if (row) row->PlaceCell(*this, fromR);
  m_nStyle = texts.s.empty() ? -1 : LenientInt(texts.s);
  m_nType = CellTypeCode(texts.t);
  return result;
}

namespace {

// The types whose value text may be held in compact form: all those the
// class knows but inline strings.
bool CompactType(uint8_t type) { return type != CT_c::kTypeInlineStr && type <= CT_c::kTypeD; }

}  // namespace

void CT_c::ReadValueFromText(COrvXml& reader) {
  bool sawText = false;
  uint8_t form = kValueNone;
  uint64_t bits = 0;
  std::string text;
  CT_v* made = nullptr;
  auto make = [&] {
    auto v = std::make_unique<CT_v>();
    v->SetParent(this, "v");
    if (form != kValueNone) {
      // The compact value read so far becomes the element's text.
      m_nValueForm = form;
      m_nCompact = bits;
      char digits[kCompactValueCapacity];
      text.assign(digits, CompactValueChars(digits));
      m_nValueForm = kValueNone;
      m_nCompact = 0;
      form = kValueNone;
    }
    v->SetText(std::move(text));
    made = EditTexts().v = AddTypedChild(nullptr, std::move(v));
  };
  ForEachChildFromText(reader, [&](const COrvXml::NodeRecord& node) {
    if (!made && !sawText && node.kind == COrvXml::kKindText) {
      sawText = true;
      const std::string& value = node.nameText;
      int64_t number = 0;
      if (ParseCanonicalInt(value, number)) {
        form = kValueInt;
        bits = std::bit_cast<uint64_t>(number);
      } else if (PackValueText(value, bits)) {
        form = kValueText;
      }
      else
        text = DecodedText(value);
      return;
    }
    if (!made) make();
    if (node.kind == COrvXml::kKindText) made->SetText(DecodedText(node.nameText));
    else AddChildFromText(*made, reader);
  });
  if (made) return;
  if (form != kValueNone) {
    SetCompactValue(form, bits);
    return;
  }
  auto v = std::make_unique<CT_v>();
  v->SetParent(this, "v");
  v->SetText(std::move(text));
  EditTexts().v = AddTypedChild(nullptr, std::move(v));
}

int32_t CT_c::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  // The common cell keeps r, s and t in its fields only.
  bool fields = true;
  uint8_t has = 0;
  int32_t x = -1;
  int32_t y = -1;
  int32_t style = -1;
  uint8_t type = kTypeNone;
  for (size_t i = 0; fields && reader.GetAttribute(i); ++i) {
    const std::string& name = reader.AttributeName();
    const std::string& value = reader.AttributeValue();
    if (name == "r" && has == 0) {
      fields = A1toXY(value, x, y) && x >= 0 && y >= 0 && CCells(x, y, 3).Text() == value;
      has |= kHasR;
    } else if (name == "s" && has < kHasS) {
      fields = ParseCanonicalIndex(value, style);
      has |= kHasS;
    } else if (name == "t" && has < kHasT) {
      type = CellTypeCode(value);
      fields = type != kTypeNone && type != kTypeOther;
      has |= kHasT;
    } else {
      fields = false;
    }
  }
  CT_row* row = GetRow();
  if (fields) {
    m_nHas = has;
    if (has != 0) SetAttributesPending(true);
    if (has & kHasR) {
      m_nCol = x;
      m_nRow = y;
    }
    m_nStyle = style;
    m_nType = type;
    if (row) row->PlaceCell(*this, (has & kHasR) != 0);
  } else {
    CTexts& texts = EditTexts();
    ReadAttributesFromText(*this, reader, [&](std::string_view name, std::string_view value) {
      if (name == "r") BindAttribute(name, value, texts.r);
      else if (name == "s") BindAttribute(name, value, texts.s);
      else if (name == "t") BindAttribute(name, value, texts.t);
      else return false;
      return true;
    });
    const bool fromR = PositionFromR(texts.r);
    if (row) row->PlaceCell(*this, fromR);
    m_nStyle = texts.s.empty() ? -1 : LenientInt(texts.s);
    m_nType = CellTypeCode(texts.t);
  }

  // A value element that holds only a number's text is kept in the cell
  // itself, as the cell's last child.
  const bool compactType = CompactType(m_nType);
  ForEachChildFromText(reader, [this, &reader, compactType](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    MakeChildren();  // a value followed by another child is an element
    if (node.nameText == "v" && !GetV()) {
      if (compactType && node.tagType == COrvXml::kTagStart && node.attributeCount == 0)
        ReadValueFromText(reader);
      else
        EditTexts().v = AddTypedChild(nullptr, std::make_unique<CT_v>(reader, this));
    } else if (node.nameText == "f" && !GetF()) {
      EditTexts().f = AddTypedChild(nullptr, std::make_unique<CT_f>(reader, this));
    } else {
      AddChildFromText(*this, reader);
    }
  });
  return 1;
}

// --- CT_row ----------------------------------------------------------------------

CT_row::CT_row(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_row::CT_row(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

int32_t CT_row::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* a = static_cast<const CT_c*>(entry);
  const auto* b = static_cast<const CT_c*>(key);
  return a->m_nCol < b->m_nCol ? -1 : (a->m_nCol > b->m_nCol ? 1 : 0);
}

CT_sheetData* CT_row::GetSheetData() const { return dynamic_cast<CT_sheetData*>(GetParent()); }

CT_c* CT_row::GetCellAt(int32_t index) const { return static_cast<CT_c*>(GetMainChild(index)); }

const CT_row::CTexts& CT_row::Texts() const {
  MakeAttributes();
  static const CTexts none;
  return m_pTexts ? *m_pTexts : none;
}

CT_row::CTexts& CT_row::EditTexts() {
  MakeAttributes();
  if (!m_pTexts) m_pTexts = std::make_unique<CTexts>();
  return *m_pTexts;
}

const std::string& CT_row::GetS() const {
  // The pending entries of a row are r and spans only.
  if (HasPendingAttributes()) return *EmptyXlsxName();
  return Texts().s;
}

void CT_row::SetRowIndex(int32_t index) {
  m_nRow = index;
  if (HasPendingAttributes() && (m_nHas & kHasR)) return;
  CTexts& texts = EditTexts();
  texts.r = IntToText(static_cast<int64_t>(index) + 1);
  AddAttribute("r", texts.r, &texts.r, 1, 0);
}

void CT_row::MakePendingAttributes() {
  CTexts& texts = EditTexts();
  if (m_nHas & kHasR) {
    texts.r = IntToText(static_cast<int64_t>(m_nRow) + 1);
    AddAttribute("r", texts.r, &texts.r);
  }
  // A new row's spans entry is bound while still empty, so that the text
  // writer can fill it in.
  if (m_nHas & kHasSpans) AddAttribute("spans", m_strSpans.value_or(std::string()), &m_strSpans);
  m_nHas = 0;
}

void CT_row::AppendPendingAttributes(std::string& out) const {
  if (!HasPendingAttributes()) return;
  if (m_nHas & kHasR) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(m_nRow) + 1).ptr;
    AppendPlainAttribute(out, "r", std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  if ((m_nHas & kHasSpans) && m_strSpans && !m_strSpans->empty()) AppendAttribute(out, "spans", *m_strSpans);
}

void CT_row::RefreshBeforeWrite() {
  if (m_arrMain.empty()) return;
  const int32_t first = static_cast<const CT_c*>(m_arrMain.front().get())->m_nCol;
  const int32_t last = static_cast<const CT_c*>(m_arrMain.back().get())->m_nCol;
  if (first < 0 || last < 0) return;
  std::string spans = IntToText(first + 1);
  spans += ':';
  spans += IntToText(last + 1);
  m_strSpans = std::move(spans);
}

bool CT_row::BindKnown(std::string_view name, std::string_view value) {
  CTexts& texts = EditTexts();
  if (name == "r") BindAttribute(name, value, texts.r);
  else if (name == "s") BindAttribute(name, value, texts.s);
  else if (name == "spans") BindAttribute(name, value, m_strSpans);
  else if (name == "collapsed") BindAttribute(name, value, texts.collapsed);
  else if (name == "customFormat") BindAttribute(name, value, texts.customFormat);
  else if (name == "customHeight") BindAttribute(name, value, texts.customHeight);
  else if (name == "hidden") BindAttribute(name, value, texts.hidden);
  else if (name == "ht") BindAttribute(name, value, texts.ht);
  else if (name == "outlineLevel") BindAttribute(name, value, texts.outlineLevel);
  else if (name == "ph") BindAttribute(name, value, texts.ph);
  else if (name == "thickBot") BindAttribute(name, value, texts.thickBot);
  else if (name == "thickTop") BindAttribute(name, value, texts.thickTop);
  else return false;
  return true;
}

void CT_row::PlaceCell(CT_c& cell, bool fromR) {
  if (fromR) {
    m_nLastColumn = cell.m_nCol;
    return;
  }
  // An omitted or invalid reference follows the previous cell of the row.
  cell.m_nRow = m_nRow;
  cell.m_nCol = m_nLastColumn < kLastColumn ? m_nLastColumn + 1 : kLastColumn;
  m_nLastColumn = cell.m_nCol;
  // A cell with pending attributes has no r here; an invalid one is replaced.
  if (cell.TextsBlock() && !cell.TextsBlock()->r.empty()) cell.TextsBlock()->r = CCells(cell.m_nCol, cell.m_nRow, 3).Text();
}

int32_t CT_row::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  int32_t result = ForEachAttribute(*this, node, [this](std::string_view n, std::string_view v) {
    return BindKnown(n, v);
  });
  bool fromR = ParseRowRef(Texts().r, m_nRow);
  if (CT_sheetData* sheetData = GetSheetData()) sheetData->PlaceRow(*this, fromR);
  else if (!fromR) m_nRow = -1;
  m_nLastColumn = -1;
  if (result) {
    result = ForEachChildElement(node, 0, [this](const CXlsxNode& child) {
      if (*child.Name() == "c") m_arrMain.push_back(std::make_unique<CT_c>(&child, this));
      else AddChild(&child, nullptr, -1, 0);
    });
  }
  return result;
}

int32_t CT_row::ReadText(COrvXml& reader) {
  SetNameFromReader(*this, reader);
  // The common row keeps r and spans in its fields only.
  bool fields = true;
  uint8_t has = 0;
  int32_t number = 0;
  for (size_t i = 0; fields && reader.GetAttribute(i); ++i) {
    const std::string& name = reader.AttributeName();
    const std::string& value = reader.AttributeValue();
    if (name == "r" && has == 0) {
      fields = ParseCanonicalIndex(value, number) && number >= 1 && number <= kLastRow + 1;
      has |= kHasR;
    } else if (name == "spans" && has < kHasSpans) {
      fields = !value.empty() && value.find_first_not_of("0123456789: ") == std::string::npos;
      if (fields) m_strSpans = value;
      has |= kHasSpans;
    } else {
      fields = false;
    }
  }
  bool fromR = false;
  if (fields) {
    m_nHas = has;
    if (has != 0) SetAttributesPending(true);
    fromR = (has & kHasR) != 0;
    if (fromR) m_nRow = number - 1;
  } else {
    m_strSpans.reset();
    ReadAttributesFromText(*this, reader, [this](std::string_view n, std::string_view v) { return BindKnown(n, v); });
    fromR = ParseRowRef(Texts().r, m_nRow);
  }
  if (CT_sheetData* sheetData = GetSheetData()) sheetData->PlaceRow(*this, fromR);
  else if (!fromR) m_nRow = -1;
  m_nLastColumn = -1;
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "c") m_arrMain.push_back(std::make_unique<CT_c>(reader, this));
    else AddChildFromText(*this, reader);
  });
  // The cells of a row are many, the rows more: no room is left unused.
  if (!m_arrMain.empty()) m_arrMain.Get().shrink_to_fit();
  return 1;
}

bool CT_row::NormalizeCells() {
  auto col = [](const std::unique_ptr<CXlsxBase>& p) { return static_cast<const CT_c*>(p.get())->m_nCol; };
  bool ordered = true;
  for (size_t i = 1; i < m_arrMain.size() && ordered; ++i) ordered = col(m_arrMain[i - 1]) < col(m_arrMain[i]);
  if (ordered) return false;
  std::stable_sort(m_arrMain.begin(), m_arrMain.end(),
                   [&](const auto& a, const auto& b) { return col(a) < col(b); });
  // Of a run of cells with one column the last one read stays.
  std::vector<std::unique_ptr<CXlsxBase>> kept;
  kept.reserve(m_arrMain.size());
  for (size_t i = 0; i < m_arrMain.size(); ++i) {
    if (i + 1 < m_arrMain.size() && col(m_arrMain[i]) == col(m_arrMain[i + 1])) continue;
    kept.push_back(std::move(m_arrMain[i]));
  }
  m_arrMain.clear();  // the dropped duplicates die here
  m_arrMain = std::move(kept);
  return true;
}

// --- CT_sheetData ----------------------------------------------------------------------

CT_sheetData::CT_sheetData(const CXlsxNode* node, CXlsxBase* parent) {
  SetParent(parent);
  GetElementData(node);
}

CT_sheetData::CT_sheetData(COrvXml& reader, CXlsxBase* parent) {
  SetParent(parent);
  ReadText(reader);
}

CT_sheetData::~CT_sheetData() {
  for (auto& [si, formula] : m_mapShared) formula->m_pRegistered = nullptr;
  m_mapShared.clear();
  DeleteAll();
}

std::unique_ptr<CT_sheetData> CT_sheetData::FromPart(COrvXml* reader, const CXlsxNode* node,
                                                     CXlsxBase* parent) {
  if (reader && reader->State() == 1) {
    auto sheetData = std::make_unique<CT_sheetData>();
    sheetData->SetParent(parent);
    if (sheetData->ReadText(*reader)) return sheetData;
    // The text does not read as the document does: the part is read and
    // written through its document.
    reader->DropText();
  }
  // No text, or a text without an unprefixed "sheetData" (x:sheetData) or
  // that the streamed reader refused: the document gives the cells.
  if (node) return std::make_unique<CT_sheetData>(node, parent);
  if (!reader) return nullptr;
  auto empty = std::make_unique<CT_sheetData>();
  empty->SetParent(parent, "sheetData");
  return empty;
}

int32_t CT_sheetData::Compare(const CSortArray* entry, const CSortArray* key) const {
  const auto* a = static_cast<const CT_row*>(entry);
  const auto* b = static_cast<const CT_row*>(key);
  return a->m_nRow < b->m_nRow ? -1 : (a->m_nRow > b->m_nRow ? 1 : 0);
}

CT_row* CT_sheetData::GetRowAt(int32_t index) const { return static_cast<CT_row*>(GetMainChild(index)); }

void CT_sheetData::PlaceRow(CT_row& row, bool fromR) {
  if (!fromR) {
    // An omitted or invalid reference follows the previous row.
    row.m_nRow = m_nLastRow < kLastRow ? m_nLastRow + 1 : kLastRow;
    if (row.m_pTexts && !row.m_pTexts->r.empty()) row.m_pTexts->r = IntToText(static_cast<int64_t>(row.m_nRow) + 1);
  }
  m_nLastRow = row.m_nRow;
}

int32_t CT_sheetData::GetElementData(const CXlsxNode* node) {
  if (!node) return 0;
  SetNameFromNode(node);
  m_nLastRow = -1;
  int32_t result = ForEachChildElement(node, 0, [this](const CXlsxNode& child) {
    if (*child.Name() == "row") m_arrMain.push_back(std::make_unique<CT_row>(&child, this));
    else AddChild(&child, nullptr, -1, 0);
  });
  Normalize();
  return result;
}

int32_t CT_sheetData::ReadText(COrvXml& reader) {
  m_pReader = &reader;
  if (GetName().empty()) SetName("sheetData");
  return ReadRows() ? 1 : 0;
}

bool CT_sheetData::ReadRows() {
  if (!m_pReader) return false;
  COrvXml& reader = *m_pReader;
  bool found = false;
  if (reader.Begin()) {
    while (reader.Next(true)) {
      const COrvXml::NodeRecord& node = reader.Current();
      if (node.kind == COrvXml::kKindTag && node.nameText == "sheetData") {
        found = true;
        break;
      }
    }
  }
  if (!found) {
    reader.ReleaseText();
    m_pReader = nullptr;
    return false;
  }
  SetName(reader.Current().nameText);
  ReadAttributesFromText(*this, reader, [](std::string_view, std::string_view) { return false; });
  m_nLastRow = -1;
  ForEachChildFromText(reader, [this, &reader](const COrvXml::NodeRecord& node) {
    if (node.kind != COrvXml::kKindTag) return;
    if (node.nameText == "row") m_arrMain.push_back(std::make_unique<CT_row>(reader, this));
    else AddChildFromText(*this, reader);
  });
  m_pReader = nullptr;
  const bool failed = reader.Failed();
  reader.ReleaseText();
  if (failed) {
    // The text ended the reading part way: nothing of it is kept.
    DeleteAll();
    m_nLastRow = -1;
    return false;
  }
  Normalize();
  return true;
}

bool CT_sheetData::Normalize() {
  bool changed = false;
  for (auto& row : m_arrMain) changed |= static_cast<CT_row*>(row.get())->NormalizeCells();
  auto index = [](const std::unique_ptr<CXlsxBase>& p) { return static_cast<const CT_row*>(p.get())->m_nRow; };
  bool ordered = true;
  for (size_t i = 1; i < m_arrMain.size() && ordered; ++i) ordered = index(m_arrMain[i - 1]) < index(m_arrMain[i]);
  if (ordered) return changed;
  std::stable_sort(m_arrMain.begin(), m_arrMain.end(),
                   [&](const auto& a, const auto& b) { return index(a) < index(b); });
  // Rows with one index become one: the first keeps its attributes and
  // takes the cells of the others, then the cells are put in order again.
  std::vector<std::unique_ptr<CXlsxBase>> kept;
  kept.reserve(m_arrMain.size());
  for (auto& row : m_arrMain) {
    if (!kept.empty() && index(kept.back()) == index(row)) {
      auto* into = static_cast<CT_row*>(kept.back().get());
      for (auto& cell : row->MainChildren()) {
        cell->SetParent(into);
        into->MainChildren().push_back(std::move(cell));
      }
      row->MainChildren().clear();
      into->NormalizeCells();
      row.reset();
    } else {
      kept.push_back(std::move(row));
    }
  }
  m_arrMain = std::move(kept);
  return true;
}

CT_f* CT_sheetData::GetSharedFormula(int32_t si) const {
  auto it = m_mapShared.find(si);
  return it == m_mapShared.end() ? nullptr : it->second;
}

void CT_sheetData::AddShared(CT_f* formula) {
  if (formula->m_nSharedIndex > m_nMaxSharedIndex) m_nMaxSharedIndex = formula->m_nSharedIndex;
  if (m_mapShared.emplace(formula->m_nSharedIndex, formula).second) formula->m_pRegistered = this;
}

void CT_sheetData::RemoveShared(CT_f* formula) {
  auto it = m_mapShared.find(formula->m_nSharedIndex);
  if (it != m_mapShared.end() && it->second == formula) m_mapShared.erase(it);
  formula->m_pRegistered = nullptr;
}

}  // namespace Tabulo
