#include "app/widgets.h"

#include <QCursor>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "app/page_view.h"
#include "app/skins.h"

namespace cindermoth::app {

namespace {
constexpr double kPi = 3.14159265358979323846;

double frac(double v) { return v - std::floor(v); }
}  // namespace

// ---- SkinButton ---------------------------------------------------------------

QStringList wrap_lines(const QString& text, const QFont& font, double width) {
    QStringList out;
    for (const QString& paragraph : text.split('\n')) {
        if (paragraph.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width));
            out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

SkinButton::SkinButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    look_ = colors::utility_button_style("#f0f0f0", 14, false);
}

void SkinButton::set_look(const colors::ButtonLook& look) {
    if (look == look_) return;
    look_ = look;
    apply_font_size();
    update();
}

void SkinButton::set_text_floor(int units) {
    if (units == text_floor_) return;
    text_floor_ = units;
    apply_font_size();
    update();
}

void SkinButton::apply_font_size() {
    const int size = static_cast<int>(std::max<int64_t>({1, look_.font_size, text_floor_}));
    if (font().pixelSize() == size) return;
    QFont f = font();
    f.setPixelSize(size);
    setFont(f);
    updateGeometry();
}

colors::ButtonState SkinButton::visual_state() const {
    if (!isEnabled()) return colors::kDisabled;
    if (isDown()) return colors::kPressed;
    if (hovered_) return colors::kHover;
    return colors::kNormal;
}

QSize SkinButton::sizeHint() const {
    const colors::Margins m = look_.box[colors::kNormal].content();
    const QFontMetrics fm(font());
    int w = 0;
    const QStringList lines = text().split('\n');
    for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
    const int h = fm.height() * static_cast<int>(lines.size());
    return QSize(w + static_cast<int>(m.left + m.right) + 4, h + static_cast<int>(m.top + m.bottom) + 2);
}

// A caption may be cut with an ellipsis rather than push its column wider
// than the page: only the height of the caption is a must.
QSize SkinButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const colors::Margins m = look_.box[colors::kNormal].content();
    return QSize(std::min(hint.width(), static_cast<int>(m.left + m.right) + 48), hint.height());
}

void SkinButton::set_word_wrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

int SkinButton::heightForWidth(int width) const {
    if (!wrap_) return QAbstractButton::heightForWidth(width);
    const colors::Margins m = look_.box[colors::kNormal].content();
    const int inner = std::max(1, width - static_cast<int>(m.left + m.right));
    const QRect text = QFontMetrics(font()).boundingRect(QRect(0, 0, inner, 100000),
                                                         Qt::AlignHCenter | Qt::TextWordWrap, this->text());
    return std::max(minimumHeight(), text.height() + static_cast<int>(m.top + m.bottom) + 2);
}

QRectF SkinButton::content_box() const {
    const colors::Margins m = look_.box[static_cast<std::size_t>(visual_state())].content();
    return QRectF(rect()).adjusted(m.left, m.top, -m.right, -m.bottom);
}

// Only ever clears: the pointer's next move brings the hover back where Qt's
// own enter and leave bookkeeping expects it.
void SkinButton::refresh_hover() {
    if (!hovered_) return;
    if (isVisible() && rect().contains(mapFromGlobal(QCursor::pos()))) return;
    hovered_ = false;
    update();
}

void SkinButton::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void SkinButton::leaveEvent(QEvent* e) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// The caption fits the skin's content box, the room the picture leaves clear
// of its frame and rails: at its own size when it can, else with its lines a
// little closer, else in smaller type down to a readable floor, and only then
// cut with an ellipsis. Nothing is written over the frame.
void SkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int state = visual_state();
    const QRectF r = QRectF(rect());
    paint_style_box(p, r, look_.box[static_cast<std::size_t>(state)]);

    const colors::Margins m = look_.box[static_cast<std::size_t>(state)].content();
    const QRectF content = r.adjusted(m.left, m.top, -m.right, -m.bottom);
    painted_lines_.clear();
    painted_bounds_ = QRectF();
    if (text().isEmpty() || content.width() <= 0 || content.height() <= 0) return;

    const int floor = text_floor_;
    const int own = font().pixelSize() > 0 ? font().pixelSize() : 14;
    QFont used = font();
    QString caption = text();
    QStringList shown;
    double step = 0;
    bool fits = false;
    const auto widest = [](const QFontMetricsF& fm, const QStringList& lines) {
        double w = 0;
        for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    // A wrapped button of fixed height (the special actions) whose caption
    // cannot stand in the content box may use the frame's band above and
    // below it, never the rails at its sides.
    // A face of several lines (a peeked card names the glimpse, the suit and
    // the rank) keeps a few pixels clear above and below for the skin's bevel
    // and for the tails of Q and J.
    const bool stacked = !wrap_ && text().contains('\n') && content.height() > 12;
    const QRectF face = stacked ? content.adjusted(0, 3, 0, -3) : content;
    QRectF area = face;
    const QRectF tall(content.left(), r.top() + 3, content.width(), std::max(0.0, r.height() - 6));
    const bool may_use_band = wrap_ && !hasHeightForWidth() && tall.height() > content.height();
    const auto fit = [&](const QString& candidate) {
        for (const QRectF& box : may_use_band ? std::vector<QRectF>{face, tall} : std::vector<QRectF>{face}) {
            for (int size = own; size >= std::min(own, floor) && !fits; --size) {
                QFont f = font();
                f.setPixelSize(size);
                const QFontMetricsF fm(f);
                const QStringList lines = wrap_ ? wrap_lines(candidate, f, box.width()) : candidate.split('\n');
                if (widest(fm, lines) > box.width() + 0.5) continue;
                // The font's own line height first, then lines closer together.
                for (const double s : {fm.height(), std::ceil(size * 1.18)}) {
                    if (s * lines.size() <= box.height() + 0.5) {
                        used = f;
                        shown = lines;
                        step = s;
                        fits = true;
                        area = box;
                        break;
                    }
                }
            }
            if (fits) break;
            area = box;
        }
    };
    fit(caption);
    if (!fits) {
        // Rather a shorter caption than one in smaller type or cut.
        const QString shorter = shorter_caption();
        if (!shorter.isEmpty()) {
            area = face;
            fit(shorter);
            if (fits) caption = shorter;
        }
    }
    if (!fits) {
        // Too long even at the floor: at its own size, as many lines as the
        // box holds, the last one ending with an ellipsis.
        used.setPixelSize(own);
        const QFontMetricsF fm(used);
        step = std::min(fm.height(), std::ceil(used.pixelSize() * 1.18));
        QStringList lines = wrap_ ? wrap_lines(caption, used, area.width()) : caption.split('\n');
        const int room = std::max(1, static_cast<int>(std::floor((area.height() + 0.5) / step)));
        if (lines.size() > room) {
            const QString rest = lines.mid(room - 1).join(wrap_ ? QString() : QStringLiteral(" "));
            lines = lines.mid(0, room - 1);
            lines << rest;
        }
        for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, area.width());
        shown = lines;
        step = std::min(step, area.height() / std::max<qsizetype>(1, shown.size()));
    }
    painted_lines_ = shown;
    p.setFont(used);
    const QFontMetricsF fm(used);
    const QColor shadow = to_qcolor(look_.font_shadow);
    const QColor ink = to_qcolor(look_.font[static_cast<std::size_t>(state)]);
    p.setClipRect(r);
    // Each line's box is centred on its share of the block; the glyphs sit
    // on the font's baseline in the middle of that box.
    double centre = area.center().y() - step * (shown.size() - 1) / 2.0;
    for (const QString& line : shown) {
        const double x = area.left() + (area.width() - fm.horizontalAdvance(line)) / 2.0;
        const double baseline = centre + (fm.ascent() - fm.descent()) / 2.0;
        p.setPen(shadow);
        p.drawText(QPointF(x + look_.shadow_offset_x, baseline + look_.shadow_offset_y), line);
        p.setPen(ink);
        p.drawText(QPointF(x, baseline), line);
        if (!line.isEmpty()) painted_bounds_ |= fm.tightBoundingRect(line).translated(x, baseline);
        centre += step;
    }
}

// ---- Cells and fixed buttons ----------------------------------------------------

TicketCellButton::TicketCellButton(QWidget* parent) : SkinButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(fixed_size_);
}

// A button repaints itself at once on a press and on a release, the whole
// stack of layers beneath it included; on a release that reveals the cell
// that paint shows its old face, repainted again a moment later. With
// updates held over both, the cell is painted by the next frame like
// everything else: once, in the face the press gave it.
void TicketCellButton::mousePressEvent(QMouseEvent* e) {
    setUpdatesEnabled(false);
    SkinButton::mousePressEvent(e);
    setUpdatesEnabled(true);  // and asks for that repaint
}

void TicketCellButton::mouseReleaseEvent(QMouseEvent* e) {
    setUpdatesEnabled(false);
    SkinButton::mouseReleaseEvent(e);
    setUpdatesEnabled(true);
}

QString TicketCellButton::shorter_caption() const {
    const colors::StyleBox& box = look().box[colors::kNormal];
    if (!box.textured || box.picture.texture != colors::SCRATCH_CELL_PEEK) return {};
    const qsizetype first = text().indexOf('\n');
    return first < 0 ? QString() : text().mid(first + 1);
}

void TicketCellButton::set_fixed_cell_size(QSize size) {
    if (size == fixed_size_ && minimumSize() == size) return;
    fixed_size_ = size;
    setMinimumSize(size);
    resize(size);
    updateGeometry();
}

TicketCellSlot::TicketCellSlot(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(fixed_size_);
}

void TicketCellSlot::set_fixed_cell_size(QSize size) {
    if (size == fixed_size_ && this->size() == size) return;
    fixed_size_ = size;
    setFixedSize(size);
    updateGeometry();
}

void TicketCellSlot::resizeEvent(QResizeEvent* e) {
    // The cell button fills its slot; the slot clips it.
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) w->setGeometry(QRect(QPoint(0, 0), e->size()));
    }
    QWidget::resizeEvent(e);
}

FixedActionButton::FixedActionButton(QWidget* parent) : SkinButton(parent) {
    setMinimumSize(fixed_size_);
    // The caption wraps inside the fixed box; the box itself never grows.
    set_word_wrap(true);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(false);
    setSizePolicy(policy);
}

void FixedActionButton::set_fixed_action_size(QSize size) {
    fixed_size_ = size;
    setMinimumSize(size);
    updateGeometry();
}

// ---- BrushCircle ----------------------------------------------------------------

BrushCircle::BrushCircle(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
}

std::vector<QPointF> BrushCircle::loop_points(QPointF centre, double rx, double ry, double phase) {
    std::vector<QPointF> points;
    points.reserve(45);
    for (int k = 0; k <= 44; ++k) {
        const double t = 2.0 * kPi * k / 44.0;
        const double w = 1.0 + 0.055 * std::sin(3.0 * t + phase) + 0.035 * std::cos(5.0 * t + phase);
        points.emplace_back(centre.x() + rx * w * std::cos(t), centre.y() + ry * w * std::sin(t));
    }
    return points;
}

void BrushCircle::paintEvent(QPaintEvent*) {
    last_strokes_ = 0;
    if (width() <= 0 || height() <= 0) return;
    // The strokes are drawn once per size and copied after: a ring stands on
    // every cell of a winning line, and each repaint of a cell beneath it would
    // otherwise stroke both loops again.
    const qreal dpr = devicePixelRatioF();
    const QSize wanted = (QSizeF(size()) * dpr).toSize();
    if (cache_.size() != wanted || cache_.devicePixelRatio() != dpr) {
        cache_ = QPixmap(wanted);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        QPainter cp(&cache_);
        cache_strokes_ = draw(cp);
    }
    QPainter p(this);
    p.drawPixmap(QPointF(0, 0), cache_);
    last_strokes_ = cache_strokes_;
}

int BrushCircle::draw(QPainter& p) const {
    int strokes = 0;
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(width() / 2.0, height() / 2.0);
    const double rx = std::max(10.0, 0.42 * width());
    const double ry = std::max(10.0, 0.36 * height());
    auto stroke = [&](QPointF centre, double a, double b, double phase, colors::Rgba colour, double line) {
        const std::vector<QPointF> pts = loop_points(centre, a, b, phase);
        QPen pen(to_qcolor(colour), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
        ++strokes;
    };
    stroke(c, rx, ry, 0.0, {0.82, 0.04, 0.03, 0.92}, 4.0);
    stroke(c + QPointF(1.5, -1.0), 0.96 * rx, 1.05 * ry, 0.35, {1.0, 0.13, 0.08, 0.42}, 2.0);
    return strokes;
}

// ---- FateBackdrop ----------------------------------------------------------------

FateBackdrop::FateBackdrop(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void FateBackdrop::paintEvent(QPaintEvent* e) {
    const qreal dpr = devicePixelRatioF();
    const QSize wanted = size() * dpr;
    if (cache_.size() != wanted) {
        cache_ = QPixmap(wanted);
        cache_.setDevicePixelRatio(dpr);
        QPainter cp(&cache_);
        draw(cp);
    }
    QPainter p(this);
    p.drawPixmap(e->rect(), cache_, QRectF(QPointF(e->rect().topLeft()) * dpr, QSizeF(e->rect().size()) * dpr));
}

void FateBackdrop::draw(QPainter& p) const {
    const double W = width();
    const double H = height();
    p.fillRect(QRectF(0, 0, W, H), QColor("#100d13"));
    p.setRenderHint(QPainter::Antialiasing, true);

    // Table glow: nine fading rings around a point above the middle.
    const QPointF glow(0.5 * W, 0.3 * H);
    const double R = 0.62 * std::max(W, H);
    for (int i = 0; i <= 8; ++i) {
        const double a = std::max(0.07 - 0.006 * i, 0.012);
        p.setPen(QPen(to_qcolor({0.78, 0.47, 0.18, a}), 2.0));
        const double radius = R * (1.0 - 0.075 * i);
        QPolygonF ring;
        for (int k = 0; k <= 96; ++k) {
            const double t = 2.0 * kPi * k / 96.0;
            ring << QPointF(glow.x() + radius * std::cos(t), glow.y() + radius * std::sin(t));
        }
        p.drawPolyline(ring);
    }
    p.setPen(QPen(to_qcolor({0.11, 0.08, 0.11, 0.36}), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.06 * W, 0.08 * H, 0.88 * W, 0.72 * H));

    // Contract lines.
    p.setPen(QPen(to_qcolor({0.93, 0.72, 0.35, 0.065}), 1.0));
    for (double y = -80; y < std::floor(H) + 120; y += 42) p.drawLine(QPointF(0, y), QPointF(W, y + 0.1 * W));
    p.setPen(QPen(to_qcolor({0.5, 0.29, 0.18, 0.055}), 1.0));
    for (double x = -120; x < std::floor(W) + 120; x += 76) p.drawLine(QPointF(x, 0), QPointF(x + 0.1 * H, H));

    // Gold dust: positions depend only on the index and the size.
    p.setPen(Qt::NoPen);
    p.setBrush(to_qcolor({0.95, 0.7, 0.31, 0.1}));
    for (int i = 0; i < 48; ++i) {
        const double x = frac(std::sin(12.9898 * i) * 43758.5453) * W;
        const double y = frac(std::sin(78.233 * i) * 24634.6345) * H;
        const double r = 0.8 + frac(0.37 * i);
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// ---- PictureLayer -----------------------------------------------------------------

PictureLayer::PictureLayer(std::string texture, QWidget* parent) : QWidget(parent), texture_(std::move(texture)) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const std::size_t dot = texture_.rfind(".png");
    if (dot != std::string::npos) wide_texture_ = texture_.substr(0, dot) + "_wide" + texture_.substr(dot);
}

QRectF PictureLayer::portrait_rect(QSize layer) {
    // Cover the column: as wide as the column and as tall as the layer,
    // whichever asks for more, so a window taller than the column's shape
    // loses a little of the painting's sides rather than stretch it.
    const QRectF column(column_rect(layer));
    const double k = std::max(column.width() / kColumnWidth, layer.height() / double(kColumnHeight));
    const QSizeF size(kColumnWidth * k, kColumnHeight * k);
    return QRectF(QPointF(column.center().x() - size.width() / 2, 0), size);
}

void PictureLayer::set_tint(const colors::Rgba& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    scaled_ = QPixmap();
    update();
}

void PictureLayer::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Made at the density the page is shown at, so the painting is resampled
    // once, from its own pixels straight to the screen's.
    const QTransform t = p.deviceTransform();
    const double density = t.type() <= QTransform::TxScale ? std::clamp(t.m11(), 0.25, 8.0) : devicePixelRatioF();
    const QSize wanted = (QSizeF(size()) * density).toSize();
    if (scaled_.size() != wanted || scaled_density_ != density) draw_painting(density);
    if (scaled_.isNull()) return;  // the backdrop beneath still shows
    p.drawPixmap(QRectF(e->rect()), scaled_,
                 QRectF(QPointF(e->rect().topLeft()) * density, QSizeF(e->rect().size()) * density));
}

void PictureLayer::draw_painting(double density) {
    scaled_ = QPixmap();
    scaled_density_ = density;
    drawn_from_.clear();
    SkinCache& cache = SkinCache::instance();
    // Up to one and a half screen pixels per unit the copy drawn at one pixel
    // per unit serves; the painting is soft, and the 2x copy of the wide one
    // would hold four times the memory for little to see.
    const double pick = density > 1.5 ? 2.0 : 1.0;
    const QPixmap* pix = nullptr;
    bool wide = false;
    for (const std::string& path : {wide_texture_, texture_}) {
        if (path.empty()) continue;
        const std::string source = cache.source_for(path, pick);
        const QPixmap& candidate = cache.tinted(source, tint_);
        if (candidate.isNull()) continue;
        pix = &candidate;
        wide = path == wide_texture_;
        drawn_from_ = source;
        break;
    }
    if (pix == nullptr || width() <= 0 || height() <= 0) return;
    scaled_ = QPixmap((QSizeF(size()) * density).toSize());
    scaled_.fill(Qt::transparent);
    // Whatever its width, the painting is as tall as the portrait and centred on it.
    const QRectF portrait = portrait_rect(size());
    const double w = portrait.height() * pix->width() / std::max(1, pix->height());
    const QRectF target(portrait.center().x() - w / 2, portrait.top(), w, portrait.height());
    QPainter p(&scaled_);
    p.scale(density, density);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawPixmap(target, *pix, QRectF(pix->rect()));
    if (wide) {
        // A window wider still sees the wide painting's ends melt into the
        // backdrop rather than stop at an edge.
        const double band = 0.06 * target.width();
        for (const bool left : {true, false}) {
            const QRectF r = left ? QRectF(target.left(), target.top(), band, target.height())
                                  : QRectF(target.right() - band, target.top(), band, target.height());
            QLinearGradient fade(left ? r.topLeft() : r.topRight(), left ? r.topRight() : r.topLeft());
            fade.setColorAt(0, QColor(0, 0, 0, 0));
            fade.setColorAt(1, QColor(0, 0, 0, 255));
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(r, fade);
        }
    }
    p.end();
    scaled_.setDevicePixelRatio(density);
}

// ---- ScrollCue --------------------------------------------------------------------

ScrollCue::ScrollCue(QAbstractScrollArea* area) : QWidget(area->viewport()), area_(area) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    area->viewport()->installEventFilter(this);
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ScrollCue::follow);
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollCue::follow);
    follow();
}

bool ScrollCue::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize) follow();
    return QWidget::eventFilter(watched, event);
}

QRect ScrollCue::bar_rect() const {
    const int track = std::max(0, height() - 8);
    const int whole = track + maximum_;
    const int length = maximum_ > 0 ? std::max(24, track * track / std::max(1, whole)) : track;
    const int top = 4 + (maximum_ > 0 ? (track - length) * value_ / maximum_ : 0);
    return QRect(width() - 6, top, 3, length);
}

void ScrollCue::follow() {
    QWidget* view = area_->viewport();
    const QScrollBar* bar = area_->verticalScrollBar();
    const bool moved = geometry() != view->rect();
    if (moved) setGeometry(view->rect());
    const bool above = more_above();
    const bool below = more_below();
    const QRect old_bar = bar_rect();
    value_ = bar->value();
    maximum_ = bar->maximum();
    const bool shown = maximum_ > 0;
    if (shown != isVisibleTo(view)) {
        setVisible(shown);
        if (shown) raise();
        return;
    }
    if (!shown || moved) return;  // a move repaints it whole
    QRegion changed = old_bar.adjusted(-1, -1, 1, 1) | bar_rect().adjusted(-1, -1, 1, 1);
    if (above != more_above()) changed += QRect(0, 0, width(), kFadeAbove);
    if (below != more_below()) changed += QRect(0, height() - kFadeBelow, width(), kFadeBelow);
    update(changed);
}

void ScrollCue::paintEvent(QPaintEvent*) {
    if (maximum_ <= 0) return;
    QPainter p(this);
    // The backdrop's own dark, so the faded edge reads as the page going on
    // under the window's edge, not as a panel.
    const QColor dark(0x10, 0x0d, 0x13);
    const auto fade = [&](QRect band, bool down) {
        QLinearGradient g(band.topLeft(), band.bottomLeft());
        QColor clear = dark;
        clear.setAlpha(0);
        QColor deep = dark;
        deep.setAlpha(230);
        g.setColorAt(0, down ? clear : deep);
        g.setColorAt(1, down ? deep : clear);
        p.fillRect(band, g);
    };
    if (more_above()) fade(QRect(0, 0, width(), kFadeAbove), false);
    if (more_below()) fade(QRect(0, height() - kFadeBelow, width(), kFadeBelow), true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0xaa, 0x5a, 40));
    p.drawRoundedRect(QRectF(width() - 6, 4, 3, std::max(0, height() - 8)), 1.5, 1.5);
    p.setBrush(QColor(0xd0, 0xaa, 0x5a, 150));
    p.drawRoundedRect(QRectF(bar_rect()), 1.5, 1.5);
}

// ---- StyledPanel -------------------------------------------------------------------

StyledPanel::StyledPanel(const colors::StyleBox& box, QWidget* parent) : QFrame(parent), box_(box) {
    setFrameShape(QFrame::NoFrame);
}

void StyledPanel::set_box(const colors::StyleBox& box) {
    box_ = box;
    update();
}

QMargins StyledPanel::content_margins(int left, int right, int top, int bottom) const {
    const colors::Margins m = box_.content();
    return QMargins(left + static_cast<int>(m.left), top + static_cast<int>(m.top), right + static_cast<int>(m.right),
                    bottom + static_cast<int>(m.bottom));
}

void StyledPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_style_box(p, QRectF(rect()), box_);
}

void set_text_color(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

void style_label(QLabel* label, int size, const QColor& color, Qt::Alignment align, bool wrap) {
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
    set_text_color(label, color);
    label->setAlignment(align);
    label->setWordWrap(wrap);
    label->setFocusPolicy(Qt::NoFocus);
}

}  // namespace cindermoth::app
