#pragma once
// An image the size of a whole window, in memory the system may hand out in large pages.
// A window's first paint fills a few megabytes at once; in ordinary pages each first
// touch of a page stops for a fault of its own (over a thousand for a screen-sized image).
#include <QImage>
#include <QSize>

namespace platform {

// A `size` image of `format`, as QImage(size, format) makes it, with its pixels in
// memory aligned for large pages; an ordinary image where that is not to be had.
QImage LargeImage(const QSize& size, QImage::Format format);

} // namespace platform
