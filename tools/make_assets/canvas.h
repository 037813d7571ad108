#pragma once

// Small drawing helpers shared by the pictures: a seeded generator, hash-based noise that needs no tables,
// per-pixel shading passes and metadata-free PNG writing. Everything here is deterministic: the same seed
// gives the same pixels on every run, so two builds write the same bytes.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <cmath>
#include <cstdint>
#include <functional>

#include "seeded_rng.h"

namespace cindermoth::assets {

inline QColor rgb(uint32_t v, int alpha = 255) {
    return QColor(static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                  static_cast<int>(v & 0xff), alpha);
}
QColor mix(const QColor& a, const QColor& b, double t);
QColor with_alpha(const QColor& c, int alpha);

double smoothstep(double e0, double e1, double x);

// Lattice hash in [0, 1).
double hash01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1].
double value_noise(double x, double y, uint32_t seed);
// Fractal sum of value noise, normalised to about [0, 1].
double fbm(double x, double y, uint32_t seed, int octaves, double gain = 0.5);

// A fresh transparent (or black opaque) canvas with fixed resolution metadata.
QImage new_canvas(int width, int height);

// Multiplies the colour of every pixel (premultiplied, alpha kept) by the factor the function returns for
// its pixel centre. Factors below 0 are treated as 0.
void shade(QImage& image, const std::function<double(double x, double y)>& factor);

// Blends `tint` over every pixel by the weight the function returns (0..1), keeping the pixel's alpha.
void wash(QImage& image, const QColor& tint, const std::function<double(double x, double y)>& weight);

// Weight that is 0 inside the nine-slice margins and rises to 1 within `ramp` pixels into the centre, so
// detail (noise, glints) never lands in an edge strip that the front end stretches.
double centre_mask(double x, double y, int width, int height, int margin, double ramp);

// Path of a rounded rectangle whose corners are cut at 45 degrees (the shape of the contract plates).
QPainterPath chamfered_rect(const QRectF& r, double cut);

// The picture at half its size, each pixel the mean of the 2x2 block it
// covers (in premultiplied colour, so transparent edges do not darken): the
// 1x copy of a picture drawn at two pixels per unit.
QImage half_size(const QImage& image);

// Writes a PNG with no text or time chunks (Qt writes neither unless asked); alpha pictures as ARGB32,
// opaque ones as RGB32.
bool save_png(const QImage& image, const QString& path, bool keep_alpha);

// Scales `layer` (same size as `image`) by the weight per pixel and draws it over `image` without
// changing the image's alpha (source-atop), so detail stays inside the shape already drawn.
void composite_masked(QImage& image, const QImage& layer,
                      const std::function<double(double x, double y)>& weight);

}  // namespace cindermoth::assets
