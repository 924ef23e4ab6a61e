/*
 * Keeps one painted image per drawing state in an object attached to the widget, and calls the
 * paint function only when the key bytes differ from those the image was made from.
 */
#include "core/controls/facecache.h"

#include <QPainter>

namespace {
const QString kName = QStringLiteral("FaceCache");
}  // namespace

FaceCache::FaceCache(QObject *widget) : QObject(widget)
{
    setObjectName(kName);
}

FaceCache &FaceCache::of(QObject *widget)
{
    // Found by its name: the class has no meta-object of its own.
    if (QObject *kept = widget->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly))
        return *static_cast<FaceCache *>(kept);
    return *new FaceCache(widget);
}

const QImage &FaceCache::face(int state, const Key &key, QSize size, qreal pixelRatio,
                              const std::function<void(QPainter &)> &paint)
{
    // The returned reference points into this hash, so use it before asking for another state.
    Face &face = m_faces[state];
    if (face.key == key.bytes() && !face.image.isNull())
        return face.image;
    face.key = key.bytes();
    // Allocated in device pixels: 100 x 40 at ratio 1.5 becomes 150 x 60. The ratio set next lets
    // the painter keep using widget coordinates.
    face.image = QImage(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    face.image.setDevicePixelRatio(pixelRatio);
    face.image.fill(Qt::transparent);
    QPainter painter(&face.image);
    paint(painter);
    return face.image;
}
