// The pasting rule the desktop tests give terminals: xterm (class name
// "XTerm") and foot take Shift+Insert as a paste (of the primary selection),
// and Ctrl+V is no paste there.
#pragma once

#include <string>

#include "rules/SLRules.h"

inline TSLPastingRule* XTermPasteRule(const std::string& className = "XTerm") {
  auto* rule = new TSLPastingRule;
  rule->Attribute = raClassName;
  rule->Comparison = rcEqual;
  rule->Value = className;
  rule->Standard = false;
  rule->Keys = {"8237"};  // Shift+Insert
  return rule;
}
