#pragma once
// The largest diagram a model holds, as a user would annotate it, for the paint tests
// and benchmarks: every block of the full program, comments over some blocks, free
// comments of one and of several lines between them, on as many pages as it uses.
#include "diagram/model/DiagramDocument.h"

#include <memory>

namespace dorvik::painttest {

std::unique_ptr<CMirelPCDoc> AnnotatedFullDocument();

} // namespace dorvik::painttest
