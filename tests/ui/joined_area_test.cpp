// The area of many presented rectangles, joined in one sweep, is the region their one-by-one
// union gives, rectangle for rectangle (the paint and the X server get the same pieces).
#include <QTest>
#include <vector>

#include "tests/ui/offscreen_main.h"
#include "ui/widgets/joined_area.h"

namespace {

// The expected answer comes from Qt's own union, one rectangle at a time. An empty rectangle adds
// nothing to it, and the order of the input does not change the result.
QRegion AddedOneByOne(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects) region += r;
    return region;
}

// Lists the pieces in the region's own order, band by band from the top and left to right within a
// band, so a failure shows where the two are cut differently.
QString Describe(const QRegion& region) {
    QStringList parts;
    for (const QRect& r : region)
        parts << QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return parts.join(' ');
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<QRect>)

class JoinedAreaTest : public QObject {
    Q_OBJECT
  private slots:
    void same_region_as_the_union_data() {
        QTest::addColumn<std::vector<QRect>>("rects");
        QTest::newRow("none") << std::vector<QRect>{};
        // One has no width, the other no height; the expected region has no rectangles at all.
        QTest::newRow("only empty ones")
            << std::vector<QRect>{QRect(5, 5, 0, 4), QRect(1, 1, 3, 0)};
        QTest::newRow("one") << std::vector<QRect>{QRect(3, 4, 10, 6)};
        QTest::newRow("an empty one beside")
            << std::vector<QRect>{QRect(3, 4, 10, 6), QRect(0, 0, 0, 0)};
        QTest::newRow("the same twice")
            << std::vector<QRect>{QRect(3, 4, 10, 6), QRect(3, 4, 10, 6)};
        QTest::newRow("one inside another")
            << std::vector<QRect>{QRect(0, 0, 20, 20), QRect(5, 5, 3, 3)};
        // The first covers columns 0 to 9 and the second starts at 10, so the union is a single
        // 20x10 rectangle.
        QTest::newRow("side by side, touching")
            << std::vector<QRect>{QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)};
        QTest::newRow("side by side, a column apart")
            << std::vector<QRect>{QRect(0, 0, 10, 10), QRect(11, 0, 10, 10)};
        // The lower one comes first, so the input is not sorted from top to bottom.
        QTest::newRow("one under another, touching")
            << std::vector<QRect>{QRect(0, 10, 10, 10), QRect(0, 0, 10, 10)};
        QTest::newRow("one under another, a row apart")
            << std::vector<QRect>{QRect(0, 0, 10, 10), QRect(0, 11, 10, 10)};
        QTest::newRow("a cross") << std::vector<QRect>{QRect(10, 0, 5, 30), QRect(0, 10, 30, 5)};
        QTest::newRow("overlapping corners")
            << std::vector<QRect>{QRect(0, 0, 10, 10), QRect(5, 5, 10, 10), QRect(12, 2, 4, 4)};
        // Rows 0-9 and 20-29 hold the same single run, but rows 10-19 hold two, so the equal bands
        // must stay apart: four rectangles in all.
        QTest::newRow("same columns again after a different band")
            << std::vector<QRect>{QRect(0, 0, 10, 30), QRect(20, 10, 5, 10)};
        QTest::newRow("negative places")
            << std::vector<QRect>{QRect(-10, -5, 8, 8), QRect(-4, -2, 8, 8)};
        // A column of fish all starting at one left edge: the band's many runs of one start must
        // sort as equals.
        std::vector<QRect> one_edge;
        // Tops run from 0 to 2 and heights are 10, so rows 2 to 9 are crossed by all 40
        // rectangles, with widths from 1 to 23.
        for (int i = 0; i < 40; ++i) one_edge.emplace_back(5, i % 3, 1 + (i * 7) % 23, 10);
        QTest::newRow("many on one left edge") << one_edge;
        // Moving fish: each an old and a new place joined, many crossing one another.
        uint32_t seed = 7;
        // The fixed seed makes a failing set repeatable. Results lie between 0 and below - 1, so
        // `below` must be positive.
        const auto next = [&](int below) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(below));
        };
        for (int set = 0; set < 200; ++set) {
            std::vector<QRect> rects;
            const int count = 1 + next(40);
            // Width and height may come out as 0, which mixes empty rectangles in with the others.
            for (int i = 0; i < count; ++i)
                rects.emplace_back(next(120), next(90), next(40), next(30));
            QTest::newRow(qPrintable(QString("scattered %1").arg(set))) << rects;
        }
    }
    void same_region_as_the_union() {
        QFETCH(std::vector<QRect>, rects);
        const QRegion expected = AddedOneByOne(rects);
        const QRegion joined = ui::JoinedArea(rects);
        // The count is compared too, since the same area cut into other pieces must also fail.
        if (joined != expected || joined.rectCount() != expected.rectCount())
            QFAIL(qPrintable("joined " + Describe(joined) + "\nexpected " + Describe(expected)));
    }
};

LUMARIND_QTEST_MAIN(JoinedAreaTest)
#include "joined_area_test.moc"
