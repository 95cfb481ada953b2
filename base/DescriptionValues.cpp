/*
 * Each reader hands the property's value to its parser and moves on to Fail only when that returns
 * false, so the result is true exactly when the value was read. Every failure passes through
 * LineFail, which alone writes the stored message.
 */
#include "DescriptionValues.h"

bool TDescriptionValues::Int(const TDescriptionProperty& p, int& value) {
  return ParseInt(p.Value, &value) || Fail(p, "expected an integer");
}

bool TDescriptionValues::Bool(const TDescriptionProperty& p, bool& value) {
  return ParseBool(p.Value, &value) || Fail(p, "expected True or False");
}

bool TDescriptionValues::Text(const TDescriptionProperty& p, std::string& value) {
  return ParseQuoted(p.Value, &value) || Fail(p, "expected a quoted text");
}

bool TDescriptionValues::Float(const TDescriptionProperty& p, float& value) {
  return ParseFloats(p.Value, &value, 1) || Fail(p, "expected a number");
}

bool TDescriptionValues::Fail(const TDescriptionProperty& p, const std::string& what) {
  return LineFail(p.Line, what + " ('" + p.Name + " = " + p.Value + "')");
}

bool TDescriptionValues::NodeFail(const TDescriptionNode& node, const std::string& what) {
  return LineFail(node.Line, what);
}

bool TDescriptionValues::LineFail(int line, const std::string& what) {
  if (error_.empty()) error_ = "line " + std::to_string(line) + ": " + what;
  return false;
}
