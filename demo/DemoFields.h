#pragma once
// The demonstration's filter fields, for the window and for whatever else wants the same
// panel (tests, fuzzing).
namespace db {
class TDataSet;
}
namespace quaerix {
class TQuaerix;
}

namespace demo {

// The seven filter fields of the window, each followed by its settings in their order, on
// a panel bound to the parts table; Vendors is the lookup dataset of the vendor names.
void AddDemoFilterFields(quaerix::TQuaerix& Panel, db::TDataSet* Vendors);

}  // namespace demo
