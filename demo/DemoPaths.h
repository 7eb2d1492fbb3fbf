#pragma once
// Where the demonstration finds its files.
#include <string>

namespace demo {

// The folder of the running program's executable file, with its trailing separator; empty
// when the system cannot tell.
std::string ExecutableFolder();

// The database the window opens: the connection string in the environment variable
// QUAERIX_DATABASE when it is set and not empty (a team's server), else the file
// PROVA.MDB in Folder. The variable may carry a password: it is handed to the database
// component only, never shown or written anywhere.
std::string DemoDatabaseName(const std::string& Folder);

// The fixed filter file of the two file buttons: c:\temp\pippo.txt on Windows, pippo.txt in
// the system's temporary folder elsewhere.
std::string FixedFilterFile();

// The fixed file lies in a folder that every user of the machine can write to, and a filter
// file carries SQL text (the extra condition and the order clause) into the queries. A file
// there that another user made is refused as unopenable, so nobody else's file is read.
void CheckOwnFile(const std::string& FileName);

}  // namespace demo
