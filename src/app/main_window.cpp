#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <random>

#include "app/audio_player.h"
#include "app/effects.h"
#include "app/haptics.h"
#include "app/mobile_scroll.h"
#include "app/page_view.h"
#include "app/skins.h"
#include "app/widgets.h"
#include "core/ui/colors.h"

namespace cindermoth::app {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

constexpr int kMenuTextInset = 16;

// A full-screen layer that fills itself with a shade and swallows the pointer
// input that lands on it, so nothing beneath an open popup can be pressed.
class Overlay : public QWidget {
public:
    Overlay(double shade_alpha, QWidget* parent) : QWidget(parent), shade_(0, 0, 0, qRound(255 * shade_alpha)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), shade_);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }

private:
    QColor shade_;
};

// A label that remembers its height at the widths its layouts asked about,
// for its current text and font: one layout pass asks a wrapped label the
// same question many times over, and each answer lays its whole text out
// anew. A press that changes a line of text then costs one layout of it.
class WrapLabel : public QLabel {
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override {
        if (text() != measured_text_ || font() != measured_font_) {
            heights_.clear();
            measured_text_ = text();
            measured_font_ = font();
        }
        for (const auto& [w, h] : heights_) {
            if (w == width) return h;
        }
        const int h = QLabel::heightForWidth(width);
        if (heights_.size() >= 4) heights_.erase(heights_.begin());
        heights_.emplace_back(width, h);
        return h;
    }

protected:
    // Margins, alignment or style may change the answers; the text and font are checked above.
    void changeEvent(QEvent* e) override {
        heights_.clear();
        QLabel::changeEvent(e);
    }

private:
    mutable QString measured_text_;
    mutable QFont measured_font_;
    mutable std::vector<std::pair<int, int>> heights_;
};

// A label that reports a left-button release: the story text turns pages, the
// result line opens the payout breakdown.
class ClickLabel : public WrapLabel {
public:
    using WrapLabel::WrapLabel;
    std::function<void()> on_click;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && on_click) on_click();
        e->accept();
    }
};

// The result line opens the payout breakdown on a left press, whether it
// lands on the text or on the panel's margin: the label hands its presses on
// to the panel, which reports them.
class ClickPanel : public StyledPanel {
public:
    using StyledPanel::StyledPanel;
    std::function<void()> on_click;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && on_click) on_click();
        e->accept();
    }
};

// The menu's faint shade over the painting, its edges melted into the
// picture: the shade ends inside the column, and a hard edge there would
// cut a seam through the moon and the sky beside it.
class SoftShadePanel : public StyledPanel {
public:
    using StyledPanel::StyledPanel;

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor colour = to_qcolor(box().flat.bg);
        if (shade_.size() != size() || colour != shade_colour_) {
            shade_colour_ = colour;
            shade_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            shade_.fill(Qt::transparent);
            QPainter sp(&shade_);
            const double band = std::min({36.0, width() / 4.0, height() / 4.0});
            // Full inside, nothing at the ends, a straight ramp between.
            const auto ramp = [band](QPointF from, QPointF to, double length, const QColor& c) {
                QLinearGradient g(from, to);
                const double f = length > 0 ? band / length : 0;
                g.setColorAt(0, Qt::transparent);
                g.setColorAt(f, c);
                g.setColorAt(1 - f, c);
                g.setColorAt(1, Qt::transparent);
                return g;
            };
            sp.fillRect(shade_.rect(), ramp(QPointF(0, 0), QPointF(width(), 0), width(), colour));
            // The same ramp down the panel, as a mask over the first.
            sp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            sp.fillRect(shade_.rect(), ramp(QPointF(0, 0), QPointF(0, height()), height(), Qt::black));
        }
        QPainter p(this);
        p.drawImage(QPointF(0, 0), shade_);
    }

private:
    QImage shade_;  // at its size: the menu repaints over it on every hover
    QColor shade_colour_;
};

class PassLabel : public WrapLabel {
public:
    using WrapLabel::WrapLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
};

// The root fills the window; every child layer fills the root but the page,
// which keeps the column's width in the middle of a wider screen.
class ScreenRoot : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* column = nullptr;
    std::function<void()> resized;  // after the layers have their new size

protected:
    void resizeEvent(QResizeEvent* e) override {
        const QRect whole(QPoint(0, 0), e->size());
        for (QObject* child : children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w == nullptr) continue;
            if (w == column) {
                w->setGeometry(column_rect(e->size()));
            } else {
                w->setGeometry(whole);
            }
        }
        QWidget::resizeEvent(e);
        if (resized) resized();
    }
};

// A label's own font size, kept apart from the size the page's text floor
// raised it to.
constexpr const char* kDesignSize = "cindermoth_design_px";

// Holds every text of a part of the page at `floor` units at least.
void hold_text_floor(QWidget* part, int floor) {
    const auto hold = [floor](QWidget* w) {
        if (auto* b = qobject_cast<SkinButton*>(w)) {
            b->set_text_floor(floor);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            QVariant design = l->property(kDesignSize);
            if (!design.isValid()) {
                design = l->font().pixelSize();
                l->setProperty(kDesignSize, design);
            }
            const int size = std::max(design.toInt(), floor);
            if (l->font().pixelSize() != size) {
                QFont f = l->font();
                f.setPixelSize(size);
                l->setFont(f);
            }
        }
    };
    hold(part);
    for (QWidget* w : part->findChildren<QWidget*>()) hold(w);
}

QLabel* make_label(const QString& text, int size, const QColor& color, Qt::Alignment align, bool wrap,
                   QWidget* parent = nullptr) {
    auto* label = new WrapLabel(text, parent);
    style_label(label, size, color, align, wrap);
    return label;
}

// The title with its hard shadow, painted with the text itself, so it stays
// sharp at any scale of the page (a graphics effect would be drawn at one).
class ShadowLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        const QRect r = contentsRect();
        p.setPen(QColor(0, 0, 0, qRound(255 * 0.55)));
        p.drawText(r.translated(2, 2), static_cast<int>(alignment()), text());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, static_cast<int>(alignment()), text());
    }
};

void set_visible(QWidget* w, bool visible) {
    if (w->isVisibleTo(w->parentWidget()) != visible) w->setVisible(visible);
}

colors::StyleBox panel(std::string_view bg, std::string_view border, double alpha) {
    return colors::flat_box(colors::panel_style(bg, border, 8, 1, alpha));
}

}  // namespace

void apply_game_font() {
    QFont font = QApplication::font();
    const QStringList wanted = {"Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
                                "Noto Serif CJK SC", "Droid Sans Fallback"};
    QStringList present;
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& name : wanted) {
        if (families.contains(name)) present << name;
    }
    // Any font that writes Han will do when none of the preferred ones is installed.
    if (present.isEmpty() && !families.isEmpty()) present << families.first();
    if (!present.isEmpty()) font.setFamilies(present);
    font.setPixelSize(14);
    QApplication::setFont(font);
}

MainWindow::MainWindow(const std::filesystem::path& data_dir, QWidget* parent)
    : QMainWindow(parent), game_(std::make_unique<ScratchGame>(data_dir)) {
    setWindowTitle(qs(game_->ui.app_title_label.text));
    SkinCache::instance().set_asset_dir(QStringLiteral(CINDERMOTH_ASSET_DIR));
    apply_game_font();

    // Start-up: seed the run's generator, read the progress file (text colours
    // follow its high-contrast setting when each control is styled), build,
    // then open the main menu.
    game_->rng.set_seed((static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    game_->_load_progress();
    mobile_scroll_ = new MobileScroll(this);
    _build_ui();
    // Sound and vibration: the player loads every sound it can, and the core
    // learns which ones exist before anything asks for one.
    audio_ = std::make_unique<AudioPlayer>(QDir::cleanPath(QStringLiteral(CINDERMOTH_ASSET_DIR "/..")));
    haptics_ = std::make_unique<Haptics>();
    game_->_setup_audio(audio_->loaded());
    // The backgrounds' tints and the title's colour for the setting just read,
    // then the menu's music.
    game_->_apply_visual_settings();
    game_->_start_menu_music();
    qApp->installEventFilter(mobile_scroll_);
    game_->_show_menu();
    sync();
    game_->run_deferred();
    sync();
    setMinimumSize(minimum_page_area());
    resize(kColumnWidth, kColumnHeight);
}

void MainWindow::use_window_settings(std::unique_ptr<QSettings> settings) { window_settings_ = std::move(settings); }

void MainWindow::show_as_last_left() {
    bool full = false;
    bool placed = false;
    if (window_settings_) {
        full = window_settings_->value("window/full_screen", false).toBool();
        const QByteArray geometry = window_settings_->value("window/geometry").toByteArray();
        placed = !geometry.isEmpty() && restoreGeometry(geometry);
    }
    if (!placed) {
        // The frame is not known before the first show: room for a title bar.
        QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (s != nullptr) setGeometry(first_window_rect(s->availableGeometry(), QMargins(4, 36, 4, 4)));
    }
    if (full) {
        showFullScreen();
    } else {
        showNormal();
    }
}

void MainWindow::set_full_screen(bool on) {
    if (on == isFullScreen()) return;
    if (on) {
        showFullScreen();
    } else {
        showNormal();
    }
    save_window_state();
}

void MainWindow::save_window_state() {
    if (!window_settings_ || !isVisible()) return;
    window_settings_->setValue("window/geometry", saveGeometry());
    window_settings_->setValue("window/full_screen", isFullScreen());
    window_settings_->sync();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // F11, the switch or the window manager: the settings menu shows the state
    // the window is in.
    const bool full = isFullScreen();
    if (game_->window_full_screen != full) {
        game_->window_full_screen = full;
        const auto& entries = game_->ui.menu_options.entries;
        const bool settings_shown = game_->ui.menu_panel.visible &&
                                    std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
                                        return e.action.op == "_toggle_full_screen_setting";
                                    });
        if (settings_shown) {
            game_->_show_settings_menu();
            sync();
        }
    }
    save_window_state();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    save_window_state();
    QMainWindow::closeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11 && !event->isAutoRepeat()) {
        set_full_screen(!isFullScreen());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close_topmost_popup();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The popup in front is the last shown overlay in the screen's stacking
// order; its close button is the header entry "关闭". The tour and the story
// pages have none, so Esc leaves them alone, and it never leaves a run.
void MainWindow::close_topmost_popup() {
    if (popup_held_) return;  // nothing takes a press while the payout rises
    const ScreenState& ui = game_->ui;
    struct Layer {
        QWidget* overlay;
        const Popup* popup;
    };
    const Layer layers[] = {{rule_.overlay, &ui.rule_popup},     {deck_.overlay, &ui.deck_popup},
                            {status_.overlay, &ui.status_popup}, {talent_.overlay, &ui.talent_popup},
                            {story_.overlay, &ui.story_popup},   {onboarding_overlay_, nullptr}};
    const QObjectList& order = screen_->children();
    const Layer* top = nullptr;
    qsizetype top_z = -1;
    for (const Layer& layer : layers) {
        if (layer.overlay == nullptr || !layer.overlay->isVisible()) continue;
        const qsizetype z = order.indexOf(layer.overlay);
        if (z > top_z) {
            top_z = z;
            top = &layer;
        }
    }
    if (top == nullptr || top->popup == nullptr) return;
    for (const Entry& e : top->popup->actions.entries) {
        if (e.row == "popup_header" && e.text == "关闭" && e.enabled && !e.action.empty()) {
            dispatch(e.action);
            return;
        }
    }
}

void MainWindow::begin_popup_hold() {
    holding_ = true;
    popup_hold_timer_.start(popup_hold_ms_);
}

void MainWindow::end_popup_hold() {
    holding_ = false;
    const bool was_held = popup_held_;
    popup_held_ = false;
    set_visible(press_guard_, false);
    if (was_held) {
        // The float has risen; its last faint frames would show through the
        // popup's shade, so it ends here.
        effects_layer_->clear_texts();
        sync();
    }
}

MainWindow::~MainWindow() {
    // The game finishes its last save as it goes; no notice may reach a window
    // that is no longer there.
    game_->_silence_save_notices();
    if (qApp != nullptr) qApp->removeEventFilter(mobile_scroll_);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (window_settings_) state_save_timer_.start();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Kept shortly after the player stops dragging, so a crash keeps it too.
    if (window_settings_) state_save_timer_.start();
    // The tour's ring and card follow their target to its new place.
    if (onboarding_overlay_ != nullptr && onboarding_overlay_->isVisible()) {
        QMetaObject::invokeMethod(this, &MainWindow::place_onboarding_focus, Qt::QueuedConnection);
    }
}

// ---- Construction ------------------------------------------------------------------

void MainWindow::_build_ui() {
    const bool hc = game_->settings_high_contrast;
    auto* root = new ScreenRoot;
    screen_ = root;
    root->resized = [this] { apply_text_floor(); };
    page_view_ = new PageView(this);
    setCentralWidget(page_view_);

    backdrop_ = new FateBackdrop(screen_);
    menu_bg_ = new PictureLayer(colors::FATE_MENU_BG, screen_);
    ui_bg_ = new PictureLayer(colors::FATE_TABLE_BG, screen_);
    ui_bg_->hide();

    page_box_ = new QWidget(screen_);
    root->column = page_box_;
    auto* box_layout = new QVBoxLayout(page_box_);
    box_layout->setContentsMargins(10, 64, 10, 8);
    // Above the scrolled page, so it stays in view wherever the page stands.
    save_notice_label_ =
        make_label("", 13, to_qcolor(colors::ui_text_color("#e8b25c", hc)), Qt::AlignCenter, true);
    save_notice_label_->hide();
    box_layout->addWidget(save_notice_label_);
    page_scroll_ = new QScrollArea(page_box_);
    page_scroll_->setFrameShape(QFrame::NoFrame);
    page_scroll_->setWidgetResizable(true);
    page_scroll_->viewport()->setAutoFillBackground(false);
    page_scroll_->setAutoFillBackground(false);
    box_layout->addWidget(page_scroll_);
    mobile_scroll_->_setup_mobile_scroll(page_scroll_);
    page_scroll_cue_ = new ScrollCue(page_scroll_);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    title_label_ = new ShadowLabel(qs(game_->ui.app_title_label.text));
    style_label(title_label_, 30, to_qcolor(colors::ui_text_color("#f6d06d", hc)), Qt::AlignCenter, false);
    column->addWidget(title_label_);
    subtitle_label_ = make_label("", 13, to_qcolor(colors::ui_text_color("#b9a98f", hc)), Qt::AlignCenter, false);
    subtitle_label_->hide();
    column->addWidget(subtitle_label_);

    _build_menu(column);
    _build_game(column);
    column->addStretch(1);
    page_scroll_->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget turned it on; the backdrop must show through

    // Overlays in their stacking order, then the effects layer over all.
    // name, shade, panel, background, border, header row, hint colour, list height, row spacing, story
    rule_ = build_popup({"rule", 0.68, {500, 660}, "#1b1319", "#d0aa5a", true, "#cdd4b7", 560, 10, false});
    deck_ = build_popup({"deck", 0.68, {500, 660}, "#171a13", "#91b06f", true, "#cdd4b7", 540, 10, false});
    status_ = build_popup({"status", 0.68, {500, 660}, "#17131d", "#9e80c0", true, "#cdd4b7", 540, 8, false});
    talent_ = build_popup({"talent", 0.72, {500, 600}, "#1b1319", "#d4a85a", false, "#c5b8a0", 450, 8, false});
    story_ = build_popup({"story", 0.74, {500, 620}, "#1b1319", "#b98755", false, "#b9a98f", 0, 8, true});
    mobile_scroll_->_setup_mobile_scroll(rule_.list_scroll);
    mobile_scroll_->_setup_mobile_scroll(deck_.list_scroll);
    mobile_scroll_->_setup_mobile_scroll(status_.list_scroll);
    mobile_scroll_->_setup_mobile_scroll(talent_.list_scroll);

    // The onboarding tour: a light shade, a focus ring and a card with two buttons.
    onboarding_overlay_ = new Overlay(0.56, screen_);
    onboarding_focus_ = new BrushCircle(onboarding_overlay_);
    onboarding_focus_->hide();
    auto* card = new StyledPanel(colors::flat_box(colors::style("#1d1318", "#f0c866", 8, 2)), onboarding_overlay_);
    card->setMinimumSize(360, 178);
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(card->content_margins(14, 14, 12, 12));
    onboarding_title_ = make_label("", 20, to_qcolor(colors::ui_text_color("#f6d06d", hc)), Qt::AlignCenter, true);
    onboarding_body_ = make_label("", 14, to_qcolor(colors::ui_text_color("#eadcc2", hc)), Qt::AlignLeft, true);
    card_layout->addWidget(onboarding_title_);
    card_layout->addWidget(onboarding_body_, 1);
    auto* row = new QHBoxLayout;
    auto* skip = new SkinButton;
    skip->setText("跳过");
    skip->setFixedSize(96, 42);
    skip->set_look(colors::utility_button_style("#edf3e6", 14, hc));
    connect(skip, &QAbstractButton::clicked, this, [this] { dispatch(Action::of("_skip_onboarding_tutorial")); });
    onboarding_next_ = new SkinButton;
    onboarding_next_->setMinimumHeight(42);
    onboarding_next_->set_look(colors::menu_action_style("#fff3ce", 15, hc));
    connect(onboarding_next_, &QAbstractButton::clicked, this,
            [this] { dispatch(Action::of("_advance_onboarding_tutorial")); });
    row->addWidget(skip);
    row->addWidget(onboarding_next_, 1);
    card_layout->setSpacing(8);
    row->setSpacing(8);
    card_layout->addLayout(row);
    // Placed by hand beside its target, not by a layout of the overlay.
    onboarding_card_ = card;
    onboarding_overlay_->hide();

    // Takes every press while a popup waits for the payout float.
    press_guard_ = new Overlay(0.0, screen_);
    press_guard_->hide();
    popup_hold_timer_.setSingleShot(true);
    state_save_timer_.setSingleShot(true);
    state_save_timer_.setInterval(400);
    connect(&state_save_timer_, &QTimer::timeout, this, &MainWindow::save_window_state);
    connect(&popup_hold_timer_, &QTimer::timeout, this, &MainWindow::end_popup_hold);

    _build_effects_layer(screen_);
    page_view_->set_root(screen_);
}

void MainWindow::_build_menu(QVBoxLayout* root) {
    menu_panel_ = new SoftShadePanel(colors::flat_box(colors::menu_shell_style()));
    auto* centring = new QHBoxLayout(menu_panel_);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* margin_box = new QWidget;
    // As wide as the menu picture's clear middle, whatever its captions: the
    // paper charms hang at both of its edges.
    margin_box->setFixedWidth(440);
    auto* box = new QVBoxLayout(margin_box);
    box->setContentsMargins(10, 34, 10, 22);
    menu_options_ = new QWidget;
    menu_layout_ = new QVBoxLayout(menu_options_);
    menu_layout_->setContentsMargins(0, 0, 0, 0);
    menu_layout_->setSpacing(12);
    box->addWidget(menu_options_);
    centring->addStretch(1);
    centring->addWidget(margin_box);
    centring->addStretch(1);
    root->addWidget(menu_panel_);
}

void MainWindow::_build_game(QVBoxLayout* root) {
    const bool hc = game_->settings_high_contrast;
    game_root_ = new QWidget;
    auto* col = new QVBoxLayout(game_root_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    // HUD.
    stats_panel_ = new StyledPanel(panel("#1a1210", "#9b764c", 0.62));
    auto* grid = new QGridLayout(stats_panel_);
    grid->setContentsMargins(stats_panel_->content_margins(8, 8, 5, 5));
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    auto stat_label = [&] {
        QLabel* l = make_label("", 14, to_qcolor(colors::ui_text_color("#f4ecd8", hc)), Qt::AlignLeft | Qt::AlignVCenter,
                               true);
        l->setMinimumHeight(22);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return l;
    };
    round_label_ = stat_label();
    gold_label_ = stat_label();
    debt_label_ = stat_label();
    loan_label_ = stat_label();
    favored_suit_label_ = stat_label();
    set_text_color(favored_suit_label_, QColor("#f6d06d"));
    loan_label_->hide();
    favored_suit_label_->hide();
    hud_grid_ = grid;
    for (QLabel* l : {round_label_, gold_label_, debt_label_, loan_label_, favored_suit_label_}) grid->addWidget(l);
    relayout_hud();
    col->addWidget(stats_panel_);

    // The board.
    board_panel_ = new StyledPanel(colors::picture_box(colors::ticket_panel_style()));
    auto* board = new QVBoxLayout(board_panel_);
    board->setContentsMargins(board_panel_->content_margins(8, 8, 14, 14));
    board->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(make_label("命契", 15, QColor("#f6d06d"), Qt::AlignLeft | Qt::AlignVCenter, false), 1);
    auto* header_row = new QHBoxLayout;
    header_row->setSpacing(4);
    struct HeaderRow {
        const char* caption;
        const char* font;
        const char* op;
    };
    static const HeaderRow rows[] = {{"规则", "#fff0cf", "_open_rules_popup"},
                                     {"命匣", "#f4ffe7", "_open_deck_popup"},
                                     {"天赋", "#f8edff", "_open_current_talents_popup"},
                                     {"背包", "#fff2dc", "_open_bag_popup"}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto* b = new SkinButton;
        b->setText(rows[i].caption);
        b->setFixedSize(68, 32);
        b->set_look(colors::utility_button_style(rows[i].font, 13, hc));
        const std::string op = rows[i].op;
        connect(b, &QAbstractButton::clicked, this, [this, op] { dispatch(Action::of(op)); });
        header_row->addWidget(b);
        header_buttons_[i] = b;
    }
    header_buttons_[1]->hide();
    header->addLayout(header_row);
    board->addLayout(header);

    auto* centring = new QHBoxLayout;
    cell_grid_ = new QWidget;
    grid_layout_ = new QGridLayout(cell_grid_);
    grid_layout_->setContentsMargins(0, 0, 0, 0);
    grid_layout_->setHorizontalSpacing(8);
    grid_layout_->setVerticalSpacing(8);
    centring->addStretch(1);
    centring->addWidget(cell_grid_);
    centring->addStretch(1);
    board->addLayout(centring);
    const colors::ButtonLook hidden_look = colors::texture_cell_style(colors::SCRATCH_CELL_HIDDEN, "#f8fbef", 23,
                                                                      colors::Rgba{1, 1, 1, 1}, hc);
    for (int i = 0; i < ScratchGame::MAX_CELL_COUNT; ++i) {
        auto* slot = new TicketCellSlot(cell_grid_);
        auto* button = new TicketCellButton(slot);
        button->set_look(hidden_look);
        button->setGeometry(0, 0, 124, 88);
        auto* ring = new BrushCircle(button);
        ring->setGeometry(0, 0, 124, 88);
        ring->hide();
        connect(button, &QAbstractButton::clicked, this,
                [this, i] { dispatch(Action::with_index("_on_cell_pressed", i)); });
        grid_layout_->addWidget(slot, i / 3, i % 3);
        cell_slots_.push_back(slot);
        cells_.push_back(button);
        cell_rings_.push_back(ring);
    }
    // A size no cell has, so the first sync draws every cell.
    CellView never_drawn;
    never_drawn.width = -1;
    drawn_cells_.assign(cells_.size(), never_drawn);
    col->addWidget(board_panel_);

    // The result line.
    auto* result = new ClickPanel(panel("#201412", "#a87643", 0.76));
    result_panel_ = result;
    auto* result_layout = new QVBoxLayout(result_panel_);
    result_layout->setContentsMargins(result_panel_->content_margins(8, 8, 4, 4));
    auto* label = new PassLabel;
    QFont f = label->font();
    f.setPixelSize(13);
    label->setFont(f);
    set_text_color(label, QColor("#ffe3a6"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    result_label_ = label;
    result_layout->addWidget(result_label_);
    result->on_click = [this] {
        game_->_on_result_label_gui_input(ScratchGame::ResultPanelInput::LeftPress);
        sync();
        game_->run_deferred();
        sync();
    };
    result_panel_->setCursor(Qt::PointingHandCursor);
    result_label_->setCursor(Qt::PointingHandCursor);
    result_panel_->hide();
    col->addWidget(result_panel_);

    // The round's two buttons share the row.
    action_row_ = new QWidget;
    auto* actions = new QHBoxLayout(action_row_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    reroll_button_ = new SkinButton;
    reroll_button_->setMinimumHeight(44);
    reroll_button_->set_look(colors::utility_button_style("#eaf8ff", 15, hc));
    reroll_button_->hide();
    connect(reroll_button_, &QAbstractButton::clicked, this, [this] { dispatch(Action::of("_on_reroll_pressed")); });
    collect_button_ = new SkinButton;
    collect_button_->setMinimumHeight(44);
    collect_button_->set_look(colors::menu_action_style("#fff1c8", 16, hc));
    connect(collect_button_, &QAbstractButton::clicked, this, [this] { dispatch(Action::of("_on_collect_pressed")); });
    for (auto* b : {reroll_button_, collect_button_}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        actions->addWidget(b, 1);
    }
    col->addWidget(action_row_);

    special_panel_ = new StyledPanel(panel("#131a1d", "#668796", 0.7));
    auto* special = new QVBoxLayout(special_panel_);
    special->setContentsMargins(special_panel_->content_margins(6, 6, 6, 6));
    special_options_ = new QWidget;
    special_layout_ = new QGridLayout(special_options_);
    special_layout_->setContentsMargins(0, 0, 0, 0);
    special_layout_->setSpacing(8);
    special->addWidget(special_options_, 0, Qt::AlignHCenter);
    special_panel_->hide();
    col->addWidget(special_panel_);

    shop_panel_ = new StyledPanel(panel("#171111", "#735332", 0.74));
    shop_panel_->setMinimumHeight(330);
    auto* shop = new QVBoxLayout(shop_panel_);
    shop->setContentsMargins(shop_panel_->content_margins(8, 8, 8, 8));
    shop_options_ = new QWidget;
    shop_layout_ = new QVBoxLayout(shop_options_);
    shop_layout_->setContentsMargins(0, 0, 0, 0);
    shop_layout_->setSpacing(8);
    shop->addWidget(shop_options_);
    shop->addStretch(1);
    col->addWidget(shop_panel_);

    log_label_ = make_label("", 12, QColor("#b9a98f"), Qt::AlignCenter, true);
    col->addWidget(log_label_);

    new_game_button_ = new SkinButton;
    new_game_button_->setText("回到门口");
    new_game_button_->setMinimumHeight(42);
    new_game_button_->set_look(colors::utility_button_style("#f8edff", 15, hc));
    connect(new_game_button_, &QAbstractButton::clicked, this, [this] { dispatch(Action::of("_show_menu")); });
    col->addWidget(new_game_button_);

    root->addWidget(game_root_);
}

void MainWindow::_build_effects_layer(QWidget* screen) { effects_layer_ = new EffectsLayer(screen); }

PopupView MainWindow::build_popup(const PopupFrame& frame) {
    const bool hc = game_->settings_high_contrast;
    PopupView v;
    v.overlay = new Overlay(frame.shade_alpha, screen_);
    v.overlay->setObjectName(QString(frame.name) + "_popup_overlay");
    v.panel = new StyledPanel(colors::flat_box(colors::style(frame.bg, frame.border, 8, 2)), v.overlay);
    v.panel->setMinimumSize(frame.min_size);
    v.panel->setMaximumWidth(std::max(frame.min_size.width(), 520));
    auto* layout = new QVBoxLayout(v.panel);
    layout->setContentsMargins(v.panel->content_margins(14, 14, 12, 12));
    layout->setSpacing(frame.story ? 8 : 10);
    const QColor gold = to_qcolor(colors::ui_text_color("#f6d06d", hc));
    if (frame.header) {
        // Title on the left, the close button (a header entry of the core) on the right.
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        v.title = make_label("", 20, gold, Qt::AlignLeft | Qt::AlignVCenter, true);
        header->addWidget(v.title, 1);
        v.header_actions = new QHBoxLayout;
        v.header_actions->setSpacing(8);
        header->addLayout(v.header_actions);
        layout->addLayout(header);
    } else {
        v.title = make_label("", 22, gold, Qt::AlignCenter, true);
        layout->addWidget(v.title);
    }
    v.hint = make_label("", 13, to_qcolor(colors::ui_text_color(frame.hint_color, hc)),
                        frame.header ? Qt::AlignLeft : Qt::AlignCenter, true);
    layout->addWidget(v.hint);
    const QColor ink = to_qcolor(colors::ui_text_color("#eadcc2", hc));
    if (frame.story) {
        // A text area that never scrolls: a tap on it turns the page.
        auto* body = new ClickLabel;
        QFont f = body->font();
        f.setPixelSize(14);
        body->setFont(f);
        set_text_color(body, ink);
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        body->setMinimumHeight(420);
        body->on_click = [this] {
            game_->_on_story_popup_page_input(ScratchGame::StoryPageInput::LeftRelease);
            sync();
            game_->run_deferred();
            sync();
        };
        v.body = body;
        layout->addWidget(v.body, 1);
        // A page without text (the choices) keeps its title at the top and
        // its buttons at the foot, where the text pages had them.
        layout->addStretch(0);
    }
    auto* list = new QWidget;
    v.content = new QVBoxLayout(list);
    v.content->setContentsMargins(0, 0, 0, 0);
    v.content->setSpacing(frame.content_spacing);
    auto* list_page = new QWidget;
    auto* list_column = new QVBoxLayout(list_page);
    list_column->setContentsMargins(0, 0, 0, 0);
    list_column->setSpacing(frame.content_spacing);
    if (!frame.story) {
        // Long texts (the rules) scroll with the list, by finger or mouse.
        v.body = make_label("", 14, ink, Qt::AlignLeft | Qt::AlignTop, true);
        v.body->hide();
        list_column->addWidget(v.body);
    }
    list_column->addWidget(list);
    list_column->addStretch(1);
    v.list_scroll = new QScrollArea;
    v.list_scroll->setFrameShape(QFrame::NoFrame);
    v.list_scroll->setWidgetResizable(true);
    v.list_scroll->setFocusPolicy(Qt::NoFocus);
    v.list_scroll->viewport()->setAutoFillBackground(false);
    v.list_scroll->setWidget(list_page);
    list_page->setAutoFillBackground(false);  // after setWidget, which turns it on
    if (frame.scroll_min_height > 0) v.list_scroll->setMinimumHeight(frame.scroll_min_height);
    layout->addWidget(v.list_scroll, frame.story ? 0 : 1);
    if (frame.story) v.list_scroll->hide();
    auto* actions = new QWidget;
    v.actions = new QVBoxLayout(actions);
    v.actions->setContentsMargins(0, 0, 0, 0);
    v.actions->setSpacing(8);
    layout->addWidget(actions);
    auto* centre = new QVBoxLayout(v.overlay);
    centre->setContentsMargins(10, 20, 10, 20);
    centre->addWidget(v.panel, 0, Qt::AlignCenter);
    v.overlay->hide();
    return v;
}

// ---- Drawing the core's screen ------------------------------------------------------

void MainWindow::dispatch(const Action& action) {
    game_->press(action);
    sync();
    game_->run_deferred();
    sync();
    // Only a popup of the settling press itself waits for its float.
    if (!popup_held_ && holding_) {
        holding_ = false;
        popup_hold_timer_.stop();
    }
}

void MainWindow::start_saving_off_the_press() {
    game_->_start_save_thread([this] {
        // On the writer's thread: only post; the game is read on the GUI thread.
        QMetaObject::invokeMethod(
            this,
            [this] {
                game_->_collect_save_outcomes();
                sync();
                game_->run_deferred();
                sync();
            },
            Qt::QueuedConnection);
    });
}

void MainWindow::sync() {
    ScreenState& ui = game_->ui;
    // A settlement's payout float: the popups this press opens wait for it.
    for (const FeedbackEvent& e : ui.feedback) {
        if (e.kind == "float_text" && e.name == "collect_button") begin_popup_hold();
    }

    save_notice_label_->setText(qs(ui.save_notice_label.text));
    set_visible(save_notice_label_, ui.save_notice_label.visible);
    set_visible(title_label_, ui.app_title_label.visible);
    set_visible(subtitle_label_, ui.app_subtitle_label.visible);
    set_visible(menu_bg_, ui.menu_bg_visible);
    set_visible(ui_bg_, ui.ui_bg_visible);
    // The backgrounds and the title follow the display settings whenever the
    // core reapplies them; set_tint and an unchanged colour cost nothing.
    const auto rgba = [](const std::array<double, 4>& t) { return colors::Rgba{t[0], t[1], t[2], t[3]}; };
    menu_bg_->set_tint(rgba(ui.menu_bg_tint));
    ui_bg_->set_tint(rgba(ui.ui_bg_tint));
    if (ui.app_title_label.look.font_color != drawn_title_color_) {
        drawn_title_color_ = ui.app_title_label.look.font_color;
        const std::string title = drawn_title_color_.empty() ? "#f6d06d" : drawn_title_color_;
        const std::string sub =
            ui.app_subtitle_label.look.font_color.empty() ? "#b9a98f" : ui.app_subtitle_label.look.font_color;
        set_text_color(title_label_, to_qcolor(colors::color(title)));
        set_text_color(subtitle_label_, to_qcolor(colors::color(sub)));
    }

    set_visible(menu_panel_, ui.menu_panel.visible);
    if (ui.menu_options.revision != menu_revision_) {
        refill_column(menu_layout_, ui.menu_options, menu_revision_);
        // The menu's notes stand a little inside its buttons, clear of the
        // charms that hang beside the column.
        for (QLabel* l : menu_options_->findChildren<QLabel*>()) l->setContentsMargins(kMenuTextInset, 0, kMenuTextInset, 0);
    }
    set_visible(menu_options_, ui.menu_options.visible);
    set_visible(game_root_, ui.game_root.visible);

    set_visible(stats_panel_, ui.stats_panel.visible);
    round_label_->setText(qs(ui.round_label.text));
    gold_label_->setText(qs(ui.gold_label.text));
    debt_label_->setText(qs(ui.debt_label.text));
    loan_label_->setText(qs(ui.loan_label.text));
    set_visible(loan_label_, ui.loan_label.visible);
    favored_suit_label_->setText(qs(ui.favored_suit_label.text));
    set_visible(favored_suit_label_, ui.favored_suit_label.visible);
    relayout_hud();

    set_visible(board_panel_, ui.board_panel.visible);
    const Widget* headers[4] = {&ui.rule_toggle_button, &ui.deck_toggle_button, &ui.talent_toggle_button,
                                &ui.bag_toggle_button};
    for (std::size_t i = 0; i < 4; ++i) {
        header_buttons_[i]->setText(qs(headers[i]->text));
        set_visible(header_buttons_[i], headers[i]->visible);
        header_buttons_[i]->setEnabled(headers[i]->enabled);
    }
    sync_cells();

    result_label_->setText(qs(ui.result_label.text));
    set_visible(result_panel_, ui.result_panel.visible);
    set_visible(action_row_, ui.action_row.visible);
    reroll_button_->setText(qs(ui.reroll_button.text));
    reroll_button_->setEnabled(ui.reroll_button.enabled);
    set_visible(reroll_button_, ui.reroll_button.visible);
    collect_button_->setText(qs(ui.collect_button.text));
    collect_button_->setEnabled(ui.collect_button.enabled);
    set_visible(collect_button_, ui.collect_button.visible);

    refill_special(ui.special_options);
    set_visible(special_panel_, ui.special_panel.visible);
    refill_column(shop_layout_, ui.shop_options, shop_revision_, nullptr, &shop_entry_widgets_);
    set_visible(shop_panel_, ui.shop_panel.visible);
    log_label_->setText(qs(ui.log_label.text));
    set_visible(log_label_, ui.log_label.visible);
    new_game_button_->setText(qs(ui.new_game_button.text));
    set_visible(new_game_button_, ui.new_game_button.visible);

    sync_popup(rule_, ui.rule_popup);
    sync_popup(deck_, ui.deck_popup);
    sync_popup(status_, ui.status_popup);
    sync_popup(talent_, ui.talent_popup);
    sync_popup(story_, ui.story_popup);
    story_.body->setVisible(ui.story_popup.text_area_visible);
    sync_onboarding();
    if (popup_held_) {
        set_visible(press_guard_, true);
        press_guard_->raise();  // draws nothing, so the float still shows beneath it
    }
    if (isVisible() && game_->window_full_screen != isFullScreen()) set_full_screen(game_->window_full_screen);
    // Once opened, the status popup stays above every other layer.
    if (ui.status_popup_on_top && !status_raised_) {
        status_.overlay->raise();
        status_raised_ = true;
    }
    drain_feedback();
    if (ui.quit_requested) {
        ui.quit_requested = false;
        // After this press has been handled, not inside it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void MainWindow::sync_cells() {
    const ScreenState& ui = game_->ui;
    if (ui.grid_columns != grid_columns_ || grid_layout_->horizontalSpacing() != ui.grid_h_separation ||
        grid_layout_->verticalSpacing() != ui.grid_v_separation) {
        relayout_grid(static_cast<int>(ui.grid_columns), static_cast<int>(ui.grid_h_separation),
                      static_cast<int>(ui.grid_v_separation));
    }
    const std::size_t n = std::min(ui.cells.size(), cells_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const CellView& view = ui.cells[i];
        CellView& drawn = drawn_cells_[i];
        if (view == drawn) continue;  // nothing changed for this cell
        TicketCellSlot* slot = cell_slots_[i];
        TicketCellButton* button = cells_[i];
        const QSize size(static_cast<int>(view.width), static_cast<int>(view.height));
        // The button first: the slot's resize fits the button to it, which
        // the button's old minimum would refuse.
        button->set_fixed_cell_size(size);
        slot->set_fixed_cell_size(size);
        cell_rings_[i]->setGeometry(QRect(QPoint(0, 0), size));
        if (view.visible) {
            button->setText(qs(view.text));
            button->set_look(colors::cell_look(view, view.high_contrast));
            button->setEnabled(!view.disabled);
        }
        set_visible(cell_rings_[i], view.visible && view.ring);
        set_visible(slot, view.visible);
        drawn = view;
    }
}

// The HUD is a two-column grid of its shown labels in order, so a hidden loan
// line leaves no hole before the favoured suit.
void MainWindow::relayout_hud() {
    QLabel* const labels[] = {round_label_, gold_label_, debt_label_, loan_label_, favored_suit_label_};
    unsigned shown = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (labels[i]->isVisibleTo(stats_panel_)) shown |= 1u << i;
    }
    if (shown == hud_shown_) return;
    hud_shown_ = shown;
    for (QLabel* l : labels) hud_grid_->removeWidget(l);
    int slot = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if ((shown & (1u << i)) == 0) continue;
        hud_grid_->addWidget(labels[i], slot / 2, slot % 2);
        ++slot;
    }
}

void MainWindow::relayout_grid(int columns, int h_sep, int v_sep) {
    columns = std::max(1, columns);
    for (auto* slot : cell_slots_) grid_layout_->removeWidget(slot);
    for (std::size_t i = 0; i < cell_slots_.size(); ++i) {
        grid_layout_->addWidget(cell_slots_[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
    grid_layout_->setHorizontalSpacing(h_sep);
    grid_layout_->setVerticalSpacing(v_sep);
    grid_columns_ = columns;
}

QWidget* MainWindow::entry_widget(const Entry& entry) {
    const bool hc = game_->settings_high_contrast;
    const Look& look = entry.look;
    const int size = look.font_size > 0 ? static_cast<int>(look.font_size) : 14;
    switch (entry.kind) {
        case EntryKind::Label: {
            const std::string colour = look.font_color.empty() ? "#eadcc2" : look.font_color;
            QLabel* l = make_label(qs(entry.text), size, to_qcolor(colors::ui_text_color(colour, hc)), Qt::AlignCenter,
                                   true);
            if (look.min_height > 0) l->setMinimumHeight(static_cast<int>(look.min_height));
            return l;
        }
        case EntryKind::Spacer: {
            auto* w = new QWidget;
            w->setFixedHeight(look.min_height > 0 ? static_cast<int>(look.min_height) : 8);
            return w;
        }
        case EntryKind::Separator: {
            auto* w = new StyledPanel(colors::flat_box(colors::style("#735332", "#735332", 0, 0)));
            w->setFixedHeight(1);
            return w;
        }
        case EntryKind::Card: {
            if (!entry.action.empty()) break;  // a pressable card is a button below
            const std::string bg = look.bg.empty() ? "#241a1e" : look.bg;
            const std::string border = look.border.empty() ? "#8a6f4e" : look.border;
            auto* card = new StyledPanel(colors::flat_box(colors::style(bg, border, 8, 1)));
            auto* layout = new QVBoxLayout(card);
            layout->setContentsMargins(card->content_margins(2, 2, 2, 2));
            layout->setSpacing(4);
            const std::string colour = look.font_color.empty() ? "#f0f4ff" : look.font_color;
            const QColor ink = to_qcolor(colors::ui_text_color(colour, hc));
            const QString title = qs(entry.title.empty() ? entry.text : entry.title);
            if (!title.isEmpty()) {
                QLabel* t = make_label(title, size + 2, ink, Qt::AlignLeft, true);
                QFont f = t->font();
                f.setBold(true);
                t->setFont(f);
                layout->addWidget(t);
            }
            if (!entry.body.empty()) layout->addWidget(make_label(qs(entry.body), size, ink, Qt::AlignLeft, true));
            return card;
        }
        case EntryKind::Button:
            break;
    }
    auto* button = new SkinButton;
    QString caption = qs(entry.text);
    if (entry.kind == EntryKind::Card) {
        caption = qs(entry.title);
        if (!entry.body.empty()) caption += "\n" + qs(entry.body);
    }
    button->setText(caption);
    Look button_look = look;
    if (button_look.font_size <= 0) button_look.font_size = 16;
    const std::string skin = colors::cell_skin_texture(button_look.style);
    if (!skin.empty()) {
        // A cell-skinned tile (the deck grid) carries its own picture tint.
        const std::string font = button_look.font_color.empty() ? "#fff1c8" : button_look.font_color;
        const auto& t = button_look.tint;
        button->set_look(colors::texture_cell_style(skin, font, button_look.font_size,
                                                    colors::Rgba{t[0], t[1], t[2], t[3]}, hc));
    } else {
        button->set_look(colors::entry_look(button_look, hc));
    }
    button->setEnabled(entry.enabled);
    button->setMinimumHeight(look.min_height > 0 ? static_cast<int>(look.min_height) : 44);
    if (look.min_width > 0) button->setMinimumWidth(static_cast<int>(look.min_width));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->set_word_wrap(true);  // after the policy, which carries the height-for-width flag
    const Action action = entry.action;
    connect(button, &QAbstractButton::clicked, this, [this, action] { dispatch(action); });
    return button;
}

// A small window draws the page small: the texts a player reads are held at
// a readable height on screen, every one at the same least size in units.
void MainWindow::apply_text_floor() {
    const int floor = readable_text_floor(page_view_->scale());
    if (floor == text_floor_) return;
    text_floor_ = floor;
    hold_text_floor(screen_, floor);
}

namespace {
// Detaches every row at once and deletes them only after the current event,
// since the press that got us here may belong to one of them.
void release_rows(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}
}  // namespace

void MainWindow::refill_column(QBoxLayout* layout, const Column& column, uint64_t& revision, QBoxLayout* header,
                               std::vector<QWidget*>* made) {
    if (column.revision == revision) return;
    revision = column.revision;
    release_rows(layout);
    if (header != nullptr) release_rows(header);
    if (made != nullptr) made->clear();
    // Neighbouring entries with the same row key share one line.
    QHBoxLayout* line = nullptr;
    const std::string* line_key = nullptr;
    for (const Entry& entry : column.entries) {
        QWidget* w = entry_widget(entry);
        hold_text_floor(w, text_floor_);
        if (made != nullptr) made->push_back(w);
        if (header != nullptr && entry.row == "popup_header") {
            // A header button keeps its own size beside the title.
            const Look& look = entry.look;
            w->setFixedSize(look.min_width > 0 ? static_cast<int>(look.min_width) : 82,
                            look.min_height > 0 ? static_cast<int>(look.min_height) : 40);
            if (auto* b = qobject_cast<SkinButton*>(w)) b->set_word_wrap(false);
            header->addWidget(w);
            w->show();
            continue;
        }
        if (entry.row.empty()) {
            line = nullptr;
            line_key = nullptr;
            layout->addWidget(w);
        } else {
            if (line == nullptr || *line_key != entry.row) {
                auto* holder = new QWidget;
                line = new QHBoxLayout(holder);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(layout->spacing());
                line_key = &entry.row;
                layout->addWidget(holder);
                holder->show();
            }
            line->addWidget(w);
        }
        w->show();  // a layout would only show it on the next turn of the event loop
    }
    // Once the layouts have placed the new rows, no button keeps a hover
    // from where the pointer rested before the refill.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (SkinButton* b : screen_->findChildren<SkinButton*>()) b->refresh_hover();
        },
        Qt::QueuedConnection);
}

void MainWindow::refill_special(const Column& column) {
    if (column.revision == special_revision_) return;
    special_revision_ = column.revision;
    const bool hc = game_->settings_high_contrast;
    if (column.entries == special_entries_ && hc == special_high_contrast_) return;
    special_entries_ = column.entries;
    special_high_contrast_ = hc;
    release_rows(special_layout_);
    // The rank choice of the rune tools is a grid of four to a row; everything
    // else in the panel stands three to a row. Entries outside the grid (the
    // cancel button) follow it on rows of their own, spanning the panel.
    const auto in_rank_grid = [](const Entry& e) { return e.row.rfind("poker_rank_grid_", 0) == 0; };
    const bool rank_grid = std::any_of(column.entries.begin(), column.entries.end(), in_rank_grid);
    const int columns = rank_grid ? 4 : 3;
    special_layout_->setHorizontalSpacing(rank_grid ? 6 : 8);
    special_layout_->setVerticalSpacing(rank_grid ? 6 : 8);
    int i = 0;
    int grid_rows = 0;
    for (const Entry& entry : column.entries) {
        QWidget* w = nullptr;
        if (entry.kind == EntryKind::Button) {
            auto* b = new FixedActionButton;
            b->setText(qs(entry.text));
            Look look = entry.look;
            if (look.style.empty()) look.style = "tab";
            if (look.font_size <= 0) look.font_size = 13;
            b->set_look(colors::entry_look(look, hc));
            b->setEnabled(entry.enabled);
            const Action action = entry.action;
            connect(b, &QAbstractButton::clicked, this, [this, action] { dispatch(action); });
            w = b;
        } else {
            w = entry_widget(entry);
        }
        hold_text_floor(w, text_floor_);
        if (rank_grid && !in_rank_grid(entry)) {
            special_layout_->addWidget(w, grid_rows++, 0, 1, columns, Qt::AlignHCenter);
        } else {
            special_layout_->addWidget(w, i / columns, i % columns);
            grid_rows = i / columns + 1;
            ++i;
        }
        w->show();
    }
}

void MainWindow::sync_popup(PopupView& view, const Popup& popup) {
    bool shown = popup.visible;
    if (shown && holding_ && !view.overlay->isVisible()) {
        // Opened by the press that settled: it waits for the payout to rise.
        shown = false;
        popup_held_ = true;
    }
    set_visible(view.overlay, shown);
    if (!popup.visible && view.content_revision == popup.content.revision &&
        view.actions_revision == popup.actions.revision) {
        return;
    }
    view.title->setText(qs(popup.title));
    view.hint->setText(qs(popup.hint));
    set_visible(view.hint, !popup.hint.empty());
    view.body->setText(qs(popup.body));
    refill_column(view.content, popup.content, view.content_revision);
    if (view.body == story_.body) {
        // The story's list shows only when a page carries rows of its own.
        set_visible(view.list_scroll, !popup.content.entries.empty());
    } else {
        set_visible(view.body, !popup.body.empty());
    }
    refill_column(view.actions, popup.actions, view.actions_revision, view.header_actions);
}

void MainWindow::sync_onboarding() {
    const OnboardingOverlay& o = game_->ui.onboarding;
    set_visible(onboarding_overlay_, o.visible);
    if (!o.visible) return;
    onboarding_title_->setText(qs(o.title));
    onboarding_body_->setText(qs(o.body));
    onboarding_next_->setText(qs(o.next_text));
    place_onboarding_focus();
    // Once the layouts have settled too: a target shown by this very press has
    // its final place only then.
    QMetaObject::invokeMethod(this, &MainWindow::place_onboarding_focus, Qt::QueuedConnection);
}

// The ring circles the control the step points at, a little wider than it is
// tall so the brush strokes clear its corners, and the card stands where it
// does not cover what it explains.
void MainWindow::place_onboarding_focus() {
    const OnboardingOverlay& o = game_->ui.onboarding;
    QWidget* target = o.focus_visible ? target_widget(o.focus_target) : nullptr;
    if (!o.visible || target == nullptr || !target->isVisible()) {
        set_visible(onboarding_focus_, false);
        place_onboarding_card(screen_->rect());
        return;
    }
    const QRect r(target->mapTo(screen_, QPoint(0, 0)), target->size());
    onboarding_focus_->setGeometry(r.adjusted(-18, -14, 18, 14));
    set_visible(onboarding_focus_, true);
    onboarding_focus_->raise();
    onboarding_focus_->update();
    place_onboarding_card(r);
}

// At the foot of the screen, unless the target reaches down there: then at the
// top. Centred on the target sideways, never past the screen's edges. A long
// text makes the card taller rather than being cut.
void MainWindow::place_onboarding_card(const QRect& target) {
    const int W = screen_->width();
    const int H = screen_->height();
    const int w = std::min(520, std::max(280, W - 28));
    int h = 190;
    if (QLayout* layout = onboarding_card_->layout(); layout != nullptr && layout->hasHeightForWidth()) {
        h = std::max(h, layout->totalHeightForWidth(w));
    }
    const int x = std::clamp(target.center().x() - w / 2, 14, std::max(14, W - w - 14));
    int y = H - h - 18;
    if (target.bottom() + 1 > y - 24) y = 18;
    onboarding_card_->setGeometry(x, std::max(14, y), w, h);
}

QWidget* MainWindow::target_widget(const std::string& name) const {
    // "cell:3", "shop_option:2": a place in a list, or none for a bad number.
    const auto place = [&name](std::size_t prefix, std::size_t count) -> std::optional<std::size_t> {
        const std::string digits = name.substr(prefix);
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const auto i = static_cast<std::size_t>(std::stoi(digits));
        if (i >= count) return std::nullopt;
        return i;
    };
    if (name.starts_with("cell:")) {
        const auto i = place(5, cells_.size());
        return i ? cells_[*i] : nullptr;
    }
    if (name.starts_with("shop_option:")) {
        const auto i = place(12, shop_entry_widgets_.size());
        return i ? shop_entry_widgets_[*i] : nullptr;
    }
    if (name == "board_panel") return board_panel_;
    if (name == "collect_button") return collect_button_;
    if (name == "reroll_button") return reroll_button_;
    if (name == "result_panel") return result_panel_;
    if (name == "stats_panel") return stats_panel_;
    if (name == "shop_panel") return shop_panel_;
    if (name == "cell_grid") return cell_grid_;
    if (name == "special_panel") return special_panel_;
    if (name == "log_label") return log_label_;
    if (name == "new_game_button") return new_game_button_;
    static const char* const headers[] = {"rule_toggle_button", "deck_toggle_button", "talent_toggle_button",
                                          "bag_toggle_button"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (name == headers[i]) return header_buttons_[i];
    }
    return nullptr;
}

void MainWindow::drain_feedback() {
    // The visual effects play here; sounds, music and vibration are left to
    // their players, so the events are consumed either way and never pile up.
    std::vector<FeedbackEvent> events;
    events.swap(game_->ui.feedback);
    for (const FeedbackEvent& e : events) {
        // Sounds and music go to the audio player, vibration to the haptics.
        if (audio_) audio_->play(e);
        if (e.kind == "vibrate" && haptics_) haptics_->vibrate(static_cast<int>(e.value));
        QWidget* target = target_widget(e.name);
        const bool on_screen = target != nullptr && target->isVisible();
        if (e.kind == "pulse") {
            if (on_screen) effects_layer_->pulse(target, e.value);
        } else if (e.kind == "float_text") {
            const QPoint centre = on_screen ? target->mapToGlobal(target->rect().center())
                                            : screen_->mapToGlobal(screen_->rect().center());
            effects_layer_->float_text(qs(e.text), centre, to_qcolor(colors::color(e.color)),
                                       e.value > 0 ? static_cast<int>(e.value) : 18);
        } else if (e.kind == "chip") {
            if (on_screen) effects_layer_->chip(target->mapToGlobal(QRectF(target->rect()).center()), e);
        }
    }
}

}  // namespace cindermoth::app
