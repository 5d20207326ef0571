// For each of 20 boards the simulator draws at random: a calibration run with a profile that
// misses the program's lead-free window, the model fitted to it, the advised profile, and
// the run of that profile on the same board. Prints, per board, the predicted and measured
// peak and time above liquidus and the index the advised run lands with, then the counts
// the advice is measured by, and the time fitting and advice take.
//
//   bench_advice [BOARDS] [FIRST-SEED]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "advice/profile_advice.h"
#include "board_physics.h"
#include "records/recording.h"
#include "station_model.h"

namespace {

constexpr double Interval = 0.5;

FlowProfile startingProfile()
{
    FlowProfile p;
    p.desoldering = false;
    p.celsius = true;
    p.T0 = 100;
    p.TB = 150;
    p.T1 = 150;
    p.S1 = 60;
    p.T2 = 180;
    p.TL = 217; // the liquidus of lead-free solder, which the figures take from the record
    p.S2 = 40;
    p.T3 = 225;
    p.S3 = 20;
    return p;
}

// One run on a fresh, cold board, recorded as the program records it.
Recording runOn(uint32_t board, uint32_t noiseSeed, const FlowProfile& profile, double interval)
{
    StationModel m(noiseSeed);
    m.setBoard(BoardPhysics::random(board));
    m.setFlow(0, profile);
    Recording r;
    r.header.sampleInterval = float(interval);
    r.RefreshHeaderFromStation(m.status());
    for (int i = 0; i < 4; ++i)
        r.TakeSample(m.status(), float(interval));
    m.startProcess();
    const uint32_t ms = uint32_t(std::lround(interval * 1000));
    while (m.isRunning() && !r.isFull()) {
        m.advance(ms);
        r.TakeSample(m.status(), float(interval));
    }
    return r;
}

FlowProfile withValues(FlowProfile f, const AdviceProfile& p)
{
    f.T1 = uint16_t(std::lround(p[ProfileValue::T1]));
    f.S1 = uint16_t(std::lround(p[ProfileValue::S1]));
    f.T2 = uint16_t(std::lround(p[ProfileValue::T2]));
    f.S2 = uint16_t(std::lround(p[ProfileValue::S2]));
    f.T3 = uint16_t(std::lround(p[ProfileValue::T3]));
    f.S3 = uint16_t(std::lround(p[ProfileValue::S3]));
    f.TB = uint16_t(std::lround(p[ProfileValue::TB]));
    return f;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int boards = argc > 1 ? std::atoi(argv[1]) : 20;
    const uint32_t first = argc > 2 ? uint32_t(std::atoi(argv[2])) : 1;
    const ProcessWindow window; // the program's lead-free window
    int peakOk = 0, talOk = 0, landed = 0;
    double slowest = 0;
    std::printf("board  samples  resid  start-idx  advice                          pred-peak  run-peak  "
                "pred-TAL  run-TAL  pred-idx  run-idx  fit+advice\n");
    for (int b = 0; b < boards; ++b) {
        const uint32_t seed = first + uint32_t(b);
        const Recording calibration = runOn(seed, 1000 + seed, startingProfile(), Interval);
        const auto t0 = std::chrono::steady_clock::now();
        const BoardFit fit = BoardFit::fit({{calibration.header, calibration.samples}});
        if (!fit.ok()) {
            std::printf("%5u  refused: %s\n", seed, qPrintable(fit.refusalText(Language::English)));
            continue;
        }
        const ProfileAdvice a = ProfileAdvice::search(fit.model, calibration.header, fit.starts.first(), window, {});
        const double took = seconds(std::chrono::steady_clock::now() - t0);
        slowest = std::max(slowest, took);
        const Recording next = runOn(seed, 2000 + seed, withValues(startingProfile(), a.suggested.profile), Interval);
        const ProcessFigures f = ProcessFigures::of(next.samples, next.header, window);
        const ProcessJudgement j = ProcessJudgement::of(f, window);
        const CurveFigures& p = *a.suggested.figures.tc;
        const double runIndex = j.index ? *j.index : 999;
        const bool peakGood = f.tc && std::abs(p.peak - f.tc->peak) <= 3;
        const bool talGood = f.tc && std::abs(p.timeAboveLiquidus - f.tc->timeAboveLiquidus) <= 5;
        peakOk += peakGood;
        talOk += talGood;
        landed += runIndex < 70;
        std::printf("%5u  %7lld  %5.2f  %9d  T1 %3.0f S1 %3.0f T2 %3.0f S2 %3.0f T3 %3.0f S3 %3.0f  %9.1f  %8.1f  "
                    "%8.1f  %7.1f  %8.1f  %7.1f  %8.3f s\n",
                    seed, qlonglong(calibration.samples.size()), fit.residual, fit.heatingStarts.first(),
                    a.suggested.profile[ProfileValue::T1], a.suggested.profile[ProfileValue::S1],
                    a.suggested.profile[ProfileValue::T2], a.suggested.profile[ProfileValue::S2],
                    a.suggested.profile[ProfileValue::T3], a.suggested.profile[ProfileValue::S3], p.peak,
                    f.tc ? f.tc->peak : 0.0, p.timeAboveLiquidus, f.tc ? f.tc->timeAboveLiquidus : 0.0,
                    a.suggested.index().value_or(999), runIndex, took);
    }
    std::printf("\npeak within 3 C: %d of %d; time above liquidus within 5 s: %d of %d; advised run index below 70 %%: "
                "%d of %d; slowest fit and advice %.3f s\n",
                peakOk, boards, talOk, boards, landed, boards, slowest);

    // A 2,000-sample run: the same profile sampled every 0.2 s.
    const Recording dense = runOn(first, 99, startingProfile(), 0.2);
    const auto t0 = std::chrono::steady_clock::now();
    const BoardFit fit = BoardFit::fit({{dense.header, dense.samples}});
    const ProfileAdvice a = ProfileAdvice::search(fit.model, dense.header, fit.starts.first(), window, {});
    std::printf("%lld samples: fit and advice %.3f s (%s)\n", qlonglong(dense.samples.size()),
                seconds(std::chrono::steady_clock::now() - t0), a.changed ? "changed" : "kept");
    return 0;
}
