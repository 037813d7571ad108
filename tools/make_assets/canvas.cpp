/*
 * Supplies colour, noise and mask arithmetic, and passes that rewrite a QImage pixel by pixel. The
 * passes take a callback sampled at pixel centres, so noise and margin masks can be combined by
 * the caller without the pass knowing about them. Pixels stay premultiplied while being worked on,
 * which means a colour channel may never exceed its alpha, and the rounding and clamping keep to
 * that. The pixel loops treat a scan line as 32-bit QRgb, so an image passed in for editing must
 * already have the format that new_canvas gives.
 */
#include "canvas.h"

#include <QImageWriter>
#include <QPainter>
#include <algorithm>

namespace cindermoth::assets {

QColor mix(const QColor& a, const QColor& b, double t) {
    const double u = std::clamp(t, 0.0, 1.0);
    auto lerp = [u](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * u)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor with_alpha(const QColor& c, int alpha) {
    QColor out = c;
    out.setAlpha(std::clamp(alpha, 0, 255));
    return out;
}

// The edges must differ if x can equal e0, since 0/0 is NaN and passes through the clamp. With e0
// above e1 the curve falls instead of rising. A quarter of the way along gives 0.0625 * 2.5 =
// 0.15625.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double hash01(int x, int y, uint32_t seed) {
    // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way, so the
    // hash is repeatable.
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<double>(h) * (1.0 / 4294967296.0);
}

double value_noise(double x, double y, uint32_t seed) {
    // Floor, not truncation, keeps the fraction in [0, 1) left of zero: x = -0.25 gives cell -1
    // and fraction 0.75. Neighbouring cells share corner hashes, so the noise has no seams.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    const double a = hash01(ix, iy, seed);
    const double b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed);
    const double d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, uint32_t seed, int octaves, double gain) {
    double sum = 0.0;
    double amp = 1.0;
    double norm = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // A different seed per octave keeps the layers from repeating one lattice.
        sum += amp * value_noise(x, y, seed + static_cast<uint32_t>(o) * 977u);
        norm += amp;
        amp *= gain;
        x *= 2.03;
        y *= 2.03;
    }
    // Three octaves at gain 0.5 divide by 1 + 0.5 + 0.25 = 1.75. At least one octave is required,
    // or this is 0/0.
    return sum / norm;
}

QImage new_canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so the fill must come before any blending.
    image.fill(Qt::transparent);
    // Fixed resolution: left alone, Qt would take it from whatever screen the process sees.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void shade(QImage& image, const std::function<double(double, double)>& factor) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0) continue;
            const double f = std::max(0.0, factor(x + 0.5, y + 0.5));
            // Capped at alpha, not 255: 100 at alpha 128 brightened by 1.5 becomes 128, not 150.
            auto ch = [&](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, a); };
            line[x] = qRgba(ch(qRed(px)), ch(qGreen(px)), ch(qBlue(px)), a);
        }
    }
}

// The tint's own alpha is ignored; strength comes from the weight alone.
void wash(QImage& image, const QColor& tint, const std::function<double(double, double)>& weight) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0) continue;
            const double w = std::clamp(weight(x + 0.5, y + 0.5), 0.0, 1.0);
            if (w <= 0.0) continue;
            auto ch = [&](int v, int t) {
                const double target = t * a / 255.0;  // premultiplied tint at this pixel's alpha
                return std::clamp(static_cast<int>(std::lround(v + (target - v) * w)), 0, a);
            };
            line[x] =
                qRgba(ch(qRed(px), tint.red()), ch(qGreen(px), tint.green()), ch(qBlue(px), tint.blue()), a);
        }
    }
}

double centre_mask(double x, double y, int width, int height, int margin, double ramp) {
    const double d = std::min({x - margin, width - margin - x, y - margin, height - margin - y});
    // Returning here also keeps a zero ramp valid: smoothstep then sees only d above 0 and gives a
    // hard step to 1.
    if (d <= 0.0) return 0.0;
    return smoothstep(0.0, ramp, d);
}

// The cut must not exceed half the shorter side, or the corner points pass each other and the
// outline crosses itself.
QPainterPath chamfered_rect(const QRectF& r, double cut) {
    QPainterPath path;
    path.moveTo(r.left() + cut, r.top());
    path.lineTo(r.right() - cut, r.top());
    path.lineTo(r.right(), r.top() + cut);
    path.lineTo(r.right(), r.bottom() - cut);
    path.lineTo(r.right() - cut, r.bottom());
    path.lineTo(r.left() + cut, r.bottom());
    path.lineTo(r.left(), r.bottom() - cut);
    path.lineTo(r.left(), r.top() + cut);
    path.closeSubpath();
    return path;
}

bool save_png(const QImage& image, const QString& path, bool keep_alpha) {
    QImage out = image.convertToFormat(keep_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.setDotsPerMeterX(3780);
    out.setDotsPerMeterY(3780);
    QImageWriter writer(path, "png");
    return writer.write(out);
}

void composite_masked(QImage& image, const QImage& layer,
                      const std::function<double(double, double)>& weight) {
    // The scaling works on its own pixels: the non-const scanLine detaches any data shared with
    // the layer.
    QImage scaled = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < scaled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            const double w = std::clamp(weight(x + 0.5, y + 0.5), 0.0, 1.0);
            auto ch = [w](int v) { return static_cast<int>(std::lround(v * w)); };
            // Alpha is scaled with the colour, as premultiplied pixels need: weight 0.5 turns red
            // 100, alpha 200 into 50 and 100.
            line[x] = qRgba(ch(qRed(line[x])), ch(qGreen(line[x])), ch(qBlue(line[x])), ch(qAlpha(line[x])));
        }
    }
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.drawImage(0, 0, scaled);
}

QImage half_size(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Odd sizes round down, so a last unpaired row or column is dropped and 2 * y + 1 stays in
    // range.
    QImage out(src.width() / 2, src.height() / 2, QImage::Format_ARGB32_Premultiplied);
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    for (int y = 0; y < out.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y));
        const auto* b = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y + 1));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p[4] = {a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]};
            const auto mean = [&p](int (*channel)(QRgb)) {
                // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1.
                return (channel(p[0]) + channel(p[1]) + channel(p[2]) + channel(p[3]) + 2) / 4;
            };
            line[x] = qRgba(mean(qRed), mean(qGreen), mean(qBlue), mean(qAlpha));
        }
    }
    return out.convertToFormat(image.format());
}

}  // namespace cindermoth::assets
