#pragma once

// The design the skin raster and export tests probe: a 200 × 50 red picture
// centred on world (-100, 20) over a blue background, in the rectangle case of
// skin-catalogue.xml with its wide paper (400 × 200 pixels). Centred on world
// (0, 0), the outline rectangle covers pixels x 82.8 … 337.2, y 5.9 … 154.1,
// and the picture pixels x 0 … 200, y 55 … 105.

#include "document/CVormicaDoc.h"
#include "render/ColorRef.h"

#include <QBuffer>
#include <QImage>
#include <QString>

namespace vormica::testing {

inline const QString kSkinCatalogue = QStringLiteral(VORMICA_TEST_DATA_DIR "/document/skin-catalogue.xml");
inline constexpr uint32_t kRed = 0x000000FF;  // COLORREF
inline constexpr uint32_t kBlue = 0x00FF0000; // COLORREF
inline constexpr uint32_t kWhite = 0x00FFFFFF;

inline QByteArray SolidPng(int w, int h, uint32_t colorRef)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(render::QColorFromColorRef(colorRef));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// The pixel as COLORREF.
inline uint32_t ColourAt(const QImage &image, int x, int y)
{
    return render::QRgbToColorRef(image.pixel(x, y));
}

inline QByteArray KnownDesignFile()
{
    document::CVormicaDoc doc;
    doc.pictureBytes = SolidPng(200, 50, kRed);
    doc.hasPictureBytes = 1;
    doc.picture.AssignPlacement(render::Placement{.x = -100.0f, .y = 20.0f});
    doc.backgroundColour = kBlue;
    return doc.SaveToBytes();
}

} // namespace vormica::testing
