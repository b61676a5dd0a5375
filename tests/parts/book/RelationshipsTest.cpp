/*
 * Loads small relationship lists from XML text into CT_Relationships and checks the Ids it hands
 * out, the type prefixes, lookup and removal, and the XML written back. Rels wraps hand-written
 * items in the root element and Rel makes one item, so a test states only the Ids it needs. Each
 * test loads its own TypedPart, works on part.root, and then looks at the returned item, the count
 * or the text from Write. Where an item has to come from elsewhere, a second part is loaded and
 * its item is passed to the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/XmlDomPugi.h"
#include "parts/book/BookPartsSupport.h"
#include "parts/book/Relationships.h"
#include "support/XmlCanon.h"

namespace Tabulo {
namespace {

using TabuloTest::TypedPart;

constexpr const char* kNs = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string Rels(const std::string& items) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships xmlns=\"") +
         kNs + "\">" + items + "</Relationships>";
}

std::string Rel(const std::string& id) {
  return "<Relationship Id=\"" + id + "\" Type=\"t\" Target=\"x.xml\"/>";
}

TEST(Relationships, NewIdentifiersContinueFromTheHighestRid) {
  struct Case {
    std::vector<std::string> ids;
    std::vector<std::string> expected;  // Ids of two additions
  } cases[] = {
      {{"rId1", "rId3", "rId7"}, {"rId8", "rId9"}},
      {{"RID5", "image1"}, {"rId6", "rId7"}},  // prefix case ignored, other Ids ignored
      {{}, {"rId1", "rId2"}},
      {{"rIdx", "rId"}, {"rId1", "rId2"}},     // no number counts as 0
      {{"rId2147483646"}, {"rId2147483647", ""}},  // numbers used up: no Id handed out twice
  };
  // Both additions go to the same loaded part, so the second expected Id shows that the counter
  // moved on after the first.
  for (const Case& c : cases) {
    std::string items;
    for (const std::string& id : c.ids) items += Rel(id);
    TypedPart<CT_Relationships> part;
    ASSERT_TRUE(part.Load(Rels(items)));
    for (const std::string& expected : c.expected) {
      CT_Relationship* rel = part.root->AddDocRelationship("worksheet", "worksheets/sheet9.xml");
      // A null result is compared as an empty string, which is how the table spells a refused
      // addition: after rId2147483647 the second call must return null.
      EXPECT_EQ(rel ? rel->m_strId : std::string(), expected) << items;
    }
  }
}

TEST(Relationships, CounterStepsOverIdsAddedWithTheirOwnId) {
  TypedPart<CT_Relationships> part;
  ASSERT_TRUE(part.Load(Rels(Rel("rId1"))));
  ASSERT_EQ(part.root->AddDocRelationship("image", "a.png")->m_strId, "rId2");
  // A copy from another part brings rId3 in after the counter was set.
  TypedPart<CT_Relationships> other;
  ASSERT_TRUE(other.Load(Rels(Rel("rId3") + Rel("rId1"))));
  ASSERT_NE(part.root->AddRelationshipWithId(other.root->GetRelationship(0), std::nullopt), nullptr);
  // The copy has taken rId3, so the next free number is 4.
  EXPECT_EQ(part.root->AddDocRelationship("image", "b.png")->m_strId, "rId4");
  // An Id the part has already is refused, not duplicated.
  EXPECT_EQ(part.root->AddRelationshipWithId(other.root->GetRelationship(1), std::nullopt), nullptr);
  // These are rId1, rId2, rId3 and rId4; the refused copy of rId1 adds nothing.
  EXPECT_EQ(part.root->GetRelationshipCount(), 4);
}

TEST(Relationships, TypePrefixRule) {
  TypedPart<CT_Relationships> part;
  ASSERT_TRUE(part.Load(Rels("")));
  EXPECT_EQ(part.root->AddDocRelationship("worksheet", "w.xml")->m_strType,
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
  // A type that is already a full address gets no prefix, and the upper-case scheme must be
  // recognised as one too.
  EXPECT_EQ(part.root->AddRelationship("HTTP://example.com/x", "w.xml", kDocRelationshipPrefixStrict)->m_strType,
            "HTTP://example.com/x");
  EXPECT_EQ(part.root->AddRelationship("drawing", "d.xml", kDocRelationshipPrefixStrict)->m_strType,
            "http://purl.oclc.org/ooxml/officeDocument/relationships/drawing");
}

TEST(Relationships, WrittenAttributeOrderAndCarriedContent) {
  TypedPart<CT_Relationships> part;
  ASSERT_TRUE(part.Load(Rels("<Relationship Target=\"a.xml\" Type=\"t\" Id=\"rId1\" extra=\"e\"/><other k=\"v\"/>")));
  CT_Relationship* added = part.root->AddDocRelationship("image", "../media/i.png");
  TypedPart<CT_Relationships> source;
  ASSERT_TRUE(source.Load(Rels("<Relationship Id=\"rId9\" Type=\"h\" Target=\"http://x/\" TargetMode=\"External\"/>")));
  // The target given here replaces the one in the source item, while Id, Type and TargetMode come
  // over with the copy.
  part.root->AddRelationshipWithId(source.root->GetRelationship(0), std::string_view("http://y/"));
  ASSERT_NE(added, nullptr);
  std::string written = part.Write();
  // Generic children first, then the items in list order; read attributes
  // keep their order, new ones are Id, Type, Target [, TargetMode].
  EXPECT_EQ(TabuloTest::XmlDifference(
                Rels("<other k=\"v\"/><Relationship Target=\"a.xml\" Type=\"t\" Id=\"rId1\" extra=\"e\"/>"
                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/image\" Target=\"../media/i.png\"/>"
                     "<Relationship Id=\"rId9\" Type=\"h\" Target=\"http://y/\" TargetMode=\"External\"/>"),
                written),
            "");
}

TEST(Relationships, FindAndRemove) {
  TypedPart<CT_Relationships> part;
  ASSERT_TRUE(part.Load(Rels("<Relationship Type=\"t\" Target=\"none.xml\"/>" + Rel("rId1") + Rel("rId2"))));
  // No item can have this position, so finding it unchanged proves that a failed lookup leaves the
  // output alone.
  int32_t position = -5;
  // Lookup is exact about case, although numbering accepts RID5 as a numbered Id.
  EXPECT_EQ(part.root->FindRelationship("rid1", &position), nullptr);
  EXPECT_EQ(position, -5);
  CT_Relationship* rel = part.root->FindRelationship("rId2", &position);
  ASSERT_NE(rel, nullptr);
  // The item without an Id still takes position 0, so rId2 is at 2.
  EXPECT_EQ(position, 2);
  EXPECT_EQ(part.root->FindRelationship(""), nullptr);  // items without an Id never match

  TypedPart<CT_Relationships> other;
  ASSERT_TRUE(other.Load(Rels(Rel("rId2"))));
  // Removal goes by the item itself and not by its Id: the other part's rId2 is refused although
  // this list has an rId2 too. The refusal must also leave the modified flag clear.
  EXPECT_FALSE(part.root->RemoveRelationship(other.root->GetRelationship(0)));
  EXPECT_FALSE(part.root->IsModified());
  EXPECT_TRUE(part.root->RemoveRelationship(rel));
  EXPECT_TRUE(part.root->IsModified());
  EXPECT_EQ(part.root->FindRelationship("rId2"), nullptr);
  EXPECT_EQ(part.root->GetRelationshipCount(), 2);
}

TEST(Relationships, UnmodifiedPartIsNotRewritten) {
  TypedPart<CT_Relationships> part;
  ASSERT_TRUE(part.Load(Rels(Rel("rId1"))));
  // Change the document behind the tree's back: an unmodified root leaves it.
  ToPugi(part.doc.DocumentElement()).first_child().append_attribute("marker") = "1";
  // The marker exists only in the DOM, not in the item read from it, so it shows whether Write
  // left the element untouched.
  std::string written = part.Write();
  EXPECT_NE(written.find("marker"), std::string::npos);
}

}  // namespace
}  // namespace Tabulo
