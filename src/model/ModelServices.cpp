#include "model/ModelServices.h"

namespace Tabulo {

// Out of line so that the classes' virtual tables live in one object file.
CXlsxBookData::~CXlsxBookData() = default;
CXlsxSheetData::~CXlsxSheetData() = default;
CXlsxSheetContext::~CXlsxSheetContext() = default;

int32_t CXlsxBookData::GetSheetIdByName(std::string_view) { return -1; }
std::optional<std::string> CXlsxBookData::GetSheetNameById(int32_t) { return std::nullopt; }
int32_t CXlsxSheetData::GetSheetId() { return -1; }
CT_definedNames* CXlsxBookData::GetDefinedNames() { return nullptr; }
int32_t CXlsxSheetData::AdjustVarNames(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t CXlsxSheetData::ForEachFormulaCell(const std::function<void(CT_c&)>&) { return 0; }

}  // namespace Tabulo
