#pragma once
#include "lcd/Glyphs.h"
