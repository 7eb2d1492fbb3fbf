#pragma once
// The grid's native view on the Qt widget set. A program that shows grids on Qt calls
// RegisterQtDBGrid once, after the Qt widget set has started and before a grid gets its
// window. (No Qt header here: any code may call it.)
#include <Quaerix/DbQtExport.h>
namespace db::qt {

QUAERIX_DB_QT_EXPORT void RegisterQtDBGrid();

}  // namespace db::qt
