#pragma once
// The size of a diagram in the view: pages of 1090 by 680 logical units stacked
// downwards, at a zoom factor.
namespace dorvik {

inline constexpr int PageWidth = 1090;
inline constexpr int PageHeight = 680;
inline constexpr int MinPages = 1;
inline constexpr int MaxPages = 8;
inline constexpr float DefaultZoom = 0.8f;

struct ScrollSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScrollSize&, const ScrollSize&) = default;
};

// Width 1090 x zoom, height 680 x pages x zoom, both cut to integers.
ScrollSize DiagramScrollSize(int pages, float zoom);
// The page (1 to pages) under a logical y coordinate, clamped.
int PageAt(int logicalY, int pages);

} // namespace dorvik
