/*
 * Checks a string buffer whose size counts the terminating zero, for UTF-8 and UTF-16 input,
 * resizing and release. A set text, even an empty one, has size length + 1, whereas a default or
 * freed string has size 0 but still returns a readable empty text.
 */
#include "framework/XString.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tabulo;

TEST(XString, TextsAreCountedWithTheirTerminator) {
  struct Case {
    std::string text;
  };
  const Case cases[] = {{""}, {"xl/workbook.xml"}, {"xl/worksheets/\xE8\xA1\xA8.xml"}, {std::string(5000, 'a')}};
  for (const auto& c : cases) {
    CXString s(c.text);
    EXPECT_EQ(s.GetSize(), c.text.size() + 1);
    EXPECT_EQ(std::string(s.GetData()), c.text);
    EXPECT_EQ(s.GetData()[c.text.size()], '\0');
    // SetStr returns the length without the terminator, GetSize the length with it.
    EXPECT_EQ(s.SetStr("ab"), 2u);
    EXPECT_EQ(s.GetSize(), 3u);
    EXPECT_STREQ(s.GetData(), "ab");
  }
}

TEST(XString, WideTextBecomesUtf8) {
  EXPECT_STREQ(CXString(u"xl/\u8868.xml").GetData(), "xl/\xE8\xA1\xA8.xml");
  EXPECT_STREQ(CXString(u"\U0001F600").GetData(), "\xF0\x9F\x98\x80");
  // an unpaired surrogate cannot be represented: the replacement character
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  // The literal is split because "b" would otherwise be read as another hex digit of \xBD.
  EXPECT_STREQ(CXString(std::u16string_view(lone)).GetData(), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(CXString(std::u16string_view()).GetSize(), 1u);
}

TEST(XString, SizesKeepOrClearBytes) {
  CXString s;
  ASSERT_NE(s.GetData(), nullptr);  // the shared empty text
  EXPECT_STREQ(s.GetData(), "");
  EXPECT_EQ(s.GetSize(), 0u);

  s.SetStr("abcdef");
  char* p = s.SetSize(4, false);  // shrink keeps the first bytes
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, 4), "abcd");
  p = s.SetSize(6, false);  // grow keeps them and adds zeros
  EXPECT_EQ(std::string(p, 6), std::string("abcd\0\0", 6));
  p = s.SetSize(6, true);  // same size with zero fill clears
  EXPECT_EQ(std::string(p, 6), std::string(6, '\0'));
  s.SetStr("xyz");
  p = s.SetSize(8, true);
  // Zero fill also clears the old "xyz", not just the added bytes.
  EXPECT_EQ(std::string(p, 8), std::string(8, '\0'));

  EXPECT_EQ(s.SetSize(0, false), nullptr);
  EXPECT_EQ(s.GetSize(), 0u);
  EXPECT_STREQ(s.GetData(), "");
  s.SetStr("again");
  s.Free();
  EXPECT_EQ(s.GetSize(), 0u);
  EXPECT_STREQ(s.GetData(), "");
}
