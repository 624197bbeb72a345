#pragma once

#include <QByteArrayView>
#include <QImage>

// Pictures built into the program are stored as binary PPM (P6): the pixels
// are copied out as they lie, without the image plugins that reading any
// other format through QImage loads (a scan of the plugin folder and several
// libraries on the way to the first window).
namespace zilumo::PpmImage {

// The picture in bytes, or a null image when they are no binary PPM with
// 8-bit channels or are cut short. Comments in the header are allowed.
QImage read(QByteArrayView bytes);

// The picture in a resource file (":/..."), read in place when it is stored
// uncompressed.
QImage fromResource(const QString &path);

}  // namespace zilumo::PpmImage
