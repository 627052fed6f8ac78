#pragma once
// The scan reaching up into the view by a path relative to itself.
#include "../view/Painter.h"
