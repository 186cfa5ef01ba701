#include "platform/ui/app_identity.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// The icon of the desktop entry, built into the program (packaging/*.svg).
const char* const kIconResource = ":/icons/vortana-morvex.svg";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Drawn from the SVG at each size, so no image plugin is needed for it.
QIcon appIcon() {
    QSvgRenderer renderer{QString::fromLatin1(kIconResource)};
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : kIconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void ApplyAppIdentity() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopAppId));
    QApplication::setWindowIcon(appIcon());
}
