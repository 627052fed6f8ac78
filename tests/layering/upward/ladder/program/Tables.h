#pragma once
// The program tables reaching up into the shell.
#include "ladder/app/Shell.h"
