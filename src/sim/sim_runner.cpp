#include "sim/sim_runner.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include "core/game/scratch_game.h"
#include "sim/difficulty_fast_sim.h"

namespace cindermoth::sim {

namespace fs = std::filesystem;

namespace {

// Lets a stop signal wait until no game object is between two writes: every
// worker holds a ticket while it plays, and checks it between runs. Once a
// stop is asked for, a worker that reaches a check (or starts) gives its
// ticket back and waits for the end of the process, so nothing writes into
// the store while it is removed.
class StopGate {
  public:
    bool enter() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (stopping_) return false;
        ++busy_;
        return true;
    }
    void leave() {
        const std::lock_guard<std::mutex> hold(lock_);
        --busy_;
        changed_.notify_all();
    }
    bool stopping() const { return stop_asked_.load(std::memory_order_relaxed); }
    [[noreturn]] void park() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) changed_.wait(hold);
    }
    void stop_and_wait_until_idle() {
        std::unique_lock<std::mutex> hold(lock_);
        stopping_ = true;
        stop_asked_.store(true);
        changed_.wait(hold, [&] { return busy_ == 0; });
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    int busy_ = 0;
    bool stopping_ = false;
    std::atomic<bool> stop_asked_{false};
};

StopGate& stop_gate() {
    static StopGate gate;
    return gate;
}

// A worker's hold on the gate for as long as it plays.
class GateTicket {
  public:
    GateTicket() {
        if (!stop_gate().enter()) stop_gate().park();
    }
    ~GateTicket() { stop_gate().leave(); }
    GateTicket(const GateTicket&) = delete;
    GateTicket& operator=(const GateTicket&) = delete;
    // Between two runs: a stop asked for meanwhile ends this worker's play here.
    void checkpoint() {
        if (!stop_gate().stopping()) return;
        stop_gate().leave();
        stop_gate().park();
    }
};

}  // namespace

SimStore::SimStore() {
    std::random_device rd;
    // Every round saves the run with a synced write; a memory-backed folder,
    // where the system has one, keeps a long suite from waiting on the disk.
    const fs::path base = scratch_store_base();
    remove_abandoned_scratch_stores(base, kSimStorePrefix);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = base / (std::string(kSimStorePrefix) + std::to_string(::getpid()) + "-" +
                                           std::to_string(rd()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory is false for a directory that already exists: a
        // store is never shared with anything left behind.
        if (fs::create_directory(candidate, ec) && !ec) {
            path_ = candidate;
            lock_ = std::make_unique<ScratchStoreLock>(path_);
            return;
        }
    }
    throw std::runtime_error("模拟器无法在临时目录里建立自己的存档目录");
}

SimStore::~SimStore() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void remove_store_on_signals(const fs::path& store) {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, sig);
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    std::thread([signals, store] {
        int sig = 0;
        while (sigwait(&signals, &sig) != 0) {
        }
        // The runs in play finish first (a run takes milliseconds), so no
        // worker writes into the store while it goes.
        stop_gate().stop_and_wait_until_idle();
        std::error_code ec;
        fs::remove_all(store, ec);
        std::signal(sig, SIG_DFL);
        sigset_t just_this;
        sigemptyset(&just_this);
        sigaddset(&just_this, sig);
        pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
        std::raise(sig);
        std::_Exit(128 + sig);
    }).detach();
}

namespace {

struct Job {
    std::size_t difficulty;
    std::size_t profile;
    int64_t trial;
};

// One game object as the front end would start it, in its own folder.
std::unique_ptr<ScratchGame> make_game(const fs::path& dir) {
    fs::create_directories(dir);
    auto game = std::make_unique<ScratchGame>(dir);
    game->_load_progress();
    game->_show_menu();
    game->run_deferred();
    game->ui.feedback.clear();
    return game;
}

}  // namespace

Json run_suite(const SuiteOptions& options, const fs::path& store) {
    const DifficultyFastSim names;
    const int64_t trials = std::max<int64_t>(0, options.trials);

    std::vector<Job> jobs;
    for (std::size_t d = 0; d < names.difficulty_ids.size(); ++d) {
        for (std::size_t p = 0; p < names.profiles.size(); ++p) {
            for (int64_t t = 0; t < trials; ++t) jobs.push_back(Job{d, p, t});
        }
    }
    std::vector<DifficultyFastSim::RunResult> results(jobs.size());

    const auto workers = static_cast<std::size_t>(
        std::clamp<int64_t>(options.threads, 1, std::max<int64_t>(1, static_cast<int64_t>(jobs.size()))));
    std::atomic<std::size_t> next{0};
    std::mutex failure_lock;
    std::exception_ptr failure;

    const auto work = [&](std::size_t worker) {
        GateTicket ticket;
        try {
            auto game = make_game(store / ("worker-" + std::to_string(worker)));
            DifficultyFastSim sim;
            sim.global_seed = options.seed;
            for (std::size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
                ticket.checkpoint();
                const Job& job = jobs[i];
                const int64_t seed = DifficultyFastSim::suite_seed(
                    static_cast<int64_t>(job.difficulty), static_cast<int64_t>(job.profile), job.trial);
                results[i] = sim.run_single(*game, sim.difficulty_ids[job.difficulty],
                                            sim.profiles[job.profile], sim.suite_character(job.trial), seed);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failure_lock);
            if (!failure) failure = std::current_exception();
            next.store(jobs.size());  // the others stop at their next run
        }
    };

    if (workers == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        pool.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w) pool.emplace_back(work, w);
        for (std::thread& t : pool) t.join();
    }
    if (failure) std::rethrow_exception(failure);

    // Absorbed in suite order, so the samples are each cell's first two trials.
    Json suite = Json::object();
    std::size_t i = 0;
    for (const std::string& difficulty : names.difficulty_ids) {
        Json by_profile = Json::object();
        for (const std::string& profile : names.profiles) {
            DifficultyFastSim::Summary cell;
            for (int64_t t = 0; t < trials; ++t) cell.absorb(results[i++]);
            by_profile[profile] = cell.finish();
        }
        suite[difficulty] = std::move(by_profile);
    }
    return suite;
}

// ---- The command line --------------------------------------------------------------

namespace {

enum class Number { Ok, Bad, TooLarge };

template <class T>
Number read_number(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first == last || *first == '-' || *first == '+') return Number::Bad;
    const auto [end, ec] = std::from_chars(first, last, out);
    if (end != last) return Number::Bad;
    if (ec == std::errc::result_out_of_range) return Number::TooLarge;
    return ec == std::errc() ? Number::Ok : Number::Bad;
}

template <class T>
bool parse_number(const std::string& text, T& out) {
    return read_number(text, out) == Number::Ok;
}

}  // namespace

std::string usage_text() {
    return "用法：cindermoth-sim [--trials 局数] [--seed 种子] [--threads 线程数]\n"
           "  --trials   每个难度、每种打法各跑几局（默认20，0到100000）\n"
           "  --seed     固定洗牌用的随机源，同一种子得出同一份汇总（默认不固定）\n"
           "  --threads  同时开几张牌桌，每张一个游戏对象（默认1，1到256）\n"
           "汇总以JSON印在标准输出；模拟器只用自己的临时存档目录，不碰玩家的存档。\n";
}

ParsedArgs parse_args(const std::vector<std::string>& args) {
    ParsedArgs parsed;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool has_value = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            has_value = true;
        }
        if (name == "--help" || name == "-h") {
            parsed.show_help = true;
            continue;
        }
        if (name != "--trials" && name != "--seed" && name != "--threads") {
            parsed.error = "不认识的参数：" + args[i];
            return parsed;
        }
        // Two values for one option leave the run in doubt: neither is taken.
        if (std::find(given.begin(), given.end(), name) != given.end()) {
            parsed.error = name + " 只能指定一次";
            return parsed;
        }
        given.push_back(name);
        if (!has_value) {
            if (i + 1 >= args.size()) {
                parsed.error = name + " 后面缺少数值";
                return parsed;
            }
            value = args[++i];
        }
        if (name == "--seed") {
            uint64_t seed = 0;
            const Number read = read_number(value, seed);
            if (read == Number::TooLarge) {
                parsed.error = "种子太大：" + value + "（最大为18446744073709551615）";
                return parsed;
            }
            if (read != Number::Ok) {
                parsed.error = "种子必须是不小于0的整数：" + value;
                return parsed;
            }
            parsed.options.seed = seed;
            continue;
        }
        int64_t number = 0;
        if (name == "--trials") {
            if (!parse_number(value, number) || number > 100000) {
                parsed.error = "局数必须是0到100000之间的整数：" + value;
                return parsed;
            }
            parsed.options.trials = number;
        } else {
            if (!parse_number(value, number) || number < 1 || number > 256) {
                parsed.error = "线程数必须是1到256之间的整数：" + value;
                return parsed;
            }
            parsed.options.threads = number;
        }
    }
    return parsed;
}

}  // namespace cindermoth::sim
