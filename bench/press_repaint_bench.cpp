// How long a press takes to show: from a click on a ticket cell to the end of
// the window's repaint, offscreen. A press must feel instant, so this is the
// number to watch when the board or the sync grows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsProxyWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/widgets.h"
#include "core/platform/global_random.h"

namespace {

using cindermoth::Action;
using cindermoth::ScratchGame;
using cindermoth::app::MainWindow;
using cindermoth::app::SkinButton;

// A left click through the application, as the pointer would deliver it.
void click(QWidget* w) {
    const QPointF local = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A run as a player plays it: the menu's start, the story, a debtor and the
// rest of the choices, tickets revealed and collected, the rest screen's next
// ticket. The saves are on and written by their own thread, as in the game,
// so every press also hands a run save to the writer.
struct Table {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    std::mt19937 choice_{20261231};

    Table() {
        cindermoth::seed_global_random(20261231);
        window = std::make_unique<MainWindow>(dir.path().toStdString());
        window->start_saving_off_the_press();
        // The popup a payout holds back opens at once: the player here
        // answers it at its next step anyway.
        window->set_popup_hold_ms(0);
        window->show();
        QCoreApplication::processEvents();
        window->game().rng.set_seed(20261231);
        window->game().settings_fast_story_default = true;
        window->repaint();
    }
    MainWindow& w() { return *window; }

    static SkinButton* first_button(QWidget* layer, const QString& part = QString()) {
        if (layer == nullptr) return nullptr;
        for (SkinButton* b : layer->findChildren<SkinButton*>()) {
            // The quick buttons to the bag and the talents open more popups.
            if (part.isEmpty() && (b->text() == "背包" || b->text() == "天赋")) continue;
            if (b->isVisible() && b->isEnabled() && b->text().contains(part)) return b;
        }
        return nullptr;
    }
    // Any of a popup's choices: always the first could be one that leads
    // back to the same popup (a purchase with a full bag).
    SkinButton* any_button(QWidget* layer) {
        std::vector<SkinButton*> choices;
        for (SkinButton* b : layer->findChildren<SkinButton*>()) {
            if (b->text() == "背包" || b->text() == "天赋") continue;
            if (b->isVisible() && b->isEnabled()) choices.push_back(b);
        }
        if (choices.empty()) return nullptr;
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(choice_)];
    }
    // The popup in front, if one is open.
    QWidget* open_popup() const {
        QWidget* top = nullptr;
        int best = -1;
        for (QWidget* layer : {window->rule_popup().overlay, window->status_popup().overlay,
                               window->talent_popup().overlay, window->story_popup().overlay,
                               window->onboarding_overlay()}) {
            if (layer == nullptr || !layer->isVisible()) continue;
            const int z = window->screen_root()->children().indexOf(layer);
            if (z > best) {
                best = z;
                top = layer;
            }
        }
        return top;
    }
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // One step of the player between presses on cells: a popup answered, a
    // full ticket collected, the next one bought, a new run begun.
    void step() {
        ScratchGame& game = window->game();
        if (QWidget* popup = open_popup()) {
            SkinButton* b = first_button(popup, "关闭");
            if (b == nullptr) b = first_button(popup, "跳过");
            if (b == nullptr) b = any_button(popup);
            if (b != nullptr) click(b);
        } else if (window->menu_panel()->isVisible()) {
            window->dispatch(Action::with_id("_start_game", "easy"));
        } else if (window->board_panel()->isVisible() && !game.shop_active && window->collect_button()->isEnabled()) {
            click(window->collect_button());
        } else if (SkinButton* next = first_button(window->shop_options(), "购买下一份命契")) {
            click(next);
        } else if (SkinButton* any = first_button(window->shop_options())) {
            click(any);
        } else {
            window->dispatch(Action::of("_show_menu"));
        }
        settle();
    }
    // A hidden cell to press, after as many of the player's other steps as it takes.
    int next_hidden_cell() {
        ScratchGame& game = window->game();
        for (int steps = 0; steps < 200; ++steps) {
            if (open_popup() == nullptr && window->board_panel()->isVisible() && !game.shop_active) {
                for (int i = 0; i < game._active_cell_count(); ++i) {
                    if (!game._cell_revealed(i) && window->cell(i)->isEnabled()) return i;
                }
            }
            step();
        }
        return 0;
    }
};

// Sums the area every widget paints, overlaps included: the work a press causes.
class PaintMeter : public QObject {
public:
    double pixels = 0;
    int widgets = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += double(r.width()) * r.height();
            ++widgets;
        }
        return false;
    }
};

Table& table() {
    static Table t;
    return t;
}

void BM_CellPressToRepaint(benchmark::State& state) {
    Table& t = table();
    for (auto _ : state) {
        state.PauseTiming();
        const int cell = t.next_hidden_cell();
        state.ResumeTiming();
        click(t.window->cell(cell));
        QCoreApplication::processEvents();  // the layout pass a real frame would run
        t.window->repaint();
    }
}
BENCHMARK(BM_CellPressToRepaint)->Unit(benchmark::kMicrosecond);

// The second half of a press alone: the layout pass and the paint it causes.
void BM_RepaintAfterPress(benchmark::State& state) {
    Table& t = table();
    PaintMeter meter;
    qApp->installEventFilter(&meter);
    for (auto _ : state) {
        state.PauseTiming();
        click(t.window->cell(t.next_hidden_cell()));
        state.ResumeTiming();
        QCoreApplication::processEvents();
        t.window->repaint();
    }
    qApp->removeEventFilter(&meter);
    const double n = static_cast<double>(state.iterations());
    state.counters["painted_kpx"] = meter.pixels / n / 1000.0;
    state.counters["painted_widgets"] = meter.widgets / n;
}
BENCHMARK(BM_RepaintAfterPress)->Unit(benchmark::kMicrosecond);

// Lets the window run as it would between two taps: the effects tick, end,
// and the layouts settle.
void run_loop_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A press as a quick player makes them, some 150 ms apart: the back-to-back
// presses above leave hundreds of chips and texts of earlier presses flying
// (no hand presses a hundred cells a second), and every animation frame that
// falls inside a press draws them all. Here the earlier presses' effects are
// those a player would see, and the figure is the press's own frame.
void paced_presses(benchmark::State& state) {
    Table& t = table();
    PaintMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        const int cell = t.next_hidden_cell();
        run_loop_for(150);
        qApp->installEventFilter(&meter);
        state.ResumeTiming();
        click(t.window->cell(cell));
        QCoreApplication::processEvents();
        t.window->repaint();
        state.PauseTiming();
        qApp->removeEventFilter(&meter);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["painted_kpx"] = meter.pixels / n / 1000.0;
    state.counters["painted_widgets"] = meter.widgets / n;
}

void BM_CellPressToRepaintPaced(benchmark::State& state) { paced_presses(state); }
BENCHMARK(BM_CellPressToRepaintPaced)->Unit(benchmark::kMicrosecond)->Iterations(60);

// The same paced press in a window of another size, where the page is drawn
// scaled: a laptop's window (the page smaller) and a tall full-HD one (twice
// the column). The window opens at the largest size that fits the screen, so
// this is the press most players see.
void BM_CellPressToRepaintPacedScaled(benchmark::State& state) {
    Table& t = table();
    const QSize before = t.window->size();
    t.window->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    run_loop_for(150);
    paced_presses(state);
    t.window->resize(before);
    run_loop_for(150);
}
BENCHMARK(BM_CellPressToRepaintPacedScaled)
    ->Args({393, 700})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

// The time below which the given share of the presses fall (0.5: the median;
// 0.9: where the slowest tenth begins).
double share_of(std::vector<double> v, double share) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * share))];
}

// The paced presses of a real run, each timed on its own and sorted by
// whether it set off a high combination's feedback (the board's pulse and
// its "高倍率"), which draws far more than a reveal's own effects. Those are
// the presses a player feels when they lag, so their median and their
// slowest tenth are reported beside the plain presses'.
void BM_CellPressesOfARealRun(benchmark::State& state) {
    Table& t = table();
    std::vector<double> plain_ms;
    std::vector<double> effect_ms;
    for (auto _ : state) {
        state.PauseTiming();
        const int cell = t.next_hidden_cell();
        run_loop_for(150);
        const std::string combo_before = t.w().game().last_high_combo_signature;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        click(t.window->cell(cell));
        QCoreApplication::processEvents();
        t.window->repaint();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const std::string& combo_after = t.w().game().last_high_combo_signature;
        (combo_after != combo_before && !combo_after.empty() ? effect_ms : plain_ms).push_back(ms);
        state.ResumeTiming();
    }
    state.counters["plain_median_ms"] = share_of(plain_ms, 0.5);
    state.counters["effect_presses"] = static_cast<double>(effect_ms.size());
    state.counters["effect_median_ms"] = share_of(effect_ms, 0.5);
    state.counters["effect_slowest_tenth_ms"] = share_of(effect_ms, 0.9);
    state.counters["effect_max_ms"] = effect_ms.empty() ? 0.0 : *std::max_element(effect_ms.begin(), effect_ms.end());
    state.counters["run_saved"] = t.w().game()._has_run_save() ? 1 : 0;
}
BENCHMARK(BM_CellPressesOfARealRun)->Unit(benchmark::kMicrosecond)->Iterations(360);

void BM_PressDispatchAndSync(benchmark::State& state) {
    Table& t = table();
    for (auto _ : state) {
        state.PauseTiming();
        const int cell = t.next_hidden_cell();
        state.ResumeTiming();
        t.window->dispatch(Action::with_index("_on_cell_pressed", cell));
    }
}
BENCHMARK(BM_PressDispatchAndSync)->Unit(benchmark::kMicrosecond);

// The core's share of a press (the reveal, the quote, the run save), without
// the window: what is left of BM_PressDispatchAndSync is the widgets' work.
void BM_PressCoreOnly(benchmark::State& state) {
    Table& t = table();
    for (auto _ : state) {
        state.PauseTiming();
        const int cell = t.next_hidden_cell();
        state.ResumeTiming();
        t.window->game().press(Action::with_index("_on_cell_pressed", cell));
        t.window->game().run_deferred();
        state.PauseTiming();
        t.window->sync();  // keeps the widgets in step for the next pick
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressCoreOnly)->Unit(benchmark::kMicrosecond);

void BM_SyncWithoutChange(benchmark::State& state) {
    Table& t = table();
    for (auto _ : state) t.window->sync();
}
BENCHMARK(BM_SyncWithoutChange)->Unit(benchmark::kMicrosecond);

// Every layer of the whole window painted once, as after a resize: the most a
// single frame can cost, against which the press figures above read. The
// whole page is marked dirty first, as a resize does; else the window would
// show the page it already painted and only copy it.
void BM_FullRepaint(benchmark::State& state) {
    Table& t = table();
    QGraphicsProxyWidget* page = t.window->screen_root()->graphicsProxyWidget();
    for (auto _ : state) {
        if (page != nullptr) page->update();
        benchmark::DoNotOptimize(t.window->grab());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The window shown again with nothing changed since its last frame (as when
// it comes back from behind another): what is already painted is reused.
void BM_RepaintUnchanged(benchmark::State& state) {
    Table& t = table();
    for (auto _ : state) benchmark::DoNotOptimize(t.window->grab());
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ALSOFT_DRIVERS")) qputenv("ALSOFT_DRIVERS", "null");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
