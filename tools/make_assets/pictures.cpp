#include "pictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QStringList>
#include <future>

#include "canvas.h"
#include "drawings.h"
#include "slice_margins.h"

namespace cindermoth::assets {

std::vector<Picture> draw_pictures() {
    struct Job {
        const char* file;
        const char* label;
        QImage (*draw)();
        bool alpha;
    };
    // Button states go through small adapters so that every job is a plain function.
    static const Job jobs[] = {
        {"ui/fate_menu_bg.png", "菜单背景 fate_menu_bg", draw_menu_background, false},
        {"ui/fate_table_bg.png", "牌桌背景 fate_table_bg", draw_table_background, false},
        {"ui/fate_menu_bg_wide.png", "菜单背景 宽 fate_menu_bg_wide", draw_menu_background_wide, false},
        {"ui/fate_table_bg_wide.png", "牌桌背景 宽 fate_table_bg_wide", draw_table_background_wide, false},
        {"ui/button_contract_normal.png", "契约按钮 normal",
         [] { return draw_contract_button(ButtonState::Normal); }, true},
        {"ui/button_contract_hover.png", "契约按钮 hover",
         [] { return draw_contract_button(ButtonState::Hover); }, true},
        {"ui/button_contract_pressed.png", "契约按钮 pressed",
         [] { return draw_contract_button(ButtonState::Pressed); }, true},
        {"ui/button_tab_normal.png", "页签按钮 normal", [] { return draw_tab_button(ButtonState::Normal); },
         true},
        {"ui/button_tab_hover.png", "页签按钮 hover", [] { return draw_tab_button(ButtonState::Hover); },
         true},
        {"ui/button_tab_pressed.png", "页签按钮 pressed",
         [] { return draw_tab_button(ButtonState::Pressed); }, true},
        {"ui/scratch_ticket_panel.png", "命契面板 ticket_panel", draw_ticket_panel, true},
        {"ui/scratch_cell_hidden.png", "暗格 hidden", draw_cell_hidden, true},
        {"ui/scratch_cell_peek.png", "窥见 peek", draw_cell_peek, true},
        {"ui/scratch_cell_revealed.png", "揭开 revealed", draw_cell_revealed, true},
        {"ui/scratch_cell_select.png", "可选 select", draw_cell_select, true},
        {"ui/scratch_cell_magic.png", "秘术 magic", draw_cell_magic, true},
    };
    // Drawing into a QImage needs no GUI thread, and each picture has its own seeds, so they are drawn
    // side by side; the list keeps its fixed order.
    std::vector<std::future<QImage>> drawn;
    for (const Job& job : jobs) drawn.push_back(std::async(std::launch::async, job.draw));
    std::vector<Picture> out;
    for (size_t i = 0; i < drawn.size(); ++i)
        out.push_back({QString::fromUtf8(jobs[i].file), QString::fromUtf8(jobs[i].label), drawn[i].get(),
                       jobs[i].alpha});
    return out;
}

namespace {

// Nine-slice drawing as the game does it: corners unscaled (at half size, one unit per two pixels), edges
// stretched along their length, centre stretched both ways.
void draw_nine_slice(QPainter& p, const QImage& skin, const QRectF& target, int margin_px) {
    const double src_m = margin_px;
    const double dst_m = margin_px / static_cast<double>(skins::kPixelsPerUnit);
    const double sw = skin.width(), sh = skin.height();
    const double xs[4] = {0, src_m, sw - src_m, sw};
    const double ys[4] = {0, src_m, sh - src_m, sh};
    const double xd[4] = {target.left(), target.left() + dst_m, target.right() - dst_m, target.right()};
    const double yd[4] = {target.top(), target.top() + dst_m, target.bottom() - dst_m, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF src(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const QRectF dst(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
            if (dst.width() > 0 && dst.height() > 0) p.drawImage(dst, skin, src);
        }
    }
}

QFont label_font(int pixel_size) {
    // The one font the build may rely on: the CJK face that the setup script installs.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixel_size);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const Picture* find(const std::vector<Picture>& pictures, const char* file) {
    for (const Picture& pic : pictures)
        if (pic.file == QString::fromUtf8(file)) return &pic;
    return nullptr;
}

}  // namespace

QImage draw_contact_sheet(const std::vector<Picture>& pictures) {
    const int sheet_w = 1500;
    const int sheet_h = 1160;
    QImage sheet = new_canvas(sheet_w, sheet_h);
    sheet.fill(QColor(0x6c, 0x6c, 0x6c));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(label_font(15));

    auto label = [&](const QString& text, QPointF at) {
        p.setPen(QColor(0xf2, 0xf2, 0xf2));
        p.drawText(at, text);
    };
    // Place a picture at a scale, with its label under it; returns the bottom of the label.
    auto place = [&](const Picture& pic, QPointF at, double scale) {
        const QRectF r(at, QSizeF(pic.image.width() * scale, pic.image.height() * scale));
        p.drawImage(r, pic.image);
        label(pic.label, QPointF(r.left(), r.bottom() + 20));
        return r;
    };

    // Row 1: both backgrounds (quarter size) and the ticket panel (quarter size).
    double x = 24;
    for (const char* f : {"ui/fate_menu_bg.png", "ui/fate_table_bg.png", "ui/scratch_ticket_panel.png"}) {
        const Picture* pic = find(pictures, f);
        if (!pic) continue;
        const QRectF r = place(*pic, QPointF(x, 24), 0.25);
        x = r.right() + 30;
    }
    // The ticket panel stretched by nine-slice to a board of the digit table, with cells laid on it.
    const Picture* panel = find(pictures, "ui/scratch_ticket_panel.png");
    const QRectF board(x, 24, 240, 300);
    if (panel) draw_nine_slice(p, panel->image, board, skins::kTicketPanel.margin_pixels());
    {
        const char* cell_files[] = {"ui/scratch_cell_hidden.png", "ui/scratch_cell_revealed.png",
                                    "ui/scratch_cell_peek.png",   "ui/scratch_cell_select.png",
                                    "ui/scratch_cell_magic.png",  "ui/scratch_cell_hidden.png"};
        for (int i = 0; i < 6; ++i) {
            const Picture* cell = find(pictures, cell_files[i]);
            if (!cell) continue;
            const QRectF c(board.left() + 26 + (i % 2) * 98, board.top() + 30 + (i / 2) * 82, 90, 72);
            draw_nine_slice(p, cell->image, c, skins::kCell.margin_pixels());
        }
    }
    label(QStringLiteral("九宫拉伸 nine-slice board"), QPointF(board.left(), board.bottom() + 20));

    // Row 2: the button skins at interface size (half the picture) and stretched as the game uses them.
    double y = 24 + 480 + 56;
    x = 24;
    for (const char* f : {"ui/button_contract_normal.png", "ui/button_contract_hover.png",
                          "ui/button_contract_pressed.png"}) {
        const Picture* pic = find(pictures, f);
        if (!pic) continue;
        const QRectF r = place(*pic, QPointF(x, y), 0.5);
        x = r.right() + 24;
    }
    for (const char* f :
         {"ui/button_tab_normal.png", "ui/button_tab_hover.png", "ui/button_tab_pressed.png"}) {
        const Picture* pic = find(pictures, f);
        if (!pic) continue;
        const QRectF r = place(*pic, QPointF(x, y), 0.5);
        x = r.right() + 110;  // room for the label, which is wider than the button
    }
    y += 64 + 44;
    x = 24;
    for (const char* f : {"ui/button_contract_normal.png", "ui/button_contract_hover.png",
                          "ui/button_contract_pressed.png"}) {
        const Picture* pic = find(pictures, f);
        if (!pic) continue;
        const QRectF r(x, y, 440, 58);  // a menu entry
        draw_nine_slice(p, pic->image, r, skins::kContractButton.margin_pixels());
        x = r.right() + 20;
    }
    label(QStringLiteral("契约按钮 440×58 拉伸"), QPointF(24, y + 58 + 20));
    y += 58 + 44;
    x = 24;
    for (const char* f :
         {"ui/button_tab_normal.png", "ui/button_tab_hover.png", "ui/button_tab_pressed.png"}) {
        const Picture* pic = find(pictures, f);
        if (!pic) continue;
        const QRectF r(x, y, 300, 44);  // the reroll button
        draw_nine_slice(p, pic->image, r, skins::kTabButton.margin_pixels());
        const QRectF small(x + 310, y + 6, 96, 42);  // the skip button
        draw_nine_slice(p, pic->image, small, skins::kTabButton.margin_pixels());
        x = small.right() + 40;
    }
    label(QStringLiteral("页签按钮 300×44 / 96×42 拉伸"), QPointF(24, y + 50 + 20));

    // Row 3: the five cells at interface size and at the card and tile sizes.
    y += 50 + 56;
    x = 24;
    for (const char* f :
         {"ui/scratch_cell_hidden.png", "ui/scratch_cell_peek.png", "ui/scratch_cell_revealed.png",
          "ui/scratch_cell_select.png", "ui/scratch_cell_magic.png"}) {
        const Picture* pic = find(pictures, f);
        if (!pic) continue;
        const QRectF r = place(*pic, QPointF(x, y), 0.5);
        draw_nine_slice(p, pic->image, QRectF(x, r.bottom() + 40, 108, 82), skins::kCell.margin_pixels());
        draw_nine_slice(p, pic->image, QRectF(x + 116, r.bottom() + 40, 82, 64),
                        skins::kCell.margin_pixels());
        x = r.right() + 148;
    }
    label(QStringLiteral("格子 138×104 · 牌 108×82 · 麻将 82×64"), QPointF(24, sheet_h - 24));
    p.end();
    return sheet;
}

}  // namespace cindermoth::assets
