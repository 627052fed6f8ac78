#pragma once
#include "ladder/program/Tables.h"
