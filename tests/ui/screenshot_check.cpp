// screenshot_check FILE.png [--fish]: the program's screenshot shows a window of a sensible size,
// a menu bar with text on it, and a tank picture that the engine drew; with --fish, fish in it.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Number of pixels in the rectangle that differ from its first pixel.
int Varied(const QImage& image, const QRect& area) {
    const QRgb first = image.pixel(area.topLeft());
    int varied = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) varied += image.pixel(x, y) != first;
    }
    return varied;
}

int White(const QImage& image, const QRect& area) {
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) white += qGray(image.pixel(x, y)) > 240;
    }
    return white;
}

// Pixels of strong colour (the fish of the test tank; the backdrop and the heater are grey).
int Coloured(const QImage& image, const QRect& area) {
    int coloured = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            coloured += high - low > 80;
        }
    }
    return coloured;
}

}  // namespace

int main(int argc, char** argv) {
    const bool fish = argc == 3 && std::string_view(argv[2]) == "--fish";
    if (argc != 2 && !fish) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png [--fish]\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    if (image.width() < 400 || image.height() < 300) {
        std::fprintf(stderr, "window too small: %dx%d\n", image.width(), image.height());
        return 1;
    }
    // The menu bar: the top rows carry the menu captions.
    const QRect menu(0, 0, std::min(image.width(), 400), 18);
    if (Varied(image, menu) < 100) {
        std::fprintf(stderr, "no menu captions in the top rows\n");
        return 1;
    }
    // The tank below it is the engine's drawing, not the plain white that the tank picture shows
    // while the engine's window does not fill it.
    const QRect tank(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    if (White(image, tank) > tank.width() * tank.height() / 2) {
        std::fprintf(stderr, "the tank picture is white: the engine's window does not fill it\n");
        return 1;
    }
    // Fish: coloured shapes below the menu bar, away from the filter that stands at the left edge.
    if (fish && Coloured(image, QRect(24, 24, image.width() - 24, image.height() - 24)) < 100) {
        std::fprintf(stderr, "no fish in the tank picture\n");
        return 1;
    }
    std::printf("%s: %dx%d, menu bar and tank picture present\n", argv[1], image.width(),
                image.height());
    return 0;
}
