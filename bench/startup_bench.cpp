// kivo_studio's start-up to the first frame of its main window: this program starts itself
// again as the program (kivo_studio's own start-up function, loading "qrc:/main.qml" on the
// offscreen platform unless QT_QPA_PLATFORM names another), and the child reports through a
// pipe when its window has swapped its first frame, when the interface document behind the
// splash has finished loading and when the next frame has shown it. The time runs from the process start, so it holds everything a
// user waits for: loading the libraries, the application object, the worker thread, the QML
// engine and the window. Each run has a home, settings store and data folders of its own.
//
//   BM_StartToFirstFrame             manual time: start to the first frame, with the QML
//                                    disk cache of an earlier start (the usual start);
//                                    "interface_ms" start to the end of the interface load,
//                                    "interface_frame_ms" to the first frame after it (the
//                                    main stage under the fading splash),
//                                    "interface_loaded" 1 when it loaded, 0 when it failed
//   BM_StartToFirstFrameColdCache    the same with an empty cache folder each time (the first
//                                    start after an installation)
//   BM_InitToLicenceDialog           manual time: the main stage's init() (as the splash has
//                                    gone) to the licence dialog on screen with page 1 of its
//                                    document shown and Accept offered, on a fresh settings
//                                    store each time (first start) and a warm QML cache; the
//                                    child times it itself, to within its 1 ms poll;
//                                    "opened_ms" init() to the end of the dialog's slide-in

#include "studio.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Set in the child's environment: run as the program and report to this file descriptor.
constexpr const char* kChildVariable = "KIVO_STARTUP_BENCH_REPORT_FD";
// Set in the child's environment to "licence": stay up to the licence dialog and time it.
constexpr const char* kModeVariable = "KIVO_STARTUP_BENCH_MODE";
constexpr int kReportFd = 3;
constexpr int kChildDeadlineMs = 60000;

// The Loader's status values.
constexpr int kLoaderReady = 1;
constexpr int kLoaderLoading = 2;

void report(int fd, const char* line)
{
    const size_t length = std::strlen(line);
    // One short write on a pipe is atomic; a failed report shows as a missing line.
    if (::write(fd, line, length) != static_cast<ssize_t>(length))
        std::fprintf(stderr, "startup_bench: report failed\n");
}

// The child's watch on the licence check: init() opens the dialog (it turns visible at once),
// then the dialog's first page renders and Accept is offered ("documentShown"); the time runs
// to the first frame after that. Reports "licence <ms> <opened ms>".
void watchLicence(QQuickWindow* window, QQmlApplicationEngine& engine, int fd, std::atomic<int>* frames)
{
    auto* poll = new QTimer(&engine);
    auto* clock = new QElapsedTimer;
    clock->start();
    struct Watch {
        QObject* dialog = nullptr;
        qint64 openedAt = -1;    // ns on the clock: init() made the dialog visible
        qint64 shownAt = -1;     // document shown
        qint64 shownFrameAt = -1; // the first frame after that
        qint64 slidInAt = -1;    // enter transition over
        int framesAtShown = -1;
    };
    auto* watch = new Watch;
    QObject::connect(poll, &QTimer::timeout, &engine, [=] {
        const qint64 now = clock->nsecsElapsed();
        if (now / 1000000 > kChildDeadlineMs) {
            poll->stop();
            report(fd, "deadline\n");
            QCoreApplication::exit(3);
            return;
        }
        if (!watch->dialog) {
            watch->dialog = window->findChild<QObject*>(QStringLiteral("licenseDialog"));
            return;
        }
        if (watch->openedAt < 0) {
            if (watch->dialog->property("visible").toBool())
                watch->openedAt = now;
            return;
        }
        if (watch->slidInAt < 0 && watch->dialog->property("opened").toBool())
            watch->slidInAt = now;
        if (watch->shownAt < 0) {
            if (watch->dialog->property("documentShown").toBool()) {
                watch->shownAt = now;
                watch->framesAtShown = frames->load();
            }
            return;
        }
        if (watch->shownFrameAt < 0 && frames->load() > watch->framesAtShown)
            watch->shownFrameAt = now;
        if (watch->shownFrameAt >= 0 && watch->slidInAt >= 0) {
            poll->stop();
            const double shownMs = double(watch->shownFrameAt - watch->openedAt) / 1e6;
            const double openedMs = double(watch->slidInAt - watch->openedAt) / 1e6;
            const std::string line = "licence " + std::to_string(shownMs) + " " + std::to_string(openedMs) + "\n";
            report(fd, line.c_str());
            QCoreApplication::quit();
        }
    });
    poll->start(1);
}

// The child: the program's start-up, watched from the inside.
int runAsProgram(int argc, char** argv, int fd)
{
    StudioOptions options;
    const bool licenceMode = qEnvironmentVariable(kModeVariable) == QLatin1String("licence");
    options.afterLoad = [fd, licenceMode](QQmlApplicationEngine& engine) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        if (!window) {
            report(fd, "no-window\n");
            QCoreApplication::exit(2);
            return;
        }
        // Frames are swapped in the render thread or the GUI thread, depending on the render
        // loop; the count is the one thing both sides share.
        auto* frames = new std::atomic<int>(0);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [fd, frames] {
                if (frames->fetch_add(1) == 0)
                    report(fd, "first-frame\n");
            },
            Qt::DirectConnection);
        if (licenceMode) {
            watchLicence(window, engine, fd, frames);
            return;
        }
        auto* poll = new QTimer(&engine);
        auto* clock = new QElapsedTimer;
        auto* framesAtLoad = new int(-1);
        clock->start();
        QObject::connect(poll, &QTimer::timeout, &engine, [=] {
            if (clock->elapsed() > kChildDeadlineMs) {
                poll->stop();
                report(fd, "deadline\n");
                QCoreApplication::exit(3);
                return;
            }
            if (*framesAtLoad < 0) {
                auto* loader = window->findChild<QQuickItem*>(QStringLiteral("appLoader"));
                const int status = loader ? loader->property("status").toInt() : -1;
                if (status == kLoaderLoading || frames->load() == 0)
                    return;
                *framesAtLoad = frames->load();
                report(fd, status == kLoaderReady ? "interface-loaded\n" : "interface-failed\n");
                return;
            }
            // The first frame that shows the loaded interface (or the failure) behind the splash.
            if (frames->load() > *framesAtLoad) {
                poll->stop();
                report(fd, "interface-frame\n");
                QCoreApplication::quit();
            }
        });
        poll->start(1);
    };
    return runKivoStudio(argc, argv, options);
}

struct Launch {
    double firstFrameSeconds = 0;
    double interfaceSeconds = 0;
    double interfaceFrameSeconds = 0;
    bool interfaceLoaded = false;
    // Licence runs only.
    double licenceMs = 0;
    double licenceOpenedMs = 0;
};

std::string selfPath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

// The environment of one child: ours, with its own home and folders and the report channel.
std::vector<std::string> childEnvironment(const std::string& home, const std::string& cache, bool licence)
{
    const std::vector<std::pair<std::string, std::string>> overrides = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/config"},
        {"XDG_DATA_HOME", home + "/data"},
        {"XDG_CACHE_HOME", cache},
        {kChildVariable, std::to_string(kReportFd)},
        {kModeVariable, licence ? "licence" : "start"},
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        bool replaced = false;
        for (const auto& [name, value] : overrides)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);
    if (!std::getenv("QT_QPA_PLATFORM"))
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

std::optional<Launch> launchProgram(const std::string& home, const std::string& cache, std::string& error,
                                    bool licence = false)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kReportFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const std::string program = selfPath();
    std::vector<std::string> environment = childEnvironment(home, cache, licence);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        error = std::string("posix_spawn: ") + std::strerror(spawned);
        return std::nullopt;
    }

    Launch launch;
    bool sawFrame = false;
    bool sawInterface = false;
    bool sawInterfaceFrame = false;
    bool sawLicence = false;
    std::string pending;
    while (true) {
        pollfd waitFor{pipeFds[0], POLLIN, 0};
        if (::poll(&waitFor, 1, kChildDeadlineMs + 5000) <= 0)
            break;
        char chunk[256];
        const ssize_t got = ::read(pipeFds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        pending.append(chunk, static_cast<size_t>(got));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "first-frame") {
                launch.firstFrameSeconds = seconds;
                sawFrame = true;
            } else if (line == "interface-loaded" || line == "interface-failed") {
                launch.interfaceSeconds = seconds;
                launch.interfaceLoaded = line == "interface-loaded";
                sawInterface = true;
            } else if (line == "interface-frame") {
                launch.interfaceFrameSeconds = seconds;
                sawInterfaceFrame = true;
            } else if (line.rfind("licence ", 0) == 0
                       && std::sscanf(line.c_str(), "licence %lf %lf", &launch.licenceMs, &launch.licenceOpenedMs) == 2) {
                sawLicence = true;
            } else {
                error = "the program reported " + line;
            }
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool complete = licence ? sawFrame && sawLicence : sawFrame && sawInterface && sawInterfaceFrame;
    if (!complete) {
        if (error.empty())
            error = "the program ended before its first frame (status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the program ended with status " + std::to_string(status);
        return std::nullopt;
    }
    return launch;
}

void runStartups(benchmark::State& state, bool freshCache)
{
    QTemporaryDir home;
    const std::string homePath = home.path().toStdString();
    const std::string sharedCache = homePath + "/cache";
    std::string error;
    // An unmeasured first start fills the shared cache and makes the application folders.
    if (!launchProgram(homePath, sharedCache, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double interfaceSeconds = 0;
    double interfaceFrameSeconds = 0;
    double loaded = 0;
    int run = 0;
    for (auto _ : state) {
        const std::string cache = freshCache ? homePath + "/cache" + std::to_string(++run) : sharedCache;
        const std::optional<Launch> launch = launchProgram(homePath, cache, error);
        if (!launch) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(launch->firstFrameSeconds);
        interfaceSeconds += launch->interfaceSeconds;
        interfaceFrameSeconds += launch->interfaceFrameSeconds;
        loaded += launch->interfaceLoaded ? 1 : 0;
        if (freshCache)
            QDir(QString::fromStdString(cache)).removeRecursively();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["interface_ms"] = 1000.0 * interfaceSeconds / runs;
    state.counters["interface_frame_ms"] = 1000.0 * interfaceFrameSeconds / runs;
    state.counters["interface_loaded"] = loaded / runs;
}

// Every measured start has a settings store of its own, so each one meets the licence check
// of a first start; the QML cache is the one an unmeasured start filled.
void BM_InitToLicenceDialog(benchmark::State& state)
{
    QTemporaryDir base;
    const std::string basePath = base.path().toStdString();
    const std::string cache = basePath + "/cache";
    std::string error;
    QDir().mkpath(QString::fromStdString(basePath + "/warm"));
    if (!launchProgram(basePath + "/warm", cache, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double openedMs = 0;
    int run = 0;
    for (auto _ : state) {
        const std::string home = basePath + "/home" + std::to_string(++run);
        QDir().mkpath(QString::fromStdString(home));
        const std::optional<Launch> launch = launchProgram(home, cache, error, true);
        if (!launch) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(launch->licenceMs / 1000.0);
        openedMs += launch->licenceOpenedMs;
        QDir(QString::fromStdString(home)).removeRecursively();
    }
    state.counters["opened_ms"] = openedMs / static_cast<double>(state.iterations());
}

void BM_StartToFirstFrame(benchmark::State& state) { runStartups(state, false); }
void BM_StartToFirstFrameColdCache(benchmark::State& state) { runStartups(state, true); }

BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameColdCache)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitToLicenceDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const char* reportFd = std::getenv(kChildVariable);
    if (reportFd)
        return runAsProgram(argc, argv, std::atoi(reportFd));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
