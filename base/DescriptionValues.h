// The value readers that both description loaders (scenes and form layouts) share: each reads one
// property's value in a given form, or records why it could not and returns false. The first
// error recorded is the one kept, as "line N: what ('Name = value')".
#pragma once

#include <string>

#include "Description.h"

class TDescriptionValues {
 public:
  bool Int(const TDescriptionProperty& p, int& value);
  bool Bool(const TDescriptionProperty& p, bool& value);
  bool Text(const TDescriptionProperty& p, std::string& value);
  bool Float(const TDescriptionProperty& p, float& value);

  // Record the error (unless one is recorded already) and return false.
  bool Fail(const TDescriptionProperty& p, const std::string& what);
  bool NodeFail(const TDescriptionNode& node, const std::string& what);
  bool LineFail(int line, const std::string& what);

  // Empty while nothing failed.
  const std::string& Error() const { return error_; }
  void ClearError() { error_.clear(); }

 private:
  std::string error_;
};
