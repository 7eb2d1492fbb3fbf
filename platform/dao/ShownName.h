#pragma once
// A database's name as a message may show it: a file's path as it is; a server's
// connection string without its secrets.
#include <string>
#include <string_view>

#include <Quaerix/DaoExport.h>

namespace dao {

// For a server (engine::IsServerName): the libpq keywords as written, less `password` and
// `sslpassword`; a URI less the password of its user part and those two parameters. A
// string that cannot be read is not shown at all (its pieces could be a password): the
// result is then "(connection string)". Anything else is a file path, shown as it is.
QUAERIX_DAO_EXPORT std::string ShownDatabaseName(std::string_view DatabaseName);

}  // namespace dao
