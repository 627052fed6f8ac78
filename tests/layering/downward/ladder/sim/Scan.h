#pragma once
// Every form of an include that goes down or stays in its folder: the check passes.
#include "../program/Tables.h"
#include <ladder/program/Tables.h>
#include "Values.h"
#include "./Values.h"
#include <vector>
