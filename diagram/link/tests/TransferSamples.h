#pragma once
// Diagrams for the program transfer tests and benchmark: a document of the model that
// offers every kind of operand, holding a diagram such as a user draws it.
#include "diagram/model/DiagramDocument.h"

#include <memory>
#include <string>

namespace dorvik::transfertest {

// The model with links, PWM, expansion and analog inputs, and its relay model code.
inline constexpr int SampleModel = 7;
inline constexpr int SampleModelCode = 0x34;

// A document of SampleModel on the shipped model files, empty.
std::unique_ptr<CMirelPCDoc> EmptyDocument();

// A document holding a realistic diagram: inputs of every kind and the constants, every
// simple block, timers (one of two times), counters (up, high speed, gate window),
// clock switches by weekday and by date, comparators (two values, a value and a
// reference), outputs, markers, expansion outputs, a data link, a text display, PWM and
// shift, value inputs fed by an analog input, a timer and a counter, one wire split into
// a pair, user glyphs, analog channel settings and a password. Every input is linked.
std::unique_ptr<CMirelPCDoc> RealisticDocument();

// The largest program the model holds: 99 function blocks and every item.
std::unique_ptr<CMirelPCDoc> FullDocument();

// What must survive a trip to the relay and back, as text: every block that the relay
// keeps (split pairs and edge detectors are not kept) with its parameters, each input's
// source (through split pairs) and output number, the settings and the user glyphs.
// Blocks and inputs are listed by label, so the order of the lists does not matter.
std::string ProgramText(const CMirelPCDoc& doc);

} // namespace dorvik::transfertest
