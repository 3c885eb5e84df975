// The picture that holds engine windows: mouse presses reach the engine window under them in its
// own coordinates (elsewhere they go on to the form), the window's scroll bars are shown and
// their actions arrive as scroll messages, and each paint first runs the owner's hook.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "tests/ui/offscreen_main.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"
#include "ui/widgets/program_pictures.h"

namespace {

struct Message {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

// A form that records the presses its children leave to it.
class Form : public QWidget {
  public:
    int presses = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Records the areas of the paints a widget receives.
class PaintLog : public QObject {
  public:
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Records the areas of the paints a picture receives while its engine window is on the screen.
class OnScreenPaintLog : public QObject {
  public:
    explicit OnScreenPaintLog(plat::Window window) : window_(window) {}
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && plat::is_visible(window_))
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

  private:
    plat::Window window_;
};

QRgb Colour(const plat::Palette& palette, uint8_t index) {
    return qRgb(palette[index].r, palette[index].g, palette[index].b);
}

QScrollBar* Bar(ui::EngineWindowWidget& picture, Qt::Orientation orientation) {
    for (QScrollBar* bar : picture.findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) return bar;
    }
    return nullptr;
}

}  // namespace

class EngineWindowWidgetTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        messages_.clear();
        host_ = std::make_unique<ui::EngineWindowHost>();
        form_ = std::make_unique<Form>();
        form_->resize(300, 200);
        picture_ = new ui::EngineWindowWidget(*host_, "picAquarium", form_.get());
        picture_->setGeometry(0, 0, 220, 120);
        // A stand-in for the engine's tank window: it scrolls by 5 a line, as the engine does.
        QVERIFY(plat::register_class(
            {"TestTank",
             [this](plat::Window w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                 messages_.push_back({m, wp, lp});
                 if (m == plat::kMsgHScroll && (wp & 0xFFFF) == 1) {
                     auto bar = *plat::scroll_bar_of(w, plat::ScrollAxis::Horizontal);
                     bar.pos += 5;
                     plat::set_scroll_bar(w, plat::ScrollAxis::Horizontal, bar);
                 }
                 return plat::default_procedure(w, m, wp, lp);
             },
             ""}));
        tank_ =
            plat::create_window("TestTank", "tank", picture_->window(), {10, 5, 200, 100}, true);
        QVERIFY(tank_ != plat::kNoWindow);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // On the screen: the picture's window is visible, and the picture painted whole.
        QTRY_VERIFY(plat::is_visible(picture_->window()));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        messages_.clear();
    }
    void cleanup() {
        plat::destroy_window(tank_);
        plat::unregister_class("TestTank");
        form_.reset();
        host_.reset();
    }

    // The engine takes the screen's size through the platform from the host the program
    // installed for its thread.
    void the_host_tells_the_engine_the_screens_size() {
        const QSize size = QGuiApplication::primaryScreen()->size();
        QCOMPARE(plat::screen_of_host(), (plat::Bounds{0, 0, size.width(), size.height()}));
    }

    // The picture's one-pixel frame lies around the engine's windows: (41, 46) in the picture is
    // (30, 40) in the window at (10, 5).
    void presses_reach_the_window_under_them() {
        QTest::mousePress(picture_, Qt::LeftButton, Qt::ShiftModifier, QPoint(41, 46));
        QTest::mouseRelease(picture_, Qt::LeftButton, Qt::NoModifier, QPoint(41, 46));
        QTest::mousePress(picture_, Qt::RightButton, Qt::NoModifier, QPoint(12, 7));
        QTest::mouseRelease(picture_, Qt::RightButton, Qt::NoModifier, QPoint(12, 7));
        QCOMPARE(messages_.size(), size_t{3});
        QCOMPARE(messages_[0].message, plat::kMsgLeftButtonDown);
        QCOMPARE(plat::lparam_x(messages_[0].lparam), 30);
        QCOMPARE(plat::lparam_y(messages_[0].lparam), 40);
        QCOMPARE(messages_[0].wparam, plat::kButtonLeft | plat::kKeyShift);
        QCOMPARE(messages_[1].message, plat::kMsgLeftButtonUp);
        QCOMPARE(messages_[2].message, plat::kMsgRightButtonDown);
        QCOMPARE(plat::lparam_x(messages_[2].lparam), 1);
        QCOMPARE(form_->presses, 0);
        // Beside the engine's window the press belongs to the form.
        QTest::mousePress(picture_, Qt::RightButton, Qt::NoModifier, QPoint(215, 110));
        QCOMPARE(messages_.size(), size_t{3});
        QCOMPARE(form_->presses, 1);
        plat::set_visible(tank_, false);
        QTest::mousePress(picture_, Qt::LeftButton, Qt::NoModifier, QPoint(40, 45));
        QCOMPARE(messages_.size(), size_t{3});
    }

    // Only a bar with a range is shown, along the window's edge; a line step is the engine's
    // to make, and the bar shows where the engine stopped; a dragged thumb moves nothing until it
    // is released.
    void scroll_bars() {
        QScrollBar* horizontal = Bar(*picture_, Qt::Horizontal);
        QScrollBar* vertical = Bar(*picture_, Qt::Vertical);
        QVERIFY(horizontal && vertical);
        QVERIFY(!horizontal->isVisible());
        plat::set_scroll_bar(tank_, plat::ScrollAxis::Horizontal, {true, 0, 100, 20});
        plat::set_scroll_bar(tank_, plat::ScrollAxis::Vertical, {false, 0, 0, 0});
        QTRY_VERIFY(horizontal->isVisible());
        QVERIFY(!vertical->isVisible());
        QCOMPARE(horizontal->geometry(), QRect(11, 90, 200, 16));
        QCOMPARE(horizontal->value(), 20);
        QCOMPARE(horizontal->maximum(), 100);
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(messages_.back().message, plat::kMsgHScroll);
        QCOMPARE(messages_.back().wparam, uintptr_t{plat::kScrollLineAhead});
        QCOMPARE(horizontal->value(), 25);
        horizontal->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(messages_.back().wparam & 0xFFFF, uintptr_t{plat::kScrollPageBack});
        // The stand-in ignores page steps: the bar stays where the engine is.
        QCOMPARE(horizontal->value(), 25);
        horizontal->setSliderDown(true);
        horizontal->setSliderPosition(70);
        QCOMPARE(messages_.back().wparam & 0xFFFF, uintptr_t{plat::kScrollThumbTrack});
        horizontal->setSliderDown(false);
        QCOMPARE(messages_.back().wparam, uintptr_t{plat::kScrollThumbPosition} | (70u << 16));
        // Both bars: they meet in the corner.
        plat::set_scroll_bar(tank_, plat::ScrollAxis::Vertical, {true, 0, 30, 0});
        QTRY_VERIFY(vertical->isVisible());
        QCOMPARE(vertical->geometry(), QRect(195, 6, 16, 84));
        QCOMPARE(horizontal->geometry().width(), 184);
    }

    // The engine window's pixels appear through its palette at its place inside the one-pixel
    // frame; around it the picture is white. A paint of part of the picture (what a present
    // asks for) shows the pixels as they are now there, even where an earlier paint saw others.
    void paint_shows_the_window_pixels_in_its_palette() {
        plat::Palette palette;
        for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
        QVERIFY(plat::set_palette(tank_, palette));
        const auto draw = [&](int offset, const plat::Rect& changed) {
            plat::SurfaceTarget* target = plat::surface_target(tank_);
            const plat::Surface pixels = target->lock();
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) pixels.at(x, y) = uint8_t(x * 3 + y + offset);
            target->unlock(changed);
        };
        draw(0, {0, 0, 200, 100});
        const QImage whole = picture_->grab().toImage();
        QCOMPARE(whole.pixel(0, 0), picture_->palette().color(QPalette::Mid).rgb());
        QCOMPARE(whole.pixel(215, 110), qRgb(255, 255, 255));
        for (const QPoint at : {QPoint(0, 0), QPoint(199, 0), QPoint(57, 33), QPoint(199, 99)})
            QCOMPARE(whole.pixel(at + QPoint(11, 6)), Colour(palette, uint8_t(at.x() * 3 + at.y())));
        // New pixels, of which only a part is painted: that part shows them, painted into the
        // format of the test's own windows and into the X server's (32-bit premultiplied).
        draw(100, {});
        const QRect part(11 + 20, 6 + 30, 40, 10);
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage painted(picture_->size(), format);
            painted.fill(Qt::black);
            picture_->render(&painted, part.topLeft(), QRegion(part));
            for (int y = 0; y < picture_->height(); ++y) {
                for (int x = 0; x < picture_->width(); ++x) {
                    const int tx = x - 11, ty = y - 6;
                    const QRgb expected = part.contains(x, y)
                                              ? Colour(palette, uint8_t(tx * 3 + ty + 100))
                                              : qRgb(0, 0, 0);
                    if (painted.pixel(x, y) != expected)
                        QFAIL(qPrintable(QString("pixel (%1, %2) differs in format %3")
                                             .arg(x)
                                             .arg(y)
                                             .arg(int(format))));
                }
            }
        }
    }

    // A paint into an image of another pixel size, or through a painter that scales, shows the
    // window's pixels as a plain paint does: the colours are not written there as 32-bit words.
    void paint_into_other_images_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("scale");
        QTest::newRow("16-bit") << int(QImage::Format_RGB16) << 1;
        QTest::newRow("24-bit") << int(QImage::Format_RGB888) << 1;
        QTest::newRow("scaled twice") << int(QImage::Format_RGB32) << 2;
    }
    void paint_into_other_images() {
        QFETCH(int, format);
        QFETCH(int, scale);
        // Each channel full or empty: the same colours in every format.
        plat::Palette palette;
        for (int i = 0; i < 256; ++i)
            palette[i] = {uint8_t(i & 1 ? 255 : 0), uint8_t(i & 2 ? 255 : 0),
                          uint8_t(i & 4 ? 255 : 0)};
        QVERIFY(plat::set_palette(tank_, palette));
        plat::SurfaceTarget* target = plat::surface_target(tank_);
        const plat::Surface pixels = target->lock();
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) pixels.at(x, y) = uint8_t(x / 3 + y);
        target->unlock({0, 0, 200, 100});
        QImage painted(picture_->size() * scale, QImage::Format(format));
        painted.fill(Qt::black);
        {
            QPainter painter(&painted);
            painter.scale(scale, scale);
            picture_->render(&painter);
        }
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const int tx = x / scale - 11, ty = y / scale - 6;
                if (tx < 0 || tx >= 200 || ty < 0 || ty >= 100) continue;
                if (painted.pixel(x, y) != Colour(palette, uint8_t(tx / 3 + ty)))
                    QFAIL(qPrintable(QString("pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
    }

    // The engine window made larger between two paints that go through its colour picture (into
    // a 16-bit image): the second shows the new pixels over the whole of the larger window.
    void paint_after_the_window_grew() {
        // Each channel full or empty: the same colours in 16 bits.
        plat::Palette palette;
        for (int i = 0; i < 256; ++i)
            palette[i] = {uint8_t(i & 1 ? 255 : 0), uint8_t(i & 2 ? 255 : 0),
                          uint8_t(i & 4 ? 255 : 0)};
        QVERIFY(plat::set_palette(tank_, palette));
        const auto paint = [&] {
            plat::SurfaceTarget* target = plat::surface_target(tank_);
            const plat::Surface pixels = target->lock();
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) pixels.at(x, y) = uint8_t(x / 3 + y);
            target->unlock({0, 0, pixels.width(), pixels.height()});
            QImage painted(picture_->size(), QImage::Format_RGB16);
            picture_->render(&painted);
            return painted;
        };
        paint();
        QVERIFY(plat::set_bounds(tank_, {10, 5, 205, 108}));
        const QImage painted = paint();
        for (int y = 0; y < 108; ++y) {
            for (int x = 0; x < 205; ++x) {
                if (painted.pixel(x + 11, y + 6) != Colour(palette, uint8_t(x / 3 + y)))
                    QFAIL(qPrintable(QString("pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
    }

    // A present shows its area of the engine window on the screen at once, without a paint (a
    // paint would first wait for the window system to read the last frame's upload): only that
    // area, inside the frame at the window's place, and a run waiting for the engine's drawing
    // hears of it. So too for a picture that reaches out of its form.
    void presents_are_shown_without_a_paint_data() {
        QTest::addColumn<QPoint>("place");
        QTest::newRow("inside its form") << QPoint(0, 0);
        QTest::newRow("reaching out of its form") << QPoint(100, 100);
    }
    void presents_are_shown_without_a_paint() {
        QFETCH(QPoint, place);
        picture_->move(place);
        plat::Palette palette;
        for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i * 40), uint8_t(255 - i), 0};
        QVERIFY(plat::set_palette(tank_, palette));
        plat::SurfaceTarget* target = plat::surface_target(tank_);
        const auto fill = [&](uint8_t index, const plat::Rect& presented) {
            const plat::Surface pixels = target->lock();
            pixels.fill(index);
            target->unlock(presented);
        };
        fill(1, {0, 0, 200, 100});
        QTRY_COMPARE(ShownPixel(QPoint(11, 6)), Colour(palette, 1));
        QTRY_COMPARE(ShownPixel(QPoint(161, 86)), Colour(palette, 1));
        QCoreApplication::processEvents();
        PaintLog log;
        picture_->installEventFilter(&log);
        QSignalSpy drawn(picture_, &ui::EngineWindowWidget::engineDrawingPainted);
        fill(2, {30, 40, 80, 60});
        fill(2, {150, 80, 151, 81});
        QTRY_COMPARE(ShownPixel(QPoint(41, 46)), Colour(palette, 2));
        QCOMPARE(ShownPixel(QPoint(90, 65)), Colour(palette, 2));
        QCOMPARE(ShownPixel(QPoint(161, 86)), Colour(palette, 2));
        // Beside the presented areas the window's pixels changed too, but are not shown yet.
        for (const QPoint beside : {QPoint(40, 46), QPoint(91, 65), QPoint(41, 66), QPoint(11, 6)})
            QCOMPARE(ShownPixel(beside), Colour(palette, 1));
        QVERIFY(log.painted.isEmpty());
        QCOMPARE(drawn.count(), 1);
    }

    // Where another widget lies over the picture, a present leaves it on the screen: a widget
    // stacked above the picture in the form, the engine window's scroll bars and the corner
    // between them. The rest of the presented area shows the new pixels.
    void presents_leave_covering_widgets_shown_data() {
        QTest::addColumn<bool>("scroll_bars");
        QTest::newRow("a widget above") << false;
        QTest::newRow("scroll bars") << true;
    }
    void presents_leave_covering_widgets_shown() {
        QFETCH(bool, scroll_bars);
        plat::Palette palette;
        for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i * 40), 0, uint8_t(255 - i)};
        QVERIFY(plat::set_palette(tank_, palette));
        QPoint covered, corner;
        // Where the picture may still be painted: under what covers it.
        QRegion under;
        if (scroll_bars) {
            plat::set_scroll_bar(tank_, plat::ScrollAxis::Horizontal, {true, 0, 100, 20});
            plat::set_scroll_bar(tank_, plat::ScrollAxis::Vertical, {true, 0, 30, 0});
            QTRY_VERIFY(Bar(*picture_, Qt::Vertical)->isVisible());
            QTRY_VERIFY(Bar(*picture_, Qt::Horizontal)->isVisible());
            covered = Bar(*picture_, Qt::Vertical)->geometry().center();
            corner = QPoint(Bar(*picture_, Qt::Vertical)->x() + 8,
                            Bar(*picture_, Qt::Horizontal)->y() + 8);
            under = picture_->rect();
        } else {
            auto* above = new QWidget(form_.get());
            above->setAutoFillBackground(true);
            QPalette red = above->palette();
            red.setColor(QPalette::Window, Qt::red);
            above->setPalette(red);
            above->setGeometry(50, 50, 30, 30);
            above->show();
            covered = QPoint(60, 60);
            under = above->geometry();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        PaintLog log;
        picture_->installEventFilter(&log);
        const QRgb before = ShownPixel(covered);
        const QRgb corner_before = ShownPixel(corner);
        if (!scroll_bars) QCOMPARE(before, qRgb(255, 0, 0));
        plat::SurfaceTarget* target = plat::surface_target(tank_);
        for (const uint8_t index : {uint8_t(3), uint8_t(4)}) {
            const plat::Surface pixels = target->lock();
            pixels.fill(index);
            target->unlock({0, 0, 200, 100});
            QTRY_COMPARE(ShownPixel(QPoint(20, 20)), Colour(palette, index));
            QCoreApplication::processEvents();
            QCOMPARE(ShownPixel(covered), before);
            if (scroll_bars) QCOMPARE(ShownPixel(corner), corner_before);
        }
        QVERIFY(log.painted.subtracted(under).isEmpty());
    }

    // After many presents of small changed areas, what the picture shows on the screen is what a
    // full repaint shows: no area is left stale, and none lands beside its place, wherever the
    // picture lies in its window (a picture moved in the window system's copy of it included).
    void presented_areas_leave_no_stale_pixel() {
        plat::Palette palette;
        for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)};
        QVERIFY(plat::set_palette(tank_, palette));
        plat::SurfaceTarget* target = plat::surface_target(tank_);
        const auto fill = [&](const plat::Rect& area, uint8_t index) {
            const plat::Surface pixels = target->lock();
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) pixels.at(x, y) = index;
            target->unlock(area);
        };
        uint32_t seed = 12345;
        const auto next = [&](int below) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(below));
        };
        for (const QPoint place : {QPoint(0, 0), QPoint(13, 17), QPoint(13, 30)}) {
            fill({0, 0, 200, 100}, 1);
            QCoreApplication::processEvents();
            picture_->move(place);
            QCoreApplication::processEvents();
            for (int step = 0; step < 60; ++step) {
                const int x = next(190), y = next(90);
                fill({x, y, x + 1 + next(200 - x), y + 1 + next(100 - y)}, uint8_t(2 + step));
                if (step % 7 == 0) QCoreApplication::processEvents();
            }
            QPoint stale;
            const auto shown_as_repainted = [&] {
                const QImage shown = Shown().copy(picture_->geometry());
                const QImage repainted = picture_->grab().toImage();
                for (int y = 0; y < repainted.height(); ++y)
                    for (int x = 0; x < repainted.width(); ++x)
                        if (shown.isNull() || shown.pixel(x, y) != repainted.pixel(x, y)) {
                            stale = QPoint(x, y);
                            return false;
                        }
                return true;
            };
            QTRY_VERIFY2(shown_as_repainted(),
                         qPrintable(QString("stale pixel at (%1, %2) with the picture at (%3, %4)")
                                        .arg(stale.x())
                                        .arg(stale.y())
                                        .arg(place.x())
                                        .arg(place.y())));
        }
    }

    // The picture's window is visible only while the picture can be seen: hidden (with its form or
    // alone) or minimised, the engine's drawing is not shown (nothing is painted); back on the
    // screen, the picture shows what was drawn meanwhile at once.
    void off_the_screen_nothing_is_shown() {
        QTRY_VERIFY(plat::is_visible(picture_->window()));
        plat::Palette palette;
        for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), 0, 0};
        QVERIFY(plat::set_palette(tank_, palette));
        plat::SurfaceTarget* target = plat::surface_target(tank_);
        QCoreApplication::processEvents();
        enum class Away { FormHidden, Minimised, PictureHidden };
        for (const Away away : {Away::FormHidden, Away::Minimised, Away::PictureHidden}) {
            if (away == Away::FormHidden) form_->hide();
            if (away == Away::Minimised) form_->showMinimized();
            if (away == Away::PictureHidden) picture_->hide();
            QTRY_VERIFY(!plat::is_visible(picture_->window()));
            // Told by the picture's own account of shown drawing, not by its paints: a minimised
            // picture is still painted afresh for its window's change (and, under a window
            // system, whenever that asks), but a drawing presented now must never reach it.
            QSignalSpy drawn(picture_, &ui::EngineWindowWidget::engineDrawingPainted);
            const uint8_t colour = uint8_t(66 + 11 * int(away));
            target->lock().fill(colour);
            target->unlock({0, 0, 200, 100});
            QCoreApplication::processEvents();  // a present that got through is shown here
            QCOMPARE(drawn.count(), 0);
            messages_.clear();
            OnScreenPaintLog back(picture_->window());
            picture_->installEventFilter(&back);
            if (away == Away::PictureHidden) {
                picture_->show();
            } else {
                form_->showNormal();
            }
            QTRY_VERIFY(plat::is_visible(picture_->window()));
            // The engine's window is asked to paint afresh (a paint it put off rebuilds it).
            QVERIFY(std::any_of(messages_.begin(), messages_.end(),
                                [](const Message& m) { return m.message == plat::kMsgPaint; }));
            QTRY_COMPARE(ShownPixel(QPoint(50, 50)), qRgb(colour, 0, 0));
            // The whole paint the picture asked for on coming back has come (the pixel above may
            // be shown in place before it): still waiting, it would show this round's drawing
            // while the next round is away.
            QTRY_VERIFY(back.painted.contains(picture_->rect()));
        }
    }

    void paint_runs_the_hook_first() {
        int painted = 0;
        picture_->set_paint_hook([&] { ++painted; });
        picture_->grab();
        QCOMPARE(painted, 1);
    }

    // The engine window's cursor is shown over the picture from the installed cursor pictures and
    // their hot spots; a cursor without a picture or a hot spot leaves the ordinary arrow.
    void engine_cursor_shown() {
        QTemporaryDir pictures;
        QDir(pictures.path()).mkdir("cursors");
        QImage face(32, 32, QImage::Format_ARGB32);
        face.fill(Qt::red);
        for (const char* name : {"CRSR500", "CRSR1000"}) {
            QVERIFY(face.save(pictures.filePath(QString("cursors/") + name + ".png")));
        }
        QFile hot_spots(pictures.filePath("cursors/hotspots.txt"));
        QVERIFY(hot_spots.open(QIODevice::WriteOnly));
        hot_spots.write("CRSR500 10 1\nCRSR1100 3 4\n");
        hot_spots.close();
        ui::SetProgramPicturesFolder(pictures.path().toStdString());
        QVERIFY(plat::set_cursor(tank_, "CRSR500"));
        QTRY_COMPARE(picture_->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(picture_->cursor().hotSpot(), QPoint(10, 1));
        QCOMPARE(picture_->cursor().pixmap().size(), QSize(32, 32));
        for (const char* unusable : {"CRSR1000", "CRSR1100"}) {  // no hot spot; no picture
            QVERIFY(plat::set_cursor(tank_, "CRSR500"));
            QTRY_COMPARE(picture_->cursor().shape(), Qt::BitmapCursor);
            QVERIFY(plat::set_cursor(tank_, unusable));
            QTRY_COMPARE(picture_->cursor().shape(), Qt::ArrowCursor);
        }
    }

    // A cursor's picture and hot spot are read once: the engine sets its window's cursor hundreds
    // of times while a tank opens, and each reading held up the first picture of the tank. Another
    // pictures folder chosen, the cursors are read from it.
    void engine_cursor_read_once() {
        QTemporaryDir pictures;
        QDir(pictures.path()).mkdir("cursors");
        QImage face(16, 16, QImage::Format_ARGB32);
        face.fill(Qt::blue);
        const QString picture = pictures.filePath("cursors/CRSR600.png");
        QVERIFY(face.save(picture));
        QFile hot_spots(pictures.filePath("cursors/hotspots.txt"));
        QVERIFY(hot_spots.open(QIODevice::WriteOnly));
        hot_spots.write("CRSR600 7 2\n");
        hot_spots.close();
        ui::SetProgramPicturesFolder(pictures.path().toStdString());
        QVERIFY(ui::EngineCursor("CRSR600"));
        QVERIFY(QFile::remove(picture));
        QVERIFY(hot_spots.remove());
        const auto again = ui::EngineCursor("CRSR600");
        QVERIFY(again);
        QCOMPARE(again->hotSpot(), QPoint(7, 2));
        QCOMPARE(again->pixmap().size(), QSize(16, 16));
        QTemporaryDir without_cursors;
        ui::SetProgramPicturesFolder(without_cursors.path().toStdString());
        QVERIFY(!ui::EngineCursor("CRSR600"));
    }

  private:
    // What the form's window holds on the screen (on an X server, what the server shows).
    QImage Shown() const { return form_->screen()->grabWindow(form_->winId()).toImage(); }
    QRgb ShownPixel(QPoint at) const {
        const QImage shown = Shown();
        return shown.isNull() ? 0 : shown.pixel(picture_->mapTo(form_.get(), at));
    }

    std::vector<Message> messages_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<Form> form_;
    ui::EngineWindowWidget* picture_ = nullptr;
    plat::Window tank_ = plat::kNoWindow;
};

LUMARIND_QTEST_MAIN(EngineWindowWidgetTest)
#include "engine_window_widget_test.moc"
