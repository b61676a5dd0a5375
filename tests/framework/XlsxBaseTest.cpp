/*
 * Exercises the element tree base class together with its sorted arrays, attribute bindings and
 * ownership rules. An element keeps children in two separate collections: named slots, whose
 * element may be a typed child behind a placeholder, and main children. Bound attributes read
 * their value from a member variable, and the copy test shows how a copy is cut loose from such
 * members. IntItem serves both as the sortable element and as the typed child in the slot and copy
 * tests. SlotNames and MainNames turn the two collections into text so that order can be compared
 * at once.
 */
#include "framework/XlsxBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tabulo {
namespace {

// An element ordered by an integer.
class IntItem : public CXlsxBase {
 public:
  explicit IntItem(int value, std::string name = "i") : value(value) { SetName(std::move(name)); }
  // The sign gives the order: negative when entry sorts before key, zero when they are equal. Both
  // arguments must be IntItem, since the casts are unchecked.
  int32_t Compare(const CSortArray* entry, const CSortArray* key) const override {
    return static_cast<const IntItem*>(entry)->value - static_cast<const IntItem*>(key)->value;
  }
  int value;
};

TEST(CSortArray, SearchModes) {
  std::vector<std::unique_ptr<IntItem>> owned;
  std::vector<CXlsxBase*> array;
  for (int v : {1, 2, 2, 2, 3}) {
    owned.push_back(std::make_unique<IntItem>(v));
    array.push_back(owned.back().get());
  }
  // Only supplies Compare; its own value 0 plays no part, because Compare looks just at its two
  // arguments.
  IntItem searcher(0);
  struct Case {
    int key;
    int32_t mode;
    int32_t expected;  // -2: any index holding the key
  };
  // Mode 0 wants an equal entry, mode 1 the first entry not less than the key, mode 2 the first
  // one greater. In 1 2 2 2 3, key 2 gives any of 1 to 3, then 1, then 4. With nothing greater, as
  // for key 3 in mode 2, the result is -1 and not the array size.
  const Case cases[] = {
      {2, 0, -2}, {2, 1, 1}, {2, 2, 4}, {0, 0, -1}, {0, 2, 0}, {0, 1, 0},
      {5, 2, -1}, {5, 0, -1}, {1, 1, 0}, {3, 0, 4}, {3, 2, -1}, {1, 2, 1},
  };
  for (const Case& c : cases) {
    IntItem key(c.key);
    int32_t index = searcher.Search(&key, c.mode, array);
    // With duplicates, an exact search may land on any of them, so the value found is checked
    // instead of the index.
    if (c.expected == -2) {
      ASSERT_GE(index, 0);
      EXPECT_EQ(static_cast<IntItem*>(array[index])->value, c.key);
    } else {
      EXPECT_EQ(index, c.expected) << "key " << c.key << " mode " << c.mode;
    }
  }
  std::vector<CXlsxBase*> empty;
  IntItem key(1);
  EXPECT_EQ(searcher.Search(&key, 2, empty), -1);
}

TEST(CSortArray, SortedInsertKeepsArrivalOrderOfEquals) {
  CXlsxBase holder;
  IntItem sorter(0);
  std::vector<std::unique_ptr<CXlsxBase>> array;
  int order = 0;
  // The value 2 arrives as n1, n3 and n6 and must come out in that order, so an equal item goes
  // behind those already there.
  for (int v : {5, 2, 8, 2, 5, 1, 2}) {
    auto item = std::make_unique<IntItem>(v, std::string("n").append(std::to_string(order++)));
    sorter.InsertSorted(std::move(item), array);
  }
  std::string seen;
  for (const auto& item : array) seen += item->GetName() + ":" + std::to_string(static_cast<IntItem*>(item.get())->value) + " ";
  EXPECT_EQ(seen, "n5:1 n1:2 n3:2 n6:2 n0:5 n4:5 n2:8 ");
  // Positions that are negative or past the end append.
  EXPECT_EQ(CSortArray::InsertAt(std::make_unique<IntItem>(0), -3, array), 7);
  EXPECT_EQ(CSortArray::InsertAt(std::make_unique<IntItem>(0), 99, array), 8);
  EXPECT_EQ(CSortArray::InsertAt(std::make_unique<IntItem>(0), 2, array), 2);
}

TEST(CXlsxBase, AddAttributeReplaceChangesOnlyTheBinding) {
  CXlsxBase e;
  std::string member = "new";
  e.AddAttribute("a", "1");
  e.AddAttribute("b", "2");
  // The fourth argument, 1, asks to replace: an existing name keeps its stored text "2" and its
  // position, and only the bound member changes.
  e.AddAttribute("b", "ignored", &member, 1);  // existing: value and place kept
  e.AddAttribute("c", "3", nullptr, 1);        // new name: appended
  e.AddAttribute("first", "0", nullptr, 0, 0);
  e.AddAttribute("last", "9", nullptr, 0, 42);
  std::string names;
  for (const CXlsxBaseAttr& a : e.Attributes()) names += a.strName + " ";
  EXPECT_EQ(names, "first a b c last ");
  const CXlsxBaseAttr* b = e.FindAttribute("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->strValue, "2");
  // strValue is the stored text; CurrentValue prefers the bound member, here "new".
  EXPECT_EQ(b->CurrentValue(), "new");
  // A null member removes the binding, and the passed "x" is dropped, so the stored "2" shows
  // again.
  e.AddAttribute("b", "x", nullptr, 1);  // unbinds again
  EXPECT_EQ(e.FindAttribute("b")->CurrentValue(), "2");
  EXPECT_EQ(e.DeleteAttribute("b"), 1);
  EXPECT_EQ(e.DeleteAttribute("b"), 0);
}

TEST(CXlsxBase, OptionalMembersBindToo) {
  CXlsxBase e;
  std::optional<std::string> member;
  e.BindAttribute("r:id", "rId1", member);
  // Binding also writes the initial value into the member, which was empty before.
  EXPECT_EQ(member, "rId1");
  EXPECT_EQ(e.FindAttribute("r:id")->CurrentValue(), "rId1");
  member.reset();
  // An empty optional reads as empty text. It does not fall back to the stored "rId1", which stays
  // unchanged.
  EXPECT_EQ(e.FindAttribute("r:id")->CurrentValue(), "");
  EXPECT_EQ(e.FindAttribute("r:id")->strValue, "rId1");
}

std::string SlotNames(const CXlsxBase& e) {
  std::string out;
  // GetSlotElement is used so that a typed child shows its own name and not that of its
  // placeholder.
  for (int32_t i = 0; i < e.GetChildSlotCount(); ++i) out += e.GetSlotElement(i)->GetName() + " ";
  return out;
}

TEST(CXlsxBase, ChildSlotPositions) {
  struct Case {
    int32_t position;
    int32_t after;
    const char* expected;
  };
  // The target index is position + after, so {0, 1} inserts at 1. A negative position appends
  // whatever after says: {-1, 1} adds up to 0 but still goes last.
  const Case cases[] = {
      {3, 1, "s0 s1 s2 s3 new "},  // position 4 is outside: append
      {3, 0, "s0 s1 s2 new s3 "},
      {0, 0, "new s0 s1 s2 s3 "},
      {0, 1, "s0 new s1 s2 s3 "},
      {-1, 1, "s0 s1 s2 s3 new "},
      {9, 0, "s0 s1 s2 s3 new "},
  };
  for (const Case& c : cases) {
    CXlsxBase e;
    for (int i = 0; i < 4; ++i) e.AddNewChild(std::string("s").append(std::to_string(i)));
    auto child = std::make_unique<CXlsxBase>();
    // SetParent gives the child its name as well, which FindChildSlot needs later.
    child->SetParent(&e, "new");
    EXPECT_EQ(e.AddChild(nullptr, std::move(child), c.position, c.after), 1);
    EXPECT_EQ(SlotNames(e), c.expected) << c.position << "/" << c.after;
    // Each name and its space take three characters, so the text offset divided by 3 is the slot
    // index: "new" at offset 9 means slot 3.
    EXPECT_EQ(e.FindChildSlot("new"), static_cast<int32_t>(std::string(c.expected).find("new") / 3));
  }
  CXlsxBase e;
  EXPECT_EQ(e.FindChildSlot(""), -1);
  EXPECT_EQ(e.FindChildSlot("x"), -1);
}

TEST(CXlsxBase, SlotsOwnTypedChildren) {
  CXlsxBase e;
  // The slot takes ownership; the returned raw pointer is valid until the slot is removed.
  CXlsxBase* typed = e.AddTypedChild(nullptr, std::make_unique<IntItem>(7, "typed"));
  EXPECT_EQ(e.FindChildSlot("typed"), 0);
  EXPECT_EQ(e.GetSlotElement(0), typed);
  EXPECT_NE(e.GetChildSlot(0), typed);  // the placeholder
  EXPECT_EQ(e.GetChildSlot(0)->GetParent(), &e);
  EXPECT_EQ(e.RemoveChildSlot(typed), 1);  // deletes the typed child (checked under ASan)
  EXPECT_EQ(e.GetChildSlotCount(), 0);
  EXPECT_EQ(e.RemoveChildSlot(typed), 0);
  CXlsxBase* plain = e.AddNewChild("plain");
  EXPECT_EQ(plain->GetParent(), &e);
  // A plain child has no placeholder: the slot itself is the element.
  EXPECT_EQ(e.GetSlotElement(0), plain);
}

TEST(CXlsxBase, SetModifyStopsAtMarkedAncestor) {
  // The mark goes up through unmarked ancestors, never down.
  CXlsxBase root;
  CXlsxBase* mid = root.AddNewChild("mid");
  CXlsxBase* leaf = mid->AddNewChild("leaf");
  mid->SetModify();
  EXPECT_TRUE(mid->IsModified());
  EXPECT_TRUE(root.IsModified());
  EXPECT_FALSE(leaf->IsModified());

  // An ancestor already marked ends the walk: the ones above it are left as
  // they are (here one marked before it was given its parent).
  CXlsxBase top;
  auto marked = std::make_unique<CXlsxBase>();
  CXlsxBase* below = marked->AddNewChild("below");
  marked->SetModify();
  // The order matters: marking before the parent is set leaves top unmarked, and adding the marked
  // child below does not pass its mark on either.
  marked->SetParent(&top, "marked");
  CXlsxBase* markedChild = top.AddTypedChild(nullptr, std::move(marked));
  ASSERT_FALSE(top.IsModified());
  // The walk marks below, finds its parent already marked and ends there, so top is not reached.
  below->SetModify();
  EXPECT_TRUE(below->IsModified());
  EXPECT_TRUE(markedChild->IsModified());
  EXPECT_FALSE(top.IsModified());
}

std::string MainNames(const CXlsxBase& e) {
  std::string out;
  for (const auto& c : e.MainChildren()) out += c->GetName();
  return out;
}

TEST(CXlsxBase, DeleteMainChildrenByName) {
  struct Case {
    const char* names;
    const char* name;
    const char* expected;
    int firstIndex;  // -1: none found
    bool modified;
  };
  // Only the run of matches directly after the first one is deleted. In "abbbcb" the b at index 1
  // stays, those at 2 and 3 go, and the one at 5 survives because c ends the run. A match marks
  // the element as modified even when nothing is deleted.
  const Case cases[] = {
      {"abbbcb", "b", "abcb", 1, true},
      {"abc", "b", "abc", 1, true},  // single match: kept, nothing deleted
      {"bbb", "b", "b", 0, true},
      {"abc", "x", "abc", -1, false},
      {"", "b", "", -1, false},
  };
  for (const Case& c : cases) {
    CXlsxBase e;
    std::vector<CXlsxBase*> children;
    for (const char* p = c.names; *p; ++p) {
      auto item = std::make_unique<CXlsxBase>();
      item->SetParent(&e, std::string(1, *p));
      // The raw pointer is kept before ownership moves, so the result can be compared by identity;
      // the first match survives the deletion and its pointer stays valid.
      children.push_back(item.get());
      e.InsertMainChild(std::move(item), -1);
    }
    CXlsxBase* first = e.DeleteMainChildrenByName(c.name);
    EXPECT_EQ(MainNames(e), c.expected) << c.names;
    EXPECT_EQ(first, c.firstIndex < 0 ? nullptr : children[c.firstIndex]) << c.names;
    EXPECT_EQ(e.IsModified(), c.modified) << c.names;
  }
}

TEST(CXlsxBase, DeleteMainChildrenRange) {
  struct Case {
    int32_t first, count;
    bool result;
    const char* expected;
  };
  // The range is all or nothing: {2, 3} would end at 5 of 4 and deletes nothing. A count of zero
  // or less succeeds without effect, even with first at the end of the list.
  const Case cases[] = {
      {2, 3, false, "abcd"}, {-1, 1, false, "abcd"}, {1, 2, true, "ad"},
      {0, 4, true, ""},      {3, 0, true, "abcd"},   {4, -2, true, "abcd"},
  };
  for (const Case& c : cases) {
    CXlsxBase e;
    for (char n : std::string("abcd")) {
      auto item = std::make_unique<CXlsxBase>();
      item->SetName(std::string(1, n));
      e.InsertMainChild(std::move(item), -1);
    }
    EXPECT_EQ(e.DeleteMainChildren(c.first, c.count), c.result) << c.first << "," << c.count;
    EXPECT_EQ(MainNames(e), c.expected);
    // Unlike deletion by name, deletion by range leaves the modified mark alone.
    EXPECT_FALSE(e.IsModified());
  }
}

TEST(CXlsxBase, CopyHoldsNothingOfTheSource) {
  CXlsxBase parent;
  auto source = std::make_unique<CXlsxBase>();
  source->SetParent(&parent, "row");
  source->SetText("t");
  std::string member = "current";
  // Stored and bound values differ on purpose, so the checks can tell which of them a copy takes.
  source->AddAttribute("r", "stored", &member);
  source->AddAttribute("x", "1");
  CXlsxBase* generic = source->AddNewChild("extLst");
  generic->AddAttribute("uri", "{U}");
  generic->AddNewChild("ext")->SetText("inner");
  // A typed child with an attribute bound to a member of its own.
  auto typedChild = std::make_unique<IntItem>(1, "f");
  std::string typedMember = "shared";
  // Same setup on the child, where the copy behaves differently: it takes the member's value
  // "shared", while the copied top element takes the stored text.
  typedChild->AddAttribute("t", "old", &typedMember);
  typedChild->SetText("A1+1");
  typedChild->AddNewChild("deep");
  typedChild->InsertMainChild(std::make_unique<IntItem>(2, "item"), -1);
  CXlsxBase* typedRaw = source->AddTypedChild(nullptr, std::move(typedChild));
  (void)typedRaw;
  source->InsertMainChild(std::make_unique<IntItem>(3, "c"), -1);
  source->SetModify();

  CXlsxBase copy;
  copy.CopyFrom(source.get());
  EXPECT_EQ(copy.GetName(), "row");
  EXPECT_EQ(copy.GetText(), "t");
  EXPECT_TRUE(copy.IsModified());
  EXPECT_EQ(copy.GetParent(), nullptr);
  EXPECT_EQ(copy.GetMainChildCount(), 0);  // main children are not copied
  ASSERT_EQ(copy.Attributes().size(), 2u);
  EXPECT_FALSE(copy.Attributes()[0].member.IsBound());
  EXPECT_EQ(copy.Attributes()[0].CurrentValue(), "stored");

  // Destroying the source first makes a leftover pointer into the old tree show up in the reads
  // that follow.
  source.reset();  // the copy must not reach into the deleted tree
  ASSERT_EQ(copy.GetChildSlotCount(), 2);
  CXlsxBase* ext = copy.GetSlotElement(0);
  EXPECT_EQ(ext->GetParent(), &copy);
  EXPECT_EQ(ext->FindAttribute("uri")->CurrentValue(), "{U}");
  EXPECT_EQ(ext->GetSlotElement(0)->GetText(), "inner");
  EXPECT_EQ(ext->GetSlotElement(0)->GetParent(), ext);
  CXlsxBase* f = copy.GetSlotElement(1);
  EXPECT_EQ(f->GetName(), "f");
  EXPECT_EQ(f->GetParent(), &copy);
  EXPECT_EQ(f->GetText(), "A1+1");
  EXPECT_EQ(f->FindAttribute("t")->CurrentValue(), "shared");  // the member's value, unbound
  EXPECT_FALSE(f->FindAttribute("t")->member.IsBound());
  EXPECT_EQ(f->GetSlotElement(0)->GetName(), "deep");
  // Main children are left out for the copied element itself but do come along with its typed
  // children.
  EXPECT_EQ(f->GetMainChildCount(), 1);
  f->GetSlotElement(0)->SetModify();  // walks parents inside the copy only
  EXPECT_TRUE(copy.IsModified());
}

TEST(CXlsxDeleteTable, DeletesInOrderOfAddition) {
  std::vector<std::string> log;
  class Logged : public CXlsxBase {
   public:
    Logged(std::vector<std::string>* log, std::string n) : m_log(log) { SetName(std::move(n)); }
    // The base part is still alive while this destructor runs, so GetName works and the log
    // records the order of deletion.
    ~Logged() override { m_log->push_back(GetName()); }
    std::vector<std::string>* m_log;
  };
  {
    CXlsxBase root;
    // Declared after root, so the table is destroyed first and root is left with references to
    // deleted elements. Root must not delete them again; if it did, the log would hold more than
    // three names.
    CXlsxDeleteTable table;
    for (const char* n : {"a", "b", "c"}) {
      CXlsxBase* e = table.Add(std::make_unique<Logged>(&log, n));
      root.AddChildRef(nullptr, e, -1, 0);  // written through root, owned by the table
    }
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Get(1)->GetName(), "b");
    EXPECT_EQ(table.Get(3), nullptr);
    EXPECT_EQ(root.GetSlotElement(2)->GetName(), "c");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MatchLocalName, Table) {
  struct Case {
    const char* node;
    const char* known;
    bool match;
  };
  // Prefixes are ignored on both sides and the rest must be equal, including case. Two different
  // prefixes, such as y and x14, therefore still match.
  const Case cases[] = {
      {"x14:sparklineGroups", "x14:sparklineGroups", true},
      {"sparklineGroups", "x14:sparklineGroups", true},
      {"y:sparklineGroups", "x14:sparklineGroups", true},
      {"a:ext", "ext", true},
      {"ext", "ext", true},
      {"x14:sparkline", "x14:sparklineGroups", false},
      {"Ext", "ext", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchLocalName(c.node, c.known), c.match) << c.node << " / " << c.known;
}

}  // namespace
}  // namespace Tabulo
