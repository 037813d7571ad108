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
#include <memory>

#include "app/main_window.h"

namespace {

using cindermoth::Action;
using cindermoth::app::MainWindow;

struct Table {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    Table() {
        window = std::make_unique<MainWindow>(dir.path().toStdString());
        window->show();
        QCoreApplication::processEvents();
        auto& game = window->game();
        game.settings_fast_story_default = true;
        game._start_game("easy");
        game._close_story_popup();
        game._start_round();
        window->sync();
        QCoreApplication::processEvents();
        window->repaint();
    }
    // A hidden cell to press; a fresh ticket when every cell is shown.
    int next_hidden_cell() {
        auto& game = window->game();
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < game._active_cell_count(); ++i) {
                if (!game._cell_revealed(i) && window->cell(i)->isEnabled()) return i;
            }
            game._start_round();
            window->sync();
            QCoreApplication::processEvents();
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

// A left click through the application, as the pointer would deliver it.
void click(QWidget* w) {
    const QPointF local = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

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
