#include "app/gui/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

// The pictures live in a static library, whose resources are not registered by themselves.
static void registerPictures() {
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace pictures {

namespace {
QPixmap load(const QString& base) {
    // the 2x rendering on screens that have more pixels than the layout's units
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && QFile::exists(base + "@2x.png")) {
        QPixmap pm(base + "@2x.png");
        pm.setDevicePixelRatio(2.0);
        return pm;
    }
    QPixmap pm(base + ".png");
    Q_ASSERT_X(!pm.isNull(), "pictures::pixmap", qPrintable(base + ".png is not rendered"));
    return pm;
}
} // namespace

QPixmap pixmap(const QString& name, QSize size) {
    registerPictures();
    // the same picture is shown in several places (indicators, icons): decoded once
    static QHash<QString, QPixmap> decoded;
    const QString base = QString(":/pictures/%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    if (auto it = decoded.constFind(base); it != decoded.constEnd()) return *it;
    QPixmap pm = load(base);
    decoded.insert(base, pm);
    return pm;
}

namespace {
// An icon whose pictures are decoded when it is first drawn or asked for a size, not when it is
// set: most icons of the window are on pages that are not shown at start. It then behaves as the
// icon of both renderings would, disabled and selected looks included.
class LazyIconEngine : public QIconEngine {
  public:
    explicit LazyIconEngine(QString name) : m_name(std::move(name)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        real(qMax(rect.width(), rect.height()) * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real(qMax(size.width(), size.height())).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return real(qMax(size.width(), size.height()) * scale).pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real(qMax(size.width(), size.height())).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        real(16);
        return real(32).availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("voltisk-lazy"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    bool isNull() override { return false; }

  private:
    // The icon with the rendering a request of `side` device pixels is drawn from (16 up to 16,
    // else 32), decoded now if it was not yet.
    const QIcon& real(qreal side) {
        const int wanted = side <= 16 ? 16 : 32;
        if (!(m_sides & wanted)) {
            m_real.addPixmap(pictures::pixmap(m_name, QSize(wanted, wanted)));
            m_sides |= wanted;
        }
        return m_real;
    }
    QString m_name;
    QIcon m_real;
    int m_sides = 0; // the renderings added: 16 and 32 as bits
};
} // namespace

QIcon icon(const QString& name) {
    return QIcon(new LazyIconEngine(name));
}

} // namespace pictures
