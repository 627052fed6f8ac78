#pragma once
// The program tables reaching up into the editor through an angle-bracket include.
#include <ladder/editor/Hub.h>
