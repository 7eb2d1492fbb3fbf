#pragma once
// An error an engine reports: the engine's own one-line message for the user, and its code
// for programs (PostgreSQL's SQLSTATE; empty where the engine has none).
#include <string>

#include "db/DBError.h"

namespace dao {

class EEngineError : public db::EDatabaseError {
 public:
  EEngineError(std::string Message, std::string Code)
      : db::EDatabaseError(std::move(Message)), code_(std::move(Code)) {}
  const std::string& Code() const { return code_; }

 private:
  std::string code_;
};

}  // namespace dao
