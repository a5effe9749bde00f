#include "app/gui/Banner.h"

#include "host/Host.h"

#include "app/gui/Pictures.h"
#include "ui_TMain.h"

#include <QEvent>
#include <QPainter>

using namespace voltisk;

namespace {
// The banner's right end, sky and mountains only: where the window is wider than the banner,
// this strip continues it, turned over at every repeat so that the seams meet.
constexpr int kBannerTail = 140;
constexpr QSize kBannerSize(900, 208);
} // namespace

Banner::Banner(WindowParts parts) : QObject(&parts.window), m_parts(parts) {
    QLabel* banner = m_parts.ui.Image10;
    banner->setPixmap(pictures::pixmap("banner", kBannerSize));
    banner->setToolTip("About");
    banner->installEventFilter(this);
    banner->lower();
}

bool Banner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_parts.ui.Image10 && event->type() == QEvent::Resize) {
        extend();
        return false;
    }
    if (watched == m_parts.ui.Image10 && event->type() == QEvent::MouseButtonRelease) {
        Image10Click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Banner::Image10Click() {
    // the banner stays usable while an action runs: the host is the action's then
    m_parts.host(HostGate::WhileBusy::Refuse).openInShell(m_parts.settings.updaterPageUrl, "");
}

void Banner::showGeneration(const SimulatorProfile& profile) {
    const std::string picture = "banner" + std::string(profile.pictureSuffix);
    if (std::exchange(m_picture, picture) != picture) extend();
}

void Banner::extend() {
    QLabel* label = m_parts.ui.Image10;
    const int width = label->width();
    const QPixmap banner = pictures::pixmap(m_picture.c_str(), kBannerSize);
    if (width <= kBannerSize.width()) {
        label->setPixmap(banner);
        return;
    }
    const int height = kBannerSize.height();
    const qreal ratio = banner.devicePixelRatio();
    QPixmap wide(QSize(width, height) * ratio);
    wide.setDevicePixelRatio(ratio);
    wide.fill(Qt::transparent);
    QPainter paint(&wide);
    paint.drawPixmap(0, 0, banner);
    const QRect tail(qRound((kBannerSize.width() - kBannerTail) * ratio), 0, qRound(kBannerTail * ratio),
                     qRound(height * ratio));
    const QImage strip = banner.copy(tail).toImage();
    const QImage turned = strip.mirrored(true, false);
    bool over = true;
    for (int x = kBannerSize.width(); x < width; x += kBannerTail, over = !over)
        paint.drawImage(QRectF(x, 0, kBannerTail, height), over ? turned : strip);
    paint.end();
    label->setPixmap(wide);
}
