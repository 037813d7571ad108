// The generated pictures and sounds, read back from the build tree the way the game reads them.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "slice_margins.h"

namespace {

namespace skins = cindermoth::skins;

// The macro has to expand to a quoted string literal, because QStringLiteral builds its data at
// compile time and cannot take a runtime path.
const QString kAssetDir = QStringLiteral(CINDERMOTH_ASSET_DIR);

// Takes a name relative to the asset directory with forward slashes, so "ui/button_tab_hover.png"
// becomes the directory, a slash and that name. It does not check that the file exists; callers
// learn that from a null image, a failed decode or an empty read.
QString asset_path(const char* file) {
    return kAssetDir + QLatin1Char('/') + QString::fromUtf8(file);
}

// ---- Pictures --------------------------------------------------------------------------------------

struct PictureCase {
    // Relative to the asset directory. The string also labels failures through SCOPED_TRACE.
    const char* file;
    int width;
    int height;
    int margin_px;  // nine-slice margin, 0 for the backgrounds
};

// The zero margin is also read as a flag: the one-times test stops early for such entries, since a
// background has no transparent corners to check.
const PictureCase kBackgrounds[] = {
    {"ui/fate_menu_bg.png", skins::kBackgroundWidthPx, skins::kBackgroundHeightPx, 0},
    {"ui/fate_table_bg.png", skins::kBackgroundWidthPx, skins::kBackgroundHeightPx, 0},
};

// Sizes are written out here rather than taken from the slice header, so a changed header and an
// unchanged picture cannot agree by accident. Margins are in pixels, twice the units pinned in
// SkinsMatchTheSliceHeader: 40 for 20, 28 for 14, 68 for 34.
const PictureCase kSkins[] = {
    {"ui/button_contract_normal.png", 480, 128, 40},  {"ui/button_contract_hover.png", 480, 128, 40},
    {"ui/button_contract_pressed.png", 480, 128, 40}, {"ui/button_tab_normal.png", 136, 64, 28},
    {"ui/button_tab_hover.png", 136, 64, 28},         {"ui/button_tab_pressed.png", 136, 64, 28},
    {"ui/scratch_ticket_panel.png", 800, 960, 68},    {"ui/scratch_cell_hidden.png", 276, 208, 28},
    {"ui/scratch_cell_peek.png", 276, 208, 28},       {"ui/scratch_cell_revealed.png", 276, 208, 28},
    {"ui/scratch_cell_select.png", 276, 208, 28},     {"ui/scratch_cell_magic.png", 276, 208, 28},
};

// One common format means pixel() yields plain, unpremultiplied ARGB whatever the file stored. A
// failed load stays null through the conversion, so callers can still test isNull() on the result.
QImage load_picture(const char* file) {
    QImage image(asset_path(file));
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(AssetPictures, BackgroundsArePortraitOpaqueAndDetailed) {
    for (const PictureCase& c : kBackgrounds) {
        SCOPED_TRACE(c.file);
        // Loaded directly instead of through load_picture: after conversion to ARGB32 the image
        // would report an alpha channel even if the file had none.
        const QImage raw(asset_path(c.file));
        // ASSERT leaves the whole test, not just this round of the loop, which keeps the pixel
        // reads below from running on a null image.
        ASSERT_FALSE(raw.isNull()) << "missing or undecodable";
        EXPECT_EQ(raw.size(), QSize(c.width, c.height));
        EXPECT_FALSE(raw.hasAlphaChannel());
        // Not a flat fill: the picture spans a real range of brightness.
        int lo = 255, hi = 0;
        // Looking at every seventh pixel in both directions reads about one in 49, enough to find
        // the brightness range without walking the full picture.
        for (int y = 0; y < raw.height(); y += 7)
            for (int x = 0; x < raw.width(); x += 7) {
                const int g = qGray(raw.pixel(x, y));
                lo = std::min(lo, g);
                hi = std::max(hi, g);
            }
        EXPECT_GT(hi - lo, 80);
    }
}

// The wide paintings continue the portraits beside the page's column: along the portrait's two edges
// they show what the portrait shows, or the window would have a seam where the two meet.
TEST(AssetPictures, WideBackgroundsHoldThePortraitInTheirMiddle) {
    const struct {
        const char* portrait;
        const char* wide;
    } pairs[] = {{"ui/fate_menu_bg.png", "ui/fate_menu_bg_wide.png"},
                 {"ui/fate_table_bg.png", "ui/fate_table_bg_wide.png"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.wide);
        const QImage portrait = load_picture(p.portrait);
        const QImage wide = load_picture(p.wide);
        ASSERT_FALSE(wide.isNull()) << "missing or undecodable";
        // The wide picture is the portrait plus one wing on either side, at the same height. The
        // offset used for the pixel comparison below depends on this layout.
        EXPECT_EQ(wide.size(), QSize(skins::kBackgroundWidthPx + 2 * skins::kBackgroundWingPx,
                                     skins::kBackgroundHeightPx));
        // Per pixel the grain may differ a little; along the edge the picture must agree.
        int worst = 0;
        double total = 0;
        int samples = 0;
        for (int y = 0; y < portrait.height(); y += 5)
            for (int x : {0, 1, 2, 3, portrait.width() - 4, portrait.width() - 3, portrait.width() - 2,
                          portrait.width() - 1}) {
                const QRgb a = portrait.pixel(x, y);
                // Portrait column 0 lies at column kBackgroundWingPx of the wide picture, so
                // shifting x by one wing lines up the same spot in both. Rows need no shift.
                const QRgb b = wide.pixel(x + skins::kBackgroundWingPx, y);
                // The difference of two pixels is that of their worst colour channel, so an error
                // in blue alone is not thinned out by matching red and green.
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, d);
                total += d;
                ++samples;
            }
        // The two limits catch different faults. A single grainy pixel may be off by 8, but an
        // even shift of 3 levels along the edge, which passes here, fails the average limit of
        // 1.5.
        EXPECT_LE(worst, 8);
        EXPECT_LE(total / samples, 1.5);
    }
}

// The skins must keep the sizes the slice header states, since the front end computes its slices from it.
TEST(AssetPictures, SkinsMatchTheSliceHeader) {
    // One picture stands for each slice. The hover, pressed and other cell states are held to the
    // same sizes by the kSkins table.
    const struct {
        const char* file;
        skins::SkinSlice slice;
    } expected[] = {
        {"ui/button_contract_normal.png", skins::kContractButton},
        {"ui/button_tab_normal.png", skins::kTabButton},
        {"ui/scratch_ticket_panel.png", skins::kTicketPanel},
        {"ui/scratch_cell_hidden.png", skins::kCell},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        const QImage image = load_picture(e.file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), e.slice.width_px);
        EXPECT_EQ(image.height(), e.slice.height_px);
        // There must be a centre left between the corners.
        EXPECT_GT(e.slice.width_px, 2 * e.slice.margin_pixels());
        // Strictly greater, because a size of exactly two margins would leave a centre of zero
        // pixels. With the kSkins figures for a tab, 64 high and 28 margin, 8 rows remain.
        EXPECT_GT(e.slice.height_px, 2 * e.slice.margin_pixels());
    }
    // These literals tie the header to the kSkins margins. Changing a margin means changing the
    // header, the pixel value in kSkins and the number here together.
    EXPECT_EQ(skins::kContractButton.margin_units, 20);
    EXPECT_EQ(skins::kTabButton.margin_units, 14);
    EXPECT_EQ(skins::kCell.margin_units, 14);
    EXPECT_EQ(skins::kTicketPanel.margin_units, 34);
}

TEST(AssetPictures, SkinsDecodeWithTransparentCornersAndSolidCentres) {
    for (const PictureCase& c : kSkins) {
        SCOPED_TRACE(c.file);
        const QImage image = load_picture(c.file);
        ASSERT_FALSE(image.isNull()) << "missing or undecodable";
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
        // The outermost pixel of a corner must be fully transparent, not merely faint, so nothing
        // square shows around the rounded shape.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(c.width - 1, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(c.width / 2, c.height / 2)), 255);
        // The first row and column inside the margins must already be opaque, since the stretched
        // centre begins there. For the 480x128 button these are the pixels (240, 40) and (40, 64).
        EXPECT_EQ(qAlpha(image.pixel(c.width / 2, c.margin_px)), 255);
        EXPECT_EQ(qAlpha(image.pixel(c.margin_px, c.height / 2)), 255);
    }
}

// Nine-slice stretches each edge strip along its length. Anything that is not plain along that direction
// (noise, an ornament, a glint) would smear, so neighbouring pixels along a strip may differ only by the
// small steps of a smooth gradient.
TEST(AssetPictures, EdgeStripsArePlainAlongTheirLength) {
    // The largest change allowed between two neighbouring pixels, in levels of 0 to 255. It limits
    // each single step, so a gradient may still travel far over the whole strip.
    constexpr int kTolerance = 4;
    // Alpha counts here as well as colour, because an edge whose opacity varies along its length
    // would smear just as visibly.
    auto step = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    };
    for (const PictureCase& c : kSkins) {
        SCOPED_TRACE(c.file);
        const QImage image = load_picture(c.file);
        ASSERT_FALSE(image.isNull());
        const int m = c.margin_px;
        int worst = 0;
        // For a 480x128 button with margin 40 this visits rows 0 to 39 and 88 to 127, and compares
        // columns 40 to 439 with their right-hand neighbours. The corners are left out because
        // nine-slice does not stretch them.
        for (int y = 0; y < c.height; ++y) {
            if (y >= m && y < c.height - m) continue;  // top and bottom strips stretch across
            for (int x = m; x + 1 < c.width - m; ++x)
                worst = std::max(worst, step(image.pixel(x, y), image.pixel(x + 1, y)));
        }
        // The same walk with the axes swapped: the side strips are compared downwards, again
        // between the corners. Both walks feed one worst value.
        for (int x = 0; x < c.width; ++x) {
            if (x >= m && x < c.width - m) continue;  // left and right strips stretch down
            for (int y = m; y + 1 < c.height - m; ++y)
                worst = std::max(worst, step(image.pixel(x, y), image.pixel(x, y + 1)));
        }
        EXPECT_LE(worst, kTolerance);
    }
}

// Every picture also exists at one pixel per unit: half the size, the same
// drawing (each pixel the mean of the 2x2 block it covers), so its slice
// margins in units are the same, and its edge strips as plain.
TEST(AssetPictures, EachPictureHasAOneTimesCopyOfTheSameDrawing) {
    std::vector<PictureCase> all(std::begin(kBackgrounds), std::end(kBackgrounds));
    all.insert(all.end(), std::begin(kSkins), std::end(kSkins));
    for (const PictureCase& c : all) {
        SCOPED_TRACE(c.file);
        QString one = QString::fromUtf8(c.file);
        one.insert(one.lastIndexOf(QStringLiteral(".png")), QStringLiteral("@1x"));
        const QImage small = QImage(kAssetDir + QLatin1Char('/') + one).convertToFormat(QImage::Format_ARGB32);
        const QImage big = load_picture(c.file);
        ASSERT_FALSE(small.isNull()) << "missing 1x copy";
        // This has to stop the test on a mismatch, because the loop below reads the big picture at
        // twice the small one's coordinates. A big picture that failed to load has size 0x0 and is
        // caught here too.
        ASSERT_EQ(small.size(), big.size() / 2);
        // Means are compared on premultiplied colour, so that pixels weigh in by their opacity.
        // One opaque red pixel beside three transparent ones gives red 63.75 and alpha 63.75,
        // which is red at a quarter coverage; with plain ARGB the unseen colours of the
        // transparent pixels would count as well.
        const QImage big_p = big.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage small_p = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int worst = 0;
        for (int y = 0; y < small.height(); y += 5) {
            for (int x = 0; x < small.width(); x += 5) {
                // The four big pixels under one small pixel: small (5, 10) covers (10, 20), (11,
                // 20), (10, 21) and (11, 21).
                const QRgb q[4] = {big_p.pixel(2 * x, 2 * y), big_p.pixel(2 * x + 1, 2 * y), big_p.pixel(2 * x, 2 * y + 1),
                                   big_p.pixel(2 * x + 1, 2 * y + 1)};
                const QRgb got = small_p.pixel(x, y);
                // Takes a channel reader such as qRed and averages it over the block. Dividing by
                // 4.0 keeps the fraction, which integer division would drop.
                const auto mean = [&q](int (*ch)(QRgb)) { return (ch(q[0]) + ch(q[1]) + ch(q[2]) + ch(q[3])) / 4.0; };
                // The cast cuts off the fraction, so a difference of 2.75 counts as 2. The limit
                // of 2 below therefore admits anything under 3 levels, which leaves room for
                // rounding in scaling and premultiplying.
                worst = std::max({worst, static_cast<int>(std::abs(qRed(got) - mean(qRed))),
                                  static_cast<int>(std::abs(qGreen(got) - mean(qGreen))),
                                  static_cast<int>(std::abs(qBlue(got) - mean(qBlue))),
                                  static_cast<int>(std::abs(qAlpha(got) - mean(qAlpha)))});
            }
        }
        EXPECT_LE(worst, 2);
        if (c.margin_px == 0) continue;
        // Transparent corners and an opaque face where the 2x picture has them.
        EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(small.pixel(small.width() / 2, small.height() / 2)), 255);
    }
}

// An average colour with channels from 0 to 255. The distance is the straight line between two
// colours in RGB space: (10, 20, 30) and (13, 24, 30) are 5 apart.
struct Mean {
    double r = 0, g = 0, b = 0;
    double distance(const Mean& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// The area must be non-empty and lie inside the image, as the sums are divided by the pixel count.
// QRect's bottom() and right() name the last row and column inside the area, hence the inclusive
// loops. Alpha is not weighed.
Mean mean_colour(const QImage& image, const QRect& area) {
    Mean m;
    double n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            m.r += qRed(p);
            m.g += qGreen(p);
            m.b += qBlue(p);
            n += 1;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// A player must tell the five cell states apart at a glance: their faces differ clearly in colour, and
// the button states differ from each other.
TEST(AssetPictures, CellSkinsAndButtonStatesAreDistinct) {
    const char* cells[] = {"ui/scratch_cell_hidden.png", "ui/scratch_cell_peek.png",
                           "ui/scratch_cell_revealed.png", "ui/scratch_cell_select.png",
                           "ui/scratch_cell_magic.png"};
    std::vector<Mean> faces;
    for (const char* f : cells) {
        const QImage image = load_picture(f);
        ASSERT_FALSE(image.isNull()) << f;
        // The outer 20 pixels are left out, so the colour of the face decides and not the border
        // or the transparent corners. For a 276x208 cell this averages columns 20 to 255 and rows
        // 20 to 187.
        faces.push_back(mean_colour(image, QRect(20, 20, image.width() - 40, image.height() - 40)));
    }
    // Compares each unordered pair once, ten pairs for five faces, so a new cell state is checked
    // against the others as soon as it is added to the list.
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_GT(faces[i].distance(faces[j]), 40.0) << cells[i] << " vs " << cells[j];

    for (const char* skin : {"button_contract", "button_tab"}) {
        std::vector<Mean> states;
        // The order matters: the checks below address normal, hover and pressed as 0, 1 and 2.
        for (const char* state : {"normal", "hover", "pressed"}) {
            const std::string file = std::string("ui/") + skin + "_" + state + ".png";
            const QImage image = load_picture(file.c_str());
            ASSERT_FALSE(image.isNull()) << file;
            // The whole picture is averaged here, so a change in the border or shadow counts too.
            // The limit is 6 instead of the 40 used for cells, since the states of one button may
            // stay close in colour.
            states.push_back(mean_colour(image, QRect(0, 0, image.width(), image.height())));
        }
        EXPECT_GT(states[0].distance(states[1]), 6.0) << skin << " normal vs hover";
        EXPECT_GT(states[0].distance(states[2]), 6.0) << skin << " normal vs pressed";
        EXPECT_GT(states[1].distance(states[2]), 6.0) << skin << " hover vs pressed";
    }
}

// Chunk types of a PNG file, in order.
std::vector<std::string> png_chunks(const QString& path) {
    QFile file(path);
    std::vector<std::string> types;
    // An empty list stands for a file that could not be opened, and the caller asserts that the
    // list is not empty.
    if (!file.open(QIODevice::ReadOnly)) return types;
    const QByteArray bytes = file.readAll();
    // Chunks begin after the eight-byte PNG signature.
    int pos = 8;
    while (pos + 8 <= bytes.size()) {
        // The length is stored big-endian, so bytes 0, 0, 1, 2 mean 258. Each byte goes through
        // uint8_t first because char may be signed, and a value above 127 would otherwise fill the
        // upper bits with ones.
        const auto len = (static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos])) << 24) |
                         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + 1])) << 16) |
                         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + 2])) << 8) |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + 3]));
        types.emplace_back(bytes.constData() + pos + 4, 4);
        // The length counts the data alone; the 12 covers the length field, the type and the
        // checksum, four bytes each. IHDR with its 13 data bytes moves pos from 8 to 33.
        pos += 12 + static_cast<int>(len);
    }
    return types;
}

// Reproducible builds: no PNG may carry a time stamp or free text.
TEST(AssetPictures, PngsCarryNoTimeOrText) {
    std::vector<const char*> files = {"contact_sheet.png"};
    for (const PictureCase& c : kBackgrounds) files.push_back(c.file);
    for (const PictureCase& c : kSkins) files.push_back(c.file);
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const auto chunks = png_chunks(asset_path(f));
        ASSERT_FALSE(chunks.empty());
        // Finding IHDR first and IEND last also shows that the walk stayed in step with the chunk
        // borders, so the types tested below are real ones.
        EXPECT_EQ(chunks.front(), "IHDR");
        EXPECT_EQ(chunks.back(), "IEND");
        for (const std::string& t : chunks)
            EXPECT_TRUE(t != "tIME" && t != "tEXt" && t != "zTXt" && t != "iTXt") << t;
    }
}

TEST(AssetPictures, ContactSheetDecodes) {
    const QImage sheet(asset_path("contact_sheet.png"));
    ASSERT_FALSE(sheet.isNull());
    // Just a lower bound: the sheet may grow as pictures are added without this test needing a
    // change.
    EXPECT_GE(sheet.width(), 800);
    EXPECT_GE(sheet.height(), 800);
}

// ---- Sounds ----------------------------------------------------------------------------------------

struct SoundCase {
    const char* file;
    int channels;
    // Both limits are inclusive and leave room for retuning a sound without editing the table.
    double min_seconds;
    double max_seconds;
    // Chooses which end checks apply: a seam test for loops, silence at both ends for the rest.
    bool loop;
};

const SoundCase kSounds[] = {
    {"audio/menu_bgm_loop.wav", 2, 16.0, 30.0, true}, {"audio/bgm_loop.wav", 2, 16.0, 30.0, true},
    {"audio/music_cue_win.wav", 2, 1.0, 5.0, false},  {"audio/music_cue_tension.wav", 2, 1.0, 5.0, false},
    {"audio/scratch.wav", 1, 0.1, 0.6, false},        {"audio/popup.wav", 1, 0.1, 0.6, false},
    {"audio/stamp.wav", 1, 0.1, 0.8, false},          {"audio/buy.wav", 1, 0.2, 1.2, false},
    {"audio/shuffle.wav", 1, 0.2, 1.2, false},        {"audio/big_combo.wav", 1, 0.4, 2.0, false},
};

struct Decoded {
    bool ok = false;
    // Zeroed because libsndfile expects the format field to be 0 when a file is opened for
    // reading.
    SF_INFO info{};
    std::vector<short> samples;  // interleaved
    // Scales a sample to the range from -1 up to just under 1. Samples of one frame lie side by
    // side, so frame 3 of channel 1 in a stereo file is samples[7].
    double channel(size_t frame, int ch) const { return samples[frame * info.channels + ch] / 32768.0; }
    size_t frames() const { return static_cast<size_t>(info.frames); }
};

// The ok flag is set only after a complete read. If the file cannot be opened, the result has ok
// false and no samples.
Decoded decode(const char* file) {
    Decoded d;
    const std::string path = asset_path(file).toStdString();
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &d.info);
    if (!f) return d;
    d.samples.resize(static_cast<size_t>(d.info.frames * d.info.channels));
    // sf_readf_short counts frames, not single samples, so the buffer needs frames times channels
    // entries, and the result is compared with the frame count.
    const sf_count_t got = sf_readf_short(f, d.samples.data(), d.info.frames);
    sf_close(f);
    d.ok = got == d.info.frames;
    return d;
}

TEST(AssetSounds, EverySoundIsCleanSixteenBitPcm) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        const Decoded d = decode(c.file);
        ASSERT_TRUE(d.ok) << "missing or undecodable";
        EXPECT_EQ(d.info.samplerate, 44100);
        // Checked on the file's own header, because reading as short would convert other sample
        // formats silently.
        EXPECT_EQ(d.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(d.info.channels, c.channels);
        const double seconds = static_cast<double>(d.info.frames) / d.info.samplerate;
        EXPECT_GE(seconds, c.min_seconds);
        EXPECT_LE(seconds, c.max_seconds);

        for (int ch = 0; ch < d.info.channels; ++ch) {
            // Measured per channel, so that a silent or offset left channel cannot hide behind a
            // good right one.
            double peak = 0, sum = 0, sum_sq = 0;
            size_t at_full_scale = 0;
            for (size_t i = 0; i < d.frames(); ++i) {
                const short s = d.samples[i * d.info.channels + ch];
                // Both -32767 and -32768 count as full scale, since a generator may clip
                // symmetrically or use the whole negative range.
                if (s >= 32767 || s <= -32767) ++at_full_scale;
                const double v = s / 32768.0;
                peak = std::max(peak, std::abs(v));
                sum += v;
                sum_sq += v * v;
            }
            const double mean = sum / d.frames();
            const double rms = std::sqrt(sum_sq / d.frames());
            EXPECT_EQ(at_full_scale, 0u) << "clipped, channel " << ch;
            EXPECT_LT(peak, 0.9) << "channel " << ch;
            EXPECT_GT(peak, 0.2) << "too quiet, channel " << ch;
            EXPECT_GT(rms, 0.01) << "near silent, channel " << ch;
            // A mean away from zero is a constant offset, which clicks when playback starts or
            // stops. The limit of 0.002 is about 65 steps of a 16-bit sample.
            EXPECT_LT(std::abs(mean), 0.002) << "offset, channel " << ch;
        }
    }
}

// One-shots rise from silence and fade back to it; a loop's last sample must step into its first no
// harder than the music steps anywhere near the seam.
TEST(AssetSounds, OneShotsFadeAndLoopsJoinWithoutAClick) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        const Decoded d = decode(c.file);
        ASSERT_TRUE(d.ok);
        const size_t n = d.frames();
        for (int ch = 0; ch < d.info.channels; ++ch) {
            if (!c.loop) {
                EXPECT_LT(std::abs(d.channel(0, ch)), 0.002) << "channel " << ch;
                EXPECT_LT(std::abs(d.channel(n - 1, ch)), 0.002) << "channel " << ch;
                // The last 5 ms are already quiet: a fade, not a cut.
                double tail = 0;
                // 220 frames at 44100 per second are just under 5 ms. The index is unsigned, so
                // the sound must hold at least 220 frames; the shortest length in kSounds, 0.1 s,
                // is 4410.
                for (size_t i = n - 220; i < n; ++i) tail = std::max(tail, std::abs(d.channel(i, ch)));
                EXPECT_LT(tail, 0.05) << "channel " << ch;
                continue;
            }
            const size_t window = 512;
            double steps = 0;
            // Sums the steps inside the last 512 frames, and the loop below those inside the first
            // 512. The jump from the last frame to the first is in neither, so a click cannot
            // raise the limit it is measured against.
            for (size_t i = n - window; i + 1 < n; ++i)
                steps += std::abs(d.channel(i + 1, ch) - d.channel(i, ch));
            for (size_t i = 0; i + 1 < window; ++i)
                steps += std::abs(d.channel(i + 1, ch) - d.channel(i, ch));
            // Each window of 512 frames holds 511 steps, which makes 1022 for the two.
            const double typical = steps / (2 * window - 2);
            const double seam = std::abs(d.channel(0, ch) - d.channel(n - 1, ch));
            // The seam may be four times the usual step, plus two 16-bit steps so that very quiet
            // music does not fail on rounding. With a typical step of 0.001 the limit is about
            // 0.00406.
            EXPECT_LE(seam, 4.0 * typical + 2.0 / 32768.0) << "channel " << ch;
            // A loop that merely faded out and in would pass the step test; the music must carry on
            // across the seam.
            double sq = 0;
            // Covers 0.1 s on each side of the seam, 4410 frames from the start and 4410 from the
            // end, so the root mean square below divides by 8820.
            for (size_t i = 0; i < 4410; ++i)
                sq +=
                    d.channel(i, ch) * d.channel(i, ch) + d.channel(n - 1 - i, ch) * d.channel(n - 1 - i, ch);
            EXPECT_GT(std::sqrt(sq / 8820), 0.005) << "silent seam, channel " << ch;
        }
    }
}

// The share of samples at which the sign flips, a rough measure of brightness; zero counts as
// positive. It walks the raw samples, so the sound must be mono: in interleaved stereo neighbours
// belong to different channels. It also needs at least one frame.
double zero_crossing_rate(const Decoded& d) {
    size_t crossings = 0;
    for (size_t i = 1; i < d.frames(); ++i)
        if ((d.samples[i - 1] < 0) != (d.samples[i] < 0)) ++crossings;
    return static_cast<double>(crossings) / d.frames();
}

// The cues must sound like what they stand for: the stamp's thud is low, the scratch and the paper
// rustle are noisy and bright, and no two cues are the same sound.
TEST(AssetSounds, CuesHaveTheirOwnCharacter) {
    const Decoded stamp = decode("audio/stamp.wav");
    const Decoded scratch = decode("audio/scratch.wav");
    const Decoded shuffle = decode("audio/shuffle.wav");
    ASSERT_TRUE(stamp.ok && scratch.ok && shuffle.ok);
    // A pure tone crosses zero twice per cycle, so at 44100 samples per second 0.03 matches a tone
    // of about 660 Hz, and the 0.08 below one of about 1760 Hz.
    EXPECT_LT(zero_crossing_rate(stamp), 0.03);
    EXPECT_GT(zero_crossing_rate(scratch), 0.08);
    EXPECT_GT(zero_crossing_rate(shuffle), 0.08);

    const char* cues[] = {"audio/scratch.wav", "audio/popup.wav",   "audio/stamp.wav",
                          "audio/buy.wav",     "audio/shuffle.wav", "audio/big_combo.wav"};
    std::vector<Decoded> decoded;
    // The ok flag is not asked for here, yet two files that fail to open both give empty sample
    // lists, which compare equal and fail the check below.
    for (const char* f : cues) decoded.push_back(decode(f));
    for (size_t i = 0; i < decoded.size(); ++i)
        for (size_t j = i + 1; j < decoded.size(); ++j)
            EXPECT_NE(decoded[i].samples, decoded[j].samples) << cues[i] << " vs " << cues[j];
}

// ---- Reproducibility -------------------------------------------------------------------------------

QByteArray read_all(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty one look the same to the caller, so at least one side of a
    // comparison has to be checked for content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Running the generator again must write byte-for-byte what the build wrote.
TEST(AssetGenerator, RunningAgainWritesTheSameBytes) {
    // The directory and what the generator writes into it are removed when this object goes out of
    // scope, also when an ASSERT leaves the test early.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The offscreen platform lets Qt run without a display. The quotes keep paths with spaces in
    // one piece, and the syntax assumes a POSIX shell. The generator gets the target directory as
    // its argument.
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + CINDERMOTH_MAKE_ASSETS + "' '" +
                                scratch.path().toStdString() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<const char*> files = {"contact_sheet.png"};
    for (const PictureCase& c : kBackgrounds) files.push_back(c.file);
    for (const PictureCase& c : kSkins) files.push_back(c.file);
    for (const SoundCase& c : kSounds) files.push_back(c.file);
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const QByteArray built = read_all(asset_path(f));
        // The generator must lay out its output under the same relative names as the build tree,
        // for example "ui/" and "audio/" below the temporary directory.
        const QByteArray again = read_all(scratch.path() + QLatin1Char('/') + QString::fromUtf8(f));
        // Without this, a file absent from both places would compare as two empty arrays and pass.
        // One absent just from the new run fails the comparison below.
        ASSERT_FALSE(built.isEmpty());
        EXPECT_TRUE(built == again) << "differs from the build's copy";
    }
}

}  // namespace
