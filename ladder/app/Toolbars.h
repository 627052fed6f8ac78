#pragma once
// The buttons of the main toolbar and of the element palette, left to right, with the
// number of the picture each shows and the command it sends.
#include <array>

namespace selvan {

struct BarButton {
    int bitmap = 0;     // picture number; 0 for a separator
    int command = 0;
    bool isSeparator() const { return bitmap == 0; }
};

constexpr int ToolbarSeparatorWidth = 10;
constexpr int PaletteSeparatorWidth = 6;
constexpr int ButtonPictureSize = 20;       // pictures are 20 x 20 ...
constexpr int WidePictureWidth = 40;        // ... or 40 x 20 for the contact-and-coil tools

constexpr auto MainToolbarButtons = std::to_array<BarButton>({
    {1, 101}, {2, 102}, {3, 103}, {0, 0},
    {4, 107}, {5, 106}, {0, 0},
    {6, 202}, {7, 203}, {8, 204}, {9, 205}, {0, 0},
    {10, 301}, {11, 302}, {12, 303}, {13, 304}, {293, 309}, {14, 305}, {15, 306}, {0, 0},
    {16, 901},
});

// The palette's tool commands 502..519 choose editing tool 1..18.
constexpr auto ElementPaletteButtons = std::to_array<BarButton>({
    {17, 502}, {308, 516}, {18, 503}, {309, 517}, {19, 504}, {20, 505}, {21, 506}, {22, 507},
    {23, 508}, {24, 509}, {25, 510}, {310, 518}, {311, 519}, {0, 0},
    {26, 511}, {27, 512}, {0, 0},
    {28, 513}, {29, 514}, {290, 515},
});

// Tool number (1..18) that a palette command chooses.
constexpr int toolOfCommand(int command) { return command - 501; }

// Pictures 18..23 and 309 are 40 pixels wide: the operand is offered as contact and coil.
constexpr bool isWidePicture(int bitmap) { return (bitmap >= 18 && bitmap <= 23) || bitmap == 309; }

} // namespace selvan
