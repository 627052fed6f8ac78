#pragma once
#include "diagram/model/Diagram.h"
