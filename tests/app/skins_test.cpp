// Painting skins: nine-slice corners taken at the pictures' own resolution,
// tints, and a missing picture still drawing something in its place.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/skins.h"
#include "make_assets/slice_margins.h"

namespace cindermoth::app {
namespace {

// Points SkinCache at a folder of test pictures, and back at the game's own
// assets afterwards (the window tests share the cache).
class SkinFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + "/ui");
        SkinCache::instance().set_asset_dir(dir.path());
    }
    void TearDown() override { SkinCache::instance().set_asset_dir(QStringLiteral(CINDERMOTH_ASSET_DIR)); }

    // A picture at the skins' resolution whose corner squares (margin units,
    // so margin * kPixelsPerUnit pixels) are red, edge strips green, centre blue.
    void WriteSkin(const QString& name, int margin_units, int centre_px) {
        const int m = margin_units * skins::kPixelsPerUnit;
        const int size = 2 * m + centre_px;
        QImage img(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool edge_x = x < m || x >= size - m;
                const bool edge_y = y < m || y >= size - m;
                img.setPixel(x, y, edge_x && edge_y   ? qRgb(255, 0, 0)
                                   : edge_x || edge_y ? qRgb(0, 255, 0)
                                                      : qRgb(0, 0, 255));
            }
        }
        ASSERT_TRUE(img.save(dir.path() + "/ui/" + name));
    }
    static QImage Paint(const colors::TextureBox& box, QSize size) {
        QImage out(size, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        QPainter p(&out);
        paint_texture_box(p, QRectF(QPointF(0, 0), QSizeF(size)), box);
        return out;
    }
};

TEST_F(SkinFixture, NineSliceCornersAreTheMarginInUnitsAndEdgesStayPlain) {
    WriteSkin("square.png", 10, 20);
    const colors::TextureBox box = colors::texture_button_style("assets/ui/square.png", 10, 0, 0, 0, 0);
    // Big enough that the corners keep their size, small enough that the
    // 2x picture is both stretched and squeezed.
    const QImage out = Paint(box, QSize(100, 36));
    struct Probe {
        QPoint at;
        QRgb colour;
    } probes[] = {
        {{2, 2}, qRgb(255, 0, 0)},   {{8, 8}, qRgb(255, 0, 0)},   {{97, 33}, qRgb(255, 0, 0)},
        {{91, 2}, qRgb(255, 0, 0)},  {{13, 3}, qRgb(0, 255, 0)},  {{50, 2}, qRgb(0, 255, 0)},
        {{3, 18}, qRgb(0, 255, 0)},  {{50, 18}, qRgb(0, 0, 255)}, {{13, 18}, qRgb(0, 0, 255)},
    };
    for (const Probe& probe : probes) {
        const QColor got = out.pixelColor(probe.at);
        const QColor want(probe.colour);
        // Smooth scaling blends a pixel or so at each seam; the probes stay clear of them.
        EXPECT_LT(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                      std::abs(got.blue() - want.blue()),
                  40)
            << probe.at.x() << "," << probe.at.y() << " is " << got.name().toStdString();
    }
}

TEST_F(SkinFixture, ATintMultipliesThePictureAndAMissingPictureStillDraws) {
    WriteSkin("square.png", 10, 20);
    colors::TextureBox box = colors::texture_button_style("assets/ui/square.png", 10, 0, 0, 0, 0,
                                                          colors::Rgba{0.5, 1.0, 1.0, 1.0});
    EXPECT_EQ(Paint(box, QSize(60, 40)).pixelColor(30, 20), QColor(0, 0, 255));
    EXPECT_NEAR(Paint(box, QSize(60, 40)).pixelColor(3, 3).red(), 128, 2);

    // No file: the game goes on with a flat stand-in, never a blank or a crash.
    box.texture = "assets/ui/not_there.png";
    const QImage out = Paint(box, QSize(60, 40));
    EXPECT_GT(out.pixelColor(30, 20).alpha(), 0);
    EXPECT_TRUE(SkinCache::instance().picture("assets/ui/not_there.png").isNull());
}

// A skin comes at two densities: the game's path holds the 2x picture and
// "@1x" the 1x one. A 1x screen cuts its boxes from the 1x picture, with the
// same corners in units; anything denser from the 2x one.
TEST_F(SkinFixture, ThePictureOfTheScreensDensityIsCut) {
    const int margin = 6;
    const auto write = [&](const QString& name, int ppu, QRgb corner) {
        const int m = margin * ppu;
        const int size = 2 * m + 10 * ppu;
        QImage img(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool cx = x < m || x >= size - m;
                const bool cy = y < m || y >= size - m;
                img.setPixel(x, y, cx && cy ? corner : qRgb(0, 0, 255));
            }
        }
        ASSERT_TRUE(img.save(dir.path() + "/ui/" + name));
    };
    write("density.png", skins::kPixelsPerUnit, qRgb(255, 0, 0));
    write("density@1x.png", 1, qRgb(0, 255, 0));
    const colors::TextureBox box = colors::texture_button_style("assets/ui/density.png", margin, 0, 0, 0, 0);
    EXPECT_EQ(SkinCache::instance().source_for(box.texture, 1.0), "assets/ui/density@1x.png");
    EXPECT_EQ(SkinCache::instance().source_for(box.texture, 2.0), "assets/ui/density.png");
    EXPECT_EQ(SkinCache::instance().source_for(box.texture, 1.125), "assets/ui/density.png");
    struct Case {
        double dpr;
        QRgb corner;
    } cases[] = {{1.0, qRgb(0, 255, 0)}, {2.0, qRgb(255, 0, 0)}};
    for (const Case& c : cases) {
        const QImage slice = SkinCache::instance().slice(box, QSize(40, 30), c.dpr).toImage();
        ASSERT_EQ(slice.size(), QSize(40, 30) * c.dpr);
        const int corner_px = static_cast<int>(margin * c.dpr);
        // The corner is the margin in units at both densities, in the right picture's colour.
        EXPECT_EQ(slice.pixel(corner_px / 2, corner_px / 2), c.corner) << c.dpr;
        EXPECT_EQ(slice.pixel(corner_px + 2, corner_px + 2), qRgb(0, 0, 255)) << c.dpr;
    }
    // Without a 1x copy the 2x picture serves every density.
    write("alone.png", skins::kPixelsPerUnit, qRgb(255, 0, 0));
    EXPECT_EQ(SkinCache::instance().source_for("assets/ui/alone.png", 1.0), "assets/ui/alone.png");
}

}  // namespace
}  // namespace cindermoth::app
