#pragma once
// Painting the core's look descriptions: flat style boxes, nine-slice skins and
// whole button looks. Pictures are loaded once and shared; tinted copies are
// cached by texture and tint, so a refresh never recolours a picture twice.
// A picture that failed to load is painted as a flat box in its colours, so a
// missing file never stops the game.

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <array>
#include <string>
#include <unordered_map>

#include "core/ui/colors.h"

class QPainter;

namespace cindermoth::app {

QColor to_qcolor(const colors::Rgba& c);

class SkinCache {
public:
    // The process-wide cache; pictures are read from the asset folder.
    static SkinCache& instance();
    // Where the assets live; "assets/ui/x.png" resolves to <dir>/ui/x.png.
    void set_asset_dir(const QString& dir);
    // The picture of an asset path, null when the file is missing or unreadable.
    const QPixmap& picture(const std::string& path);
    // The picture multiplied by a tint (channels may exceed 1).
    const QPixmap& tinted(const std::string& path, const colors::Rgba& tint);
    int loaded_count() const;
    // A nine-slice box drawn once at a size and kept: cells and buttons of one
    // size share it, so a repaint is a single copy.
    // Below a density of two the 1x copy of a picture ("x@1x.png") is cut when
    // it exists; the picture at the game's path is the 2x one.
    const QPixmap& slice(const colors::TextureBox& box, QSize size, double dpr = 1.0);
    // The picture a slice at that density is cut from.
    std::string source_for(const std::string& path, double dpr);
    static std::string one_times_path(const std::string& path);

private:
    // A picture's cache key: its path and whole numbers for the rest (tint
    // channels in thousandths, sizes in pixels, the density in hundredths).
    // Every paint of a skinned box looks one up, so it is hashed, not printed.
    struct Key {
        std::string path;
        std::array<int64_t, 8> numbers{};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key tint_key(const std::string& path, const colors::Rgba& tint);
    std::unordered_map<Key, QPixmap, KeyHash> slices_;
    QString asset_dir_;
    QHash<QString, QPixmap> pictures_;
    std::unordered_map<Key, QPixmap, KeyHash> tinted_;
};

void paint_flat_box(QPainter& p, const QRectF& rect, const colors::FlatBox& box);
void paint_texture_box(QPainter& p, const QRectF& rect, const colors::TextureBox& box);
void paint_style_box(QPainter& p, const QRectF& rect, const colors::StyleBox& box);

}  // namespace cindermoth::app
