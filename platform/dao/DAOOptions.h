#pragma once
// Option sets that the DAO components store for their users. SQLite needs none of them:
// they are kept and published so that forms and code written for DAO carry over.
#include <string>
#include <vector>

#include "vcl/Set.h"

namespace dao {

enum class TDAOExecOption {
  doDenyWrite,
  doInconsistent,
  doConsistent,
  doSQLPassThrough,
  doFailOnError,
  doSeeChanges,
  doRunAsync,
  doExecDirect
};
using TDAOExecOptions = vcl::TSet<TDAOExecOption>;
const std::vector<std::string>& ExecOptionNames();

enum class TDAODataSetOption {
  dsDenyWrite,
  dsDenyRead,
  dsReadOnly,
  dsAppendOnly,
  dsInconsistent,
  dsConsistent,
  dsSQLPassThrough,
  dsFailOnError,
  dsForwardOnly,
  dsSeeChanges
};
using TDAODataSetOptions = vcl::TSet<TDAODataSetOption>;
const std::vector<std::string>& DataSetOptionNames();

}  // namespace dao
