#pragma once
// Errors an engine reports: the engine's own one-line message for the user, and its code
// for programs (PostgreSQL's SQLSTATE; empty where the engine has none). A statement the
// engine refuses to prepare is an EStatementError, as on every engine; anything else that
// fails on the engine is an EDatabaseError.
#include <exception>
#include <string>

#include "db/DBError.h"

#include <Quaerix/DaoExport.h>

namespace dao {

class QUAERIX_DAO_EXPORT EEngineError : public db::EDatabaseError {
 public:
  EEngineError(std::string Message, std::string Code)
      : db::EDatabaseError(std::move(Message)), code_(std::move(Code)) {}
  const std::string& Code() const { return code_; }

 private:
  std::string code_;
};

class QUAERIX_DAO_EXPORT EEngineStatementError : public db::EStatementError {
 public:
  EEngineStatementError(std::string Message, std::string Code)
      : db::EStatementError(std::move(Message)), code_(std::move(Code)) {}
  const std::string& Code() const { return code_; }

 private:
  std::string code_;
};

// The engine's code of either error; empty for any other exception.
inline std::string EngineCode(const std::exception& E) {
  if (const auto* e = dynamic_cast<const EEngineError*>(&E)) return e->Code();
  if (const auto* e = dynamic_cast<const EEngineStatementError*>(&E)) return e->Code();
  return {};
}

}  // namespace dao
