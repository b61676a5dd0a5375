#include "model/ModelServices.h"

namespace Tabulo {

// Out of line so that the classes' virtual tables live in one object file.
CXlsxBookData::~CXlsxBookData() = default;
CXlsxSheetData::~CXlsxSheetData() = default;
CXlsxSheetContext::~CXlsxSheetContext() = default;
CFormulaAnalysis::~CFormulaAnalysis() = default;

}  // namespace Tabulo
