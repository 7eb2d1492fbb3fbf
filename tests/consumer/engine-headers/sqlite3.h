// Stands first on the include path of the header check: an installed header that reached
// for SQLite's own header would stop the build here.
#error "an installed Quaerix header includes sqlite3.h"
