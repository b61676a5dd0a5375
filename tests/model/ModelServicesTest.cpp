#include "model/ModelServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <type_traits>

#include "support/FakeModel.h"

using namespace Tabulo;
using TabuloTest::MockBookData;
using TabuloTest::MockSheetData;
using testing::_;
using testing::NiceMock;
using testing::Return;

// The fakes override every service, so they keep step with the interfaces.
static_assert(std::is_abstract_v<CXlsxBookData>);
static_assert(std::is_abstract_v<CXlsxSheetData>);
static_assert(!std::is_abstract_v<MockBookData>);
static_assert(!std::is_abstract_v<MockSheetData>);
static_assert(std::has_virtual_destructor_v<CXlsxBookData>);
static_assert(std::has_virtual_destructor_v<CXlsxSheetData>);

TEST(ModelServices, FakesRecordCallsMadeThroughTheInterfaces) {
  NiceMock<MockBookData> bookFake;
  NiceMock<MockSheetData> sheetFake;
  CXlsxBookData* book = &bookFake;
  CXlsxSheetData* sheet = &sheetFake;

  EXPECT_CALL(bookFake, GetSharedStringIndex("abc")).WillOnce(Return(4));
  EXPECT_CALL(bookFake, GetSharedString(4)).WillOnce(Return(std::optional<std::string>("abc")));
  EXPECT_CALL(bookFake, SetCalcChainCell(2, 3, 1, 0, nullptr)).WillOnce(Return(1));
  EXPECT_EQ(book->GetSharedStringIndex("abc"), 4);
  EXPECT_EQ(book->GetSharedString(4), "abc");
  EXPECT_EQ(book->SetCalcChainCell(2, 3, 1, 0, nullptr), 1);

  EXPECT_CALL(sheetFake, GetColXfNo(7)).WillOnce(Return(12));
  EXPECT_CALL(sheetFake, SetRangeStyle(2, 3, -1, -1, kRangeStyleFont, _)).WillOnce(Return(1));
  EXPECT_EQ(sheet->GetColXfNo(7), 12);
  EXPECT_EQ(sheet->SetRangeStyle(2, 3, -1, -1, kRangeStyleFont,
                                 static_cast<const CFontKey*>(nullptr)),
            1);
}
