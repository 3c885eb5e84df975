// screen_region_hash X Y WIDTH HEIGHT: prints a hash of the pixels of that area of the X screen
// (DISPLAY), so that a script can tell whether a window's look changed. Exit status 1 when the
// screen cannot be read.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: screen_region_hash X Y WIDTH HEIGHT\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const QImage area = QGuiApplication::primaryScreen()
                            ->grabWindow(0, x, y, width, height)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (area.isNull() || area.width() != width || area.height() != height) {
        std::fprintf(stderr, "screen_region_hash: the screen could not be read\n");
        return 1;
    }
    // FNV-1a over the rows' pixels.
    uint64_t hash = 1469598103934665603ULL;
    for (int row = 0; row < height; ++row) {
        const uchar* bytes = area.constScanLine(row);
        for (int i = 0; i < width * 4; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}
