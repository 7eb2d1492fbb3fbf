#pragma once
// Option sets that the DAO components store for their users. SQLite needs none of them:
// they are kept and published so that forms and code written for DAO carry over.
#include <string>
#include <vector>

#include "vcl/Set.h"

#include <Quaerix/DaoExport.h>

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
QUAERIX_DAO_EXPORT const std::vector<std::string>& ExecOptionNames();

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
QUAERIX_DAO_EXPORT const std::vector<std::string>& DataSetOptionNames();

// How the connection keeps its journal (TDAODatabase.JournalMode). jmKeep leaves the file
// as it is; jmWal puts the file in write-ahead-log mode (kept in the file from then on),
// in which readers never block writers; the other three are rollback journals, for this
// connection only. SQLite's MEMORY and OFF are not offered: a failure part way through a
// write would leave a corrupt file.
enum class TJournalMode { jmKeep, jmDelete, jmTruncate, jmPersist, jmWal };
QUAERIX_DAO_EXPORT const std::vector<std::string>& JournalModeNames();

}  // namespace dao
