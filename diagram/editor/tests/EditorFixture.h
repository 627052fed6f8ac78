#pragma once
// Small diagrams for the editing tests: blocks placed with their real pin layout, pins
// found by label and number (a missing pin throws, failing the test), and a model whose name pool offers a few of each kind.
#include "diagram/model/Diagram.h"

#include <string>

namespace dorvik::editor::test {

// A model with 4 of every named kind and number kind.
CModelInfo SmallModel();
// A diagram with a name pool for SmallModel.
Diagram MakeDiagram();

// Places a block of `type` in `mode` at (x, y) with its pins; names and numbers are the
// caller's (the pool is not touched).
CItemBase& Place(Diagram& d, int type, const std::string& label, int x, int y, int mode = 0);
// The pin of a block by number and direction; the test fails when there is none.
CPin& PinOf(Diagram& d, const std::string& label, const std::string& number, int direction);
CPin& Out(Diagram& d, const std::string& label, const std::string& number = "0");
CPin& In(Diagram& d, const std::string& label, const std::string& number = "1");
// Links an output to an input without any check.
void Wire(Diagram& d, const std::string& from, const std::string& fromPin, const std::string& to,
          const std::string& toPin);

// Every invariant that links keep: each output's fan-out equals its wires, each
// connected input has exactly one wire and its driver fields match it, each wire's ends
// name existing pins. Empty when all hold, else what failed.
std::string CheckLinkInvariants(const Diagram& d);

} // namespace dorvik::editor::test
