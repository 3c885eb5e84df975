// screenshot_check FILE.png: the program's screenshot shows a window of a sensible size, a menu
// bar with text on it, and a tank picture that the engine drew.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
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
    std::printf("%s: %dx%d, menu bar and tank picture present\n", argv[1], image.width(),
                image.height());
    return 0;
}
