// A measurement, not a test: the least a Qt program does before it shows anything. It opens one
// window and, at its first paint, prints the wall clock as the program does under
// LUMARIND_START_TIMING ("first drawing at SECONDS.NANOSECONDS") and ends. tools/start_time.sh
// measures the program's start against it in the same run.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkCyan);
        if (reported_) return;
        reported_ = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first drawing at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                    now.tv_nsec);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

  private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
