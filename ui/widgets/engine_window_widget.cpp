#include "ui/widgets/engine_window_widget.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include "ui/widgets/engine_window_host.h"

namespace ui {
namespace {
int g_pictures = 0;
}

EngineWindowWidget::EngineWindowWidget(EngineWindowHost& host, const QString& name, QWidget* parent)
    : QWidget(parent), host_(host), class_name_("LumarindPicture" + std::to_string(++g_pictures)) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    plat::register_class(
        {class_name_,
         [this](plat::Window, uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
             return handler_ ? handler_(message, wparam, lparam) : 0;
         },
         ""});
    window_ = plat::create_window(class_name_, name.toStdString(), plat::kNoWindow,
                                  plat::Bounds{0, 0, width(), height()}, true);
    host_.attach(window_, this);
}

EngineWindowWidget::~EngineWindowWidget() {
    host_.detach(window_);
    plat::destroy_window(window_);
    plat::unregister_class(class_name_);
}

void EngineWindowWidget::resizeEvent(QResizeEvent* event) {
    plat::set_bounds(window_, plat::Bounds{0, 0, event->size().width(), event->size().height()});
    QWidget::resizeEvent(event);
}

void EngineWindowWidget::paintEvent(QPaintEvent* event) {
    // The picture's own colour, then the 8-bit surfaces of the engine's windows inside it.
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    for (const plat::Window child : plat::children_of(window_)) {
        const auto bounds = plat::bounds_of(child);
        if (!bounds || !plat::is_visible(child)) continue;
        plat::read_surface(child, [&](const plat::Surface& pixels, const plat::Palette& palette) {
            if (!pixels.valid()) return;
            QImage image(pixels.row(0), pixels.width(), pixels.height(),
                         static_cast<qsizetype>(pixels.pitch()), QImage::Format_Indexed8);
            QList<QRgb> colours;
            for (const plat::Rgb& c : palette.colours()) colours.push_back(qRgb(c.r, c.g, c.b));
            image.setColorTable(colours);
            painter.drawImage(QPoint(bounds->x, bounds->y), image);
        });
    }
}

}  // namespace ui
