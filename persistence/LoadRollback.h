#pragma once
// What loading a filter file changes besides the filter fields, taken before and put back
// when the load fails: the panel's published settings, the query's dataset fields (AddField
// makes some and gives existing ones another kind and Origin), its field definitions and
// the panel's Prepared flag.
#include <cstdint>
#include <string>
#include <vector>

#include "db/Field.h"

namespace dao {
class TDAOQuery;
}
namespace vcl {
struct TPropInfo;
class TObject;
}  // namespace vcl

namespace quaerix {

class TQuaerix;

class TLoadRollback {
 public:
  explicit TLoadRollback(TQuaerix& Panel);
  // Puts back whatever differs now, each setting through its setter (Active excepted: the
  // loader sets it back itself). Errors on the way are passed over: the load's own error
  // is the one to report.
  void Restore() noexcept;

 private:
  struct TSetting {
    const vcl::TPropInfo* prop = nullptr;
    std::int64_t ord = 0;
    double number = 0;
    std::string text;
    vcl::TObject* object = nullptr;
  };
  struct TFieldState {
    db::TField* field;
    db::TFieldKind kind;
    std::string origin;
  };
  static bool Differs(const TSetting& s, const vcl::TObject& panel);
  static void Apply(const TSetting& s, vcl::TObject& panel);
  void RestoreDatasetFields();

  TQuaerix& panel_;
  std::vector<TSetting> settings_;
  dao::TDAOQuery* query_;
  std::vector<TFieldState> fields_;
  std::vector<std::string> defNames_;
  bool prepared_;
  std::string sqlText_;
};

}  // namespace quaerix
