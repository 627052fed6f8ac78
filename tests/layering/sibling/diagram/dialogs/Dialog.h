#pragma once
// A dialog reaching up into the view.
#include "diagram/view/View.h"
