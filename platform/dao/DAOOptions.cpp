/*
 * Hands out the published names of the option enums. Each list is built at first use and lives
 * until the program ends. A name's position equals its enumerator's value ("jmWal" and
 * TJournalMode::jmWal are both 4), so enum and list must change together.
 */
#include "dao/DAOOptions.h"

namespace dao {

const std::vector<std::string>& ExecOptionNames() {
  static const std::vector<std::string> names = {
      "doDenyWrite",   "doInconsistent", "doConsistent", "doSQLPassThrough",
      "doFailOnError", "doSeeChanges",   "doRunAsync",   "doExecDirect"};
  return names;
}

const std::vector<std::string>& DataSetOptionNames() {
  static const std::vector<std::string> names = {
      "dsDenyWrite",  "dsDenyRead",       "dsReadOnly",    "dsAppendOnly",  "dsInconsistent",
      "dsConsistent", "dsSQLPassThrough", "dsFailOnError", "dsForwardOnly", "dsSeeChanges"};
  return names;
}

const std::vector<std::string>& JournalModeNames() {
  static const std::vector<std::string> names = {"jmKeep", "jmDelete", "jmTruncate", "jmPersist",
                                                 "jmWal"};
  return names;
}

}  // namespace dao
