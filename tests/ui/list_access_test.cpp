// Reading and writing the engine's lists from the program: the text crosses in code page 932,
// writes never turn into reads, searches stop at the first match, and the locked write releases
// the engine's lock on every path.
#include <QTest>
#include <optional>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/list_access.h"

namespace {

using fake_engine::Counts;
using fake_engine::Details;
using namespace lumarind_api;

std::string Cp932(const char* utf8) {
    return plat::utf8_to_cp932(utf8).value();
}

}  // namespace

class ListAccessTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { session_.emplace(); }
    void cleanup() { session_.reset(); }

    // The engine's CP932 arrives as Unicode; a detail of 511 bytes arrives whole; a detail the
    // engine does not answer is empty.
    void read_detail() {
        Details()[{0, kListFish, 0, kDetailName}] = Cp932("ネオンテトラ");
        QCOMPARE(ui::GetListText(0, kListFish, 0, kDetailName), QString::fromUtf8("ネオンテトラ"));
        Details()[{0, kListFish, 1, kDetailMemo}] = std::string(511, 'm');
        QCOMPARE(ui::GetListText(0, kListFish, 1, kDetailMemo).size(), 511);
        QCOMPARE(ui::GetListText(0, kListFish, 2, kDetailName), QString());
        ui::SetListSession(nullptr);
        QCOMPARE(ui::GetListText(0, kListFish, 0, kDetailName), QString());
    }

    // Unicode goes out as CP932; the empty text is a write of nothing; text CP932 cannot hold is
    // refused before it reaches the engine; a write the engine refuses is false.
    void write_detail() {
        QVERIFY(ui::SetListText(0, kListFish, 0, kDetailName, QString::fromUtf8("金魚")));
        QCOMPARE(Details()[(fake_engine::Address{0, kListFish, 0, kDetailName})], Cp932("金魚"));
        QVERIFY(ui::SetListText(0, kListFish, 0, kDetailMemo, QString()));
        QVERIFY(Details().count({0, kListFish, 0, kDetailMemo}) == 1);
        QCOMPARE(Details()[(fake_engine::Address{0, kListFish, 0, kDetailMemo})], std::string());
        QVERIFY(!ui::SetListText(0, kListFish, 1, kDetailName, QString::fromUtf8("😀")));
        QVERIFY(Details().count({0, kListFish, 1, kDetailName}) == 0);
        fake_engine::WritesTaken() = false;
        QVERIFY(!ui::SetListText(0, kListFish, 0, kDetailName, "x"));
        QCOMPARE(Details()[(fake_engine::Address{0, kListFish, 0, kDetailName})], Cp932("金魚"));
    }

    void find_item() {
        QCOMPARE(ui::FindListItem("a", kListFish, kDetailName), -1);
        Counts()[{0, kListFish}] = 3;
        Details()[{0, kListFish, 0, kDetailName}] = "a";
        Details()[{0, kListFish, 1, kDetailName}] = "b";
        Details()[{0, kListFish, 2, kDetailName}] = "b";
        QCOMPARE(ui::FindListItem("b", kListFish, kDetailName), 1);
        QCOMPARE(ui::FindListItem("B", kListFish, kDetailName), -1);
        QCOMPARE(ui::FindListItem("c", kListFish, kDetailName), -1);
    }

    // The item is found by its ID and written under the lock; the lock is given back on every
    // path, and nothing is written when it is refused or no item has the ID.
    void locked_write() {
        Counts()[{2, kListFish}] = 2;
        Details()[{2, kListFish, 0, kDetailId}] = "F1";
        Details()[{2, kListFish, 1, kDetailId}] = "F2";
        QVERIFY(ui::SetListTextLocked(2, kListFish, "F2", kDetailMemo, "memo"));
        QCOMPARE(Details()[(fake_engine::Address{2, kListFish, 1, kDetailMemo})],
                 std::string("memo"));
        QCOMPARE(fake_engine::LockDepth(), 0);
        QVERIFY(!ui::SetListTextLocked(2, kListFish, "F3", kDetailMemo, "other"));
        QCOMPARE(fake_engine::LockDepth(), 0);
        fake_engine::LockGiven() = false;
        QVERIFY(!ui::SetListTextLocked(2, kListFish, "F1", kDetailMemo, "other"));
        QVERIFY(Details().count({2, kListFish, 0, kDetailMemo}) == 0);
        QCOMPARE(fake_engine::LockDepth(), 0);
    }

    // The tank's size from its details, side by side; a side the engine cannot give is 70 % of
    // the screen's.
    void tank_size() {
        const QSize screen(1000, 800);
        const struct {
            const char* width;
            const char* height;
            QSize expected;
        } cases[] = {
            {nullptr, nullptr, {700, 560}},
            {"640", "480", {640, 480}},
            {"0", "480", {700, 480}},
            {"1920", "", {1920, 560}},
        };
        for (const auto& c : cases) {
            Details().clear();
            if (c.width) Details()[{0, kListTank, 0, ui::kDetailTankWidthPixels}] = c.width;
            if (c.height) Details()[{0, kListTank, 0, ui::kDetailTankHeightPixels}] = c.height;
            QCOMPARE(ui::OpenTankSize(screen), c.expected);
        }
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(ListAccessTest)
#include "list_access_test.moc"
