// main of the benchmarks that build parts of the interface: an offscreen application in the
// program's style, with the program's types registered, before Google Benchmark runs.
// The application lives on main's stack: a static one would be destroyed after Qt's own
// globals at exit and crash there.

#include "studio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QQuickStyle>
#include <QTemporaryDir>

#include <vector>

namespace {

// The console's report, and whether a benchmark stopped with an error: these benchmarks stop
// with one when what they build does not come up, and their smoke run must then fail.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            errorOccurred = errorOccurred || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }

    bool errorOccurred = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scene graph renders in this thread, so its work counts in a frame's time.
    qputenv("QT_QUICK_BACKEND", "software");
    // The style keeps its settings in a store of this run only.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    // Qt Charts draws through the widgets' graphics scene, which needs a QApplication.
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orvan.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio Bench"));
    // The controls draw in the style the program sets, so they cost what they cost there.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerStudioTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errorOccurred ? 1 : 0;
}
