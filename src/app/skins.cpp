#include "app/skins.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "make_assets/slice_margins.h"

namespace cindermoth::app {

QColor to_qcolor(const colors::Rgba& c) {
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.r, 0.0, 1.0)), static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.b, 0.0, 1.0)), static_cast<float>(std::clamp(c.a, 0.0, 1.0)));
}

SkinCache& SkinCache::instance() {
    static SkinCache cache;
    return cache;
}

void SkinCache::set_asset_dir(const QString& dir) {
    if (dir == asset_dir_) return;
    asset_dir_ = dir;
    pictures_.clear();
    tinted_.clear();
    slices_.clear();
}

const QPixmap& SkinCache::picture(const std::string& path) {
    const QString key = QString::fromStdString(path);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return *it;
    QString relative = key;
    if (relative.startsWith("assets/")) relative = relative.mid(7);
    QPixmap pix;
    const QString file = asset_dir_ + "/" + relative;
    if (!asset_dir_.isEmpty() && QFileInfo::exists(file)) pix.load(file);
    return *pictures_.insert(key, pix);
}

std::size_t SkinCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.path);
    for (const int64_t n : k.numbers) h = h * 1099511628211ull ^ std::hash<int64_t>{}(n);
    return h;
}

SkinCache::Key SkinCache::tint_key(const std::string& path, const colors::Rgba& tint) {
    const auto milli = [](double v) { return static_cast<int64_t>(std::llround(v * 1000.0)); };
    return Key{path, {milli(tint.r), milli(tint.g), milli(tint.b), milli(tint.a)}};
}

const QPixmap& SkinCache::tinted(const std::string& path, const colors::Rgba& tint) {
    Key key = tint_key(path, tint);
    auto it = tinted_.find(key);
    if (it != tinted_.end()) return it->second;
    const QPixmap& base = picture(path);
    if (base.isNull()) return tinted_.emplace(std::move(key), QPixmap()).first->second;
    QImage img = base.toImage().convertToFormat(QImage::Format_ARGB32);
    const double f[4] = {tint.r, tint.g, tint.b, tint.a};
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            auto mul = [](int v, double k) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
            line[x] = qRgba(mul(qRed(px), f[0]), mul(qGreen(px), f[1]), mul(qBlue(px), f[2]), mul(qAlpha(px), f[3]));
        }
    }
    // Premultiplied, the raster engine's own format: every blend of a skin or
    // background is then a plain source-over with no conversion on the way.
    return tinted_.emplace(std::move(key), QPixmap::fromImage(img.convertToFormat(QImage::Format_ARGB32_Premultiplied)))
        .first->second;
}

int SkinCache::loaded_count() const {
    return static_cast<int>(std::count_if(pictures_.begin(), pictures_.end(), [](const QPixmap& p) { return !p.isNull(); }));
}

void paint_flat_box(QPainter& p, const QRectF& rect, const colors::FlatBox& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, box.anti_aliased);
    const double r = box.radius;
    // A soft shadow: a few widening rounded rectangles at falling alpha.
    if (box.shadow.a > 0.0 && box.shadow_size > 0.0) {
        const int steps = static_cast<int>(std::ceil(box.shadow_size));
        QColor c = to_qcolor(box.shadow);
        const double per = box.shadow.a / (steps + 1);
        for (int i = steps; i >= 1; --i) {
            c.setAlphaF(static_cast<float>(per * (steps - i + 1) / 1.5));
            QPainterPath path;
            path.addRoundedRect(rect.translated(box.shadow_offset_x, box.shadow_offset_y).adjusted(-i, -i, i, i),
                                r + i, r + i);
            p.fillPath(path, c);
        }
    }
    QPainterPath outer;
    outer.addRoundedRect(rect, r, r);
    const double bw = box.border_width;
    if (bw > 0.0 && box.border.a > 0.0) {
        QPainterPath inner;
        const double ir = std::max(0.0, r - bw);
        inner.addRoundedRect(rect.adjusted(bw, bw, -bw, -bw), ir, ir);
        // The ring between the two outlines, filled odd-even: the same area as
        // the outer shape less the inner, without clipping one path by the
        // other on every paint of every panel.
        QPainterPath ring = outer;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        p.fillPath(ring, to_qcolor(box.border));
        p.fillPath(inner, to_qcolor(box.bg));
    } else {
        p.fillPath(outer, to_qcolor(box.bg));
    }
    p.restore();
}

namespace {

// Stand-in colours for a picture that did not load, so each skin keeps its role.
colors::FlatBox fallback_for(const std::string& texture, const colors::Rgba& tint) {
    struct Row {
        const char* key;
        const char* bg;
        const char* border;
    };
    static const Row rows[] = {
        {"contract", "#6b2a1f", "#d9a45b"}, {"tab", "#2b2230", "#8a6f4e"},      {"cell_hidden", "#4a3a30", "#a8844f"},
        {"cell_peek", "#e3d2a8", "#8f642f"}, {"cell_revealed", "#efe1bf", "#b48a4a"}, {"cell_select", "#2f4a3a", "#8fc7a0"},
        {"cell_magic", "#4a2f55", "#c79be0"}, {"ticket_panel", "#2a1c16", "#b98755"},
    };
    const char* bg = "#2a1d18";
    const char* border = "#9b764c";
    for (const auto& row : rows) {
        if (texture.find(row.key) != std::string::npos) {
            bg = row.bg;
            border = row.border;
            break;
        }
    }
    colors::FlatBox box = colors::style(bg, border, 8, 2);
    auto mul = [&](colors::Rgba c) {
        return colors::Rgba{std::min(1.0, c.r * tint.r), std::min(1.0, c.g * tint.g), std::min(1.0, c.b * tint.b),
                            c.a * tint.a};
    };
    box.bg = mul(box.bg);
    box.border = mul(box.border);
    box.shadow.a *= tint.a;
    return box;
}

}  // namespace

namespace {
void draw_nine_slice(QPainter& p, const QRectF& rect, const QPixmap& pix, const colors::TextureBox& box,
                     double pixels_per_unit = skins::kPixelsPerUnit);
}  // namespace

std::string SkinCache::one_times_path(const std::string& path) {
    const std::string::size_type dot = path.rfind(".png");
    if (dot == std::string::npos) return {};
    return path.substr(0, dot) + "@1x.png";
}

std::string SkinCache::source_for(const std::string& path, double dpr) {
    // A screen of one pixel per unit takes the picture drawn for it, whose
    // corners then land on whole pixels; anything denser takes the 2x one.
    if (dpr > 1.0 + 1e-6) return path;
    const std::string one = one_times_path(path);
    if (one.empty() || picture(one).isNull()) return path;
    return one;
}

const QPixmap& SkinCache::slice(const colors::TextureBox& box, QSize size, double dpr) {
    Key key = tint_key(box.texture, box.tint);
    key.numbers[4] = static_cast<int64_t>(std::llround(box.texture_margin * 1000.0));
    key.numbers[5] = size.width();
    key.numbers[6] = size.height();
    key.numbers[7] = static_cast<int64_t>(std::llround(dpr * 100.0));
    auto it = slices_.find(key);
    if (it != slices_.end()) return it->second;
    if (slices_.size() > 1024) slices_.clear();  // sizes come and go with the window; keep it bounded
    const std::string source = source_for(box.texture, dpr);
    const QPixmap& pix = tinted(source, box.tint);
    if (pix.isNull() || size.isEmpty()) return slices_.emplace(std::move(key), QPixmap()).first->second;
    // Drawn at the screen's own pixel density, so a 2x screen gets the 2x
    // pictures' full detail from the cache too.
    QPixmap out((QSizeF(size) * dpr).toSize());
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        draw_nine_slice(p, QRectF(QPointF(0, 0), QSizeF(size)), pix, box,
                        source == box.texture ? skins::kPixelsPerUnit : 1.0);
    }
    return slices_.emplace(std::move(key), out).first->second;
}

void paint_texture_box(QPainter& p, const QRectF& rect, const colors::TextureBox& box) {
    const QPixmap& pix = SkinCache::instance().tinted(box.texture, box.tint);
    if (pix.isNull()) {
        paint_flat_box(p, rect, fallback_for(box.texture, box.tint));
        return;
    }
    // Whole-pixel boxes (every widget's own rectangle) come from the cache. A
    // widget paints with its offset in the window as a translation, scaled
    // evenly by the screen's pixel density; the cached box is made at that
    // density and copied as it is. Anything else draws the slices itself.
    const QRect whole = rect.toRect();
    const QTransform t = p.deviceTransform();
    const double dpr = t.m11();
    if (QRectF(whole) == rect && t.type() <= QTransform::TxScale && t.m11() == t.m22() && dpr >= 1.0 &&
        dpr <= 4.0) {
        p.drawPixmap(whole.topLeft(), SkinCache::instance().slice(box, whole.size(), dpr));
        return;
    }
    draw_nine_slice(p, rect, pix, box);
}

namespace {
void draw_nine_slice(QPainter& p, const QRectF& rect, const QPixmap& pix, const colors::TextureBox& box,
                     double pixels_per_unit) {
    // The pictures are drawn at kPixelsPerUnit pixels per interface unit (the
    // 1x copies at one), so a corner of `texture_margin` units is that many
    // times as many pixels of the picture. Taking the margin as pixels would
    // cut each corner in half and stretch the rest of its ornament along the edges.
    const double m = box.texture_margin;
    const double src_m = std::min({m * pixels_per_unit, pix.width() / 2.0, pix.height() / 2.0});
    const double dst_m = src_m / pixels_per_unit;
    // Corners keep their size unless the target is too small for two of them.
    const double mx = std::min(dst_m, rect.width() / 2.0);
    const double my = std::min(dst_m, rect.height() / 2.0);
    const double sw = pix.width();
    const double sh = pix.height();
    const double xs[4] = {rect.left(), rect.left() + mx, rect.right() - mx, rect.right()};
    const double ys[4] = {rect.top(), rect.top() + my, rect.bottom() - my, rect.bottom()};
    const double sxs[4] = {0, src_m, sw - src_m, sw};
    const double sys[4] = {0, src_m, sh - src_m, sh};
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !box.draw_center) continue;
            const QRectF target(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            const QRectF source(QPointF(sxs[col], sys[row]), QPointF(sxs[col + 1], sys[row + 1]));
            if (target.width() <= 0 || target.height() <= 0 || source.width() <= 0 || source.height() <= 0) continue;
            p.drawPixmap(target, pix, source);
        }
    }
    p.restore();
}
}  // namespace

void paint_style_box(QPainter& p, const QRectF& rect, const colors::StyleBox& box) {
    if (box.textured) {
        paint_texture_box(p, rect, box.picture);
    } else {
        paint_flat_box(p, rect, box.flat);
    }
}

}  // namespace cindermoth::app
