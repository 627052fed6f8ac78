#pragma once
// The shared glyph library reaching into one program.
#include "ladder/view/Painter.h"
