#include "platform/LargeImage.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

struct Mapping {
    void* base;
    std::size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->base, mapping->length);
    delete mapping;
}

} // namespace

QImage LargeImage(const QSize& size, QImage::Format format)
{
#ifdef MADV_HUGEPAGE
    if (size.isEmpty() || format == QImage::Format_Invalid) return QImage(size, format);
    // The row length QImage gives its own pixels: whole 32-bit words.
    const qsizetype bitsPerLine = qsizetype{size.width()} * QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (bitsPerLine + 31) / 32 * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (bytes < LargePage) return QImage(size, format);
    // Room to start on a large-page boundary; the unused head and tail are never touched.
    const std::size_t length = bytes + LargePage;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return QImage(size, format);
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(base) + LargePage - 1) & ~(LargePage - 1);
    // Advice only: where the system keeps large pages off, the pages are ordinary ones.
    ::madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);
    auto* mapping = new Mapping{base, length};
    QImage image(reinterpret_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format, unmap, mapping);
    if (!image.isNull()) return image;
    unmap(mapping);
    return QImage(size, format);
#else
    return QImage(size, format);
#endif
}

} // namespace platform
