#include "model/ModelServices.h"

#include <type_traits>

#include "model/FormulaCtrl.h"

#include "support/FakeModel.h"
#include "support/TestBook.h"

using namespace Tabulo;

// The interfaces have no operation with a body: the fakes and the test book
// override every service, so they keep step with the interfaces.
static_assert(std::is_abstract_v<CXlsxBookData>);
static_assert(std::is_abstract_v<CXlsxSheetData>);
static_assert(!std::is_abstract_v<TabuloTest::MockBookData>);
static_assert(!std::is_abstract_v<TabuloTest::MockSheetData>);
static_assert(!std::is_abstract_v<TabuloTest::TestBook>);
static_assert(std::has_virtual_destructor_v<CXlsxBookData>);
static_assert(std::has_virtual_destructor_v<CXlsxSheetData>);
static_assert(std::is_abstract_v<CFormulaAnalysis>);
static_assert(std::has_virtual_destructor_v<CFormulaAnalysis>);
static_assert(std::is_base_of_v<CFormulaAnalysis, CFormulaCtrl> && !std::is_abstract_v<CFormulaCtrl>);
