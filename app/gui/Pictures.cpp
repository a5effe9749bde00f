#include "app/gui/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>

// The pictures live in a static library, whose resources are not registered by themselves.
static void registerPictures() {
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        Q_INIT_RESOURCE(pictures_raw);
        return true;
    }();
    (void)done;
}

namespace pictures {

namespace {
// The pixels packed by scripts/pack-pixels.py: the width, the height (32-bit little-endian) and
// premultiplied ARGB32 pixels. No image reader is involved (it would look through the image
// format plug-ins and decode PNG at every start).
QImage imageOf(const uchar* bytes, qint64 size) {
    if (size < 8) return {};
    auto u32 = [bytes](int at) {
        return quint32(bytes[at]) | quint32(bytes[at + 1]) << 8 | quint32(bytes[at + 2]) << 16 |
               quint32(bytes[at + 3]) << 24;
    };
    const quint32 width = u32(0), height = u32(4);
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || size != 8 + qint64(width) * height * 4)
        return {};
    // each pixel's four bytes are B, G, R, A: the format's order on the little-endian systems
    // this program is built for
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    return QImage(bytes + 8, int(width), int(height), int(width) * 4, QImage::Format_ARGB32_Premultiplied);
}

// 1x: stored uncompressed in the program, shown from there without a copy of the file.
QPixmap fromRaw(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) return {};
    return QPixmap::fromImage(imageOf(resource.data(), resource.size()));
}

// 2x: compressed as qUncompress reads it.
QPixmap fromPacked(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = qUncompress(file.readAll());
    // the image only borrows `bytes`, which go: the pixmap gets pixels of its own
    return QPixmap::fromImage(
        imageOf(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()).copy());
}

QPixmap load(const QString& base, bool twice) {
    if (twice && QFile::exists(base + "@2x.argbz")) {
        QPixmap pm = fromPacked(base + "@2x.argbz");
        pm.setDevicePixelRatio(2.0);
        return pm;
    }
    QPixmap pm = fromRaw(base + ".argb");
    Q_ASSERT_X(!pm.isNull(), "pictures::pixmap", qPrintable(base + ".argb is not rendered"));
    return pm;
}
} // namespace

QPixmap pixmap(const QString& name, QSize size) {
    // the 2x rendering on screens that have more pixels than the layout's units
    return pixmap(name, size, qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0);
}

QPixmap pixmap(const QString& name, QSize size, qreal scale) {
    registerPictures();
    // the same picture is shown in several places (indicators, icons): decoded once
    static QHash<QString, QPixmap> decoded;
    const QString base = QString(":/pictures/%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    const QString key = scale > 1.0 ? base + "@2x" : base;
    if (auto it = decoded.constFind(key); it != decoded.constEnd()) return *it;
    QPixmap pm = load(base, scale > 1.0);
    decoded.insert(key, pm);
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
