#pragma once
// What the screen editor and the printed text-display page take from the diagram
// window around them: the run state their screens are built for and the screen's size
// of fonts.
#include "diagram/app/ScreenRendering.h"

class QWidget;

namespace dorvik {

class DiagramWindow;

// The run state of a diagram window as its text-display screens show it now.
ScreenRunState ScreenStateOf(DiagramWindow& child);

// Large fonts: the screen that shows `widget` has more than 96 dots per inch.
bool LargeFontsFor(const QWidget* widget);

} // namespace dorvik
