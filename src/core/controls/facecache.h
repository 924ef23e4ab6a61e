#pragma once

#include <QByteArray>
#include <QObject>
#include <QDataStream>
#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QPalette>
#include <QSize>

#include <functional>

class QPainter;

// The painted faces of one button, one per drawing state, each kept with
// the description it was painted from: a repaint copies the face and paints
// again only after the size, the looks, the font or the palette changed. A
// screen of touch buttons repaints in a fraction of a frame.
class FaceCache : public QObject {
public:
    // The faces of the widget, kept with it.
    static FaceCache &of(QObject *widget);

    // What a face is painted from; the button adds its looks with <<.
    class Key {
    public:
        Key(QSize size, qreal pixelRatio, const QFont &font, const QPalette &palette)
            : m_stream(&m_bytes, QIODevice::WriteOnly)
        {
            m_stream << size << pixelRatio << font.key() << palette.cacheKey();
        }

        template <typename T>
        Key &operator<<(const T &value)
        {
            m_stream << value;
            return *this;
        }

        const QByteArray &bytes() const { return m_bytes; }

    private:
        QByteArray m_bytes;
        QDataStream m_stream;
    };

    // The face of the state; `paint` draws it anew, on a transparent image
    // of the key's size, when the kept one was painted from another key.
    const QImage &face(int state, const Key &key, QSize size, qreal pixelRatio,
                       const std::function<void(QPainter &)> &paint);

private:
    explicit FaceCache(QObject *widget);

    struct Face {
        QByteArray key;
        QImage image;
    };
    QHash<int, Face> m_faces;
};
