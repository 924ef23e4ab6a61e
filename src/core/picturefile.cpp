/*
 * Reads a gate-checked file whole, up to the size limit, and decodes it; refusal, failed reading
 * and failed decoding all give a null image.
 */
#include "core/picturefile.h"

namespace picturefile {

QImage read(const platform::shopfiles::Checked &file)
{
    if (!file)
        return {};
    const std::optional<QByteArray> bytes = platform::shopfiles::readFile(file.path(), kLargestPicture);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

QImage logo()
{
    return read(platform::shopfiles::programFileToRead(QStringLiteral("logo.jpg")));
}

}  // namespace picturefile
