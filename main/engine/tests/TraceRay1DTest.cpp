/*
 * Tests TraceRay1D against closed forms and an independent shooting solution. Trace wraps the call
 * and returns all six outputs in one Ray, and ShootDirect bisects on the take-off sine to
 * reproduce an up-going direct ray through flat layers. The cases cover the head wave beyond
 * crossover, a straight ray in one layer, direct rays across several layers, a slower layer that
 * cannot refract, the station level and negative depths, and the models that must be refused.
 */
#include "main/engine/TraceRay1D.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;

namespace {

// Factor from radians to degrees.
constexpr double Deg = 180.0 / 3.14159265358979323846;

struct Ray {
    // Defaults lie outside every expected value, so an output that TraceRay1D leaves unwritten
    // fails the checks instead of matching by chance.
    double time = -1, takeoff = -1, incidence = -1, length = -1;
    std::uint8_t direct = 9;
    std::int32_t refractor = -1;
};

Ray Trace(double level, double depth, double distance, std::vector<double> tops,
          std::vector<double> velocities)
{
    Ray r;
    TraceRay1D(level, depth, distance, tops, velocities, r.time, r.takeoff, r.direct, r.incidence,
               r.refractor, r.length);
    return r;
}

// Independent solution of the up-going direct ray: bisection on the sine of the take-off angle in
// the source layer until the horizontal distance matches, then time and length summed per layer.
struct Shot {
    double time, takeoff, incidence, length;
};

Shot ShootDirect(double level, double depth, double distance, const std::vector<double>& givenTops,
                 const std::vector<double>& v)
{
    // Mirrors the shift the tested function is expected to make: the first top is the surface,
    // deeper tops are moved down by the station level, and the source lies at depth + level below
    // the station.
    std::vector<double> top = givenTops;
    top[0] = 0;
    for (std::size_t k = 1; k < top.size(); ++k)
        top[k] += level;
    const double z = depth + level;
    std::size_t j = 0;
    // The source layer is the last one whose top lies above z; a source exactly on a top belongs
    // to the layer above it.
    while (j + 1 < top.size() && z > top[j + 1])
        ++j;
    auto walk = [&](double u, double& x, double& t, double& len) {
        x = t = len = 0;
        for (std::size_t l = 0; l <= j; ++l) {
            const double thick = l == j ? z - top[j] : top[l + 1] - top[l];
            // Snell's law: the sine in layer l is u * v[l] / v[j], where u is the sine in the
            // source layer j.
            const double s = u * v[l] / v[j];
            const double c = std::sqrt(1 - s * s);
            x += thick * s / c;
            len += thick / c;
            t += thick / c / v[l];
        }
    };
    double vmax = 0;
    for (std::size_t l = 0; l <= j; ++l)
        vmax = std::max(vmax, v[l]);
    // The upper bound stays just below v[j]/vmax, so the sine in the fastest layer crossed stays
    // below 1 and the square root stays real.
    double lo = 0, hi = v[j] / vmax * (1 - 1e-15), x, t, len;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        // Distance grows with u, so a short ray raises the lower bound; 200 halvings go far past
        // double precision.
        walk(mid, x, t, len);
        (x < distance ? lo : hi) = mid;
    }
    const double u = (lo + hi) / 2;
    walk(u, x, t, len);
    // The take-off is measured from straight down, so an up-going ray gets 180 minus its angle
    // from the vertical; the incidence is the angle in the top layer.
    return {t, 180 - std::asin(u) * Deg, std::asin(u * v[0] / v[j]) * Deg, len};
}

} // namespace

TEST(TraceRay1D, HeadWaveBeyondCrossoverMatchesClosedForm)
{
    const double v1 = 5, v2 = 7, H = 10;
    const double critical = std::asin(v1 / v2);
    for (double z : {1.0, 4.0, 9.0})
        for (double delta : {60.0, 85.0, 140.0}) {
            SCOPED_TRACE(testing::Message() << "z=" << z << " delta=" << delta);
            const Ray r = Trace(0, z, delta, {0, H}, {v1, v2});
            // The head wave runs down and back up through layer 1 at the critical angle; for z = 1
            // and delta = 60 this gives 60/7 + 19*0.700/5, about 11.23.
            const double time = delta / v2 + (2 * H - z) * std::cos(critical) / v1;
            // Two slant legs of total height 2H - z, plus the part along the refractor, which
            // stays positive for every case here: 60 - 19*1.02, about 40.6.
            const double length =
                (2 * H - z) / std::cos(critical) + delta - (2 * H - z) * std::tan(critical);
            EXPECT_NEAR(r.time, time, 1e-9);
            EXPECT_NEAR(r.length, length, 1e-9);
            EXPECT_NEAR(r.takeoff, critical * Deg, 1e-9);
            EXPECT_NEAR(r.incidence, critical * Deg, 1e-9);
            // refractor is the 1-based number of the refracting layer, and direct is 0 for a head
            // wave.
            EXPECT_EQ(r.direct, 0);
            EXPECT_EQ(r.refractor, 2);
        }
}

TEST(TraceRay1D, SourceInFirstLayerNearStationGivesStraightRay)
{
    const double z = 4, delta = 5;
    const Ray r = Trace(0, z, delta, {0, 10}, {5, 7});
    const double len = std::sqrt(z * z + delta * delta);
    EXPECT_NEAR(r.time, len / 5, 1e-12);
    EXPECT_NEAR(r.length, len, 1e-12);
    // For z = 4 and delta = 5 the sine is 5/sqrt(41), so the take-off is about 180 - 51.34 =
    // 128.66.
    EXPECT_NEAR(r.takeoff, 180 - std::asin(delta / len) * Deg, 1e-9);
    EXPECT_NEAR(r.incidence, std::asin(delta / len) * Deg, 1e-9);
    EXPECT_EQ(r.direct, 1);
    EXPECT_EQ(r.refractor, 0);
}

TEST(TraceRay1D, DirectRayThroughLayersMatchesShooting)
{
    struct Case {
        double level, depth, distance;
        std::vector<double> tops, v;
    };
    const Case cases[] = {
        {0.0, 10.0, 15.0, {0, 2, 30}, {4, 6, 8}},
        {0.0, 9.0, 12.0, {0, 1.5, 4, 30}, {3, 4.5, 6, 8}},
        {0.3, 6.0, 3.0, {0, 1, 3, 40}, {3.5, 5, 5.5, 8}},
        {0.0, 7.0, 0.5, {0, 2, 50}, {4, 6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth=" << c.depth << " distance=" << c.distance);
        const Ray r = Trace(c.level, c.depth, c.distance, c.tops, c.v);
        const Shot s = ShootDirect(c.level, c.depth, c.distance, c.tops, c.v);
        EXPECT_EQ(r.direct, 1);
        EXPECT_NEAR(r.time, s.time, 1e-4);
        EXPECT_NEAR(r.length, s.length, 1e-3);
        EXPECT_NEAR(r.takeoff, s.takeoff, 0.05);
        EXPECT_NEAR(r.incidence, s.incidence, 0.05);
    }
}

TEST(TraceRay1D, SlowerLayerNeverCarriesAHeadWave)
{
    // Layer 2 is slower than layer 1: only layer 3 can refract.
    const Ray r = Trace(0, 2, 150, {0, 5, 10}, {6, 5, 7});
    EXPECT_EQ(r.refractor, 3);
    EXPECT_EQ(r.direct, 0);
    // The source lies in layer 1, so the critical angle toward layer 3 is asin(6/7); the slower
    // layer 2 only bends the ray on the way and does not change this angle.
    EXPECT_NEAR(r.takeoff, std::asin(6.0 / 7.0) * Deg, 1e-9);
}

TEST(TraceRay1D, NegativeDepthIsTheSurfaceAndStationLevelShiftsTheModel)
{
    // A station 0.5 km above the datum: a surface source lies 0.5 km below it, less the
    // 0.0001 km that keeps it off the given top at 0.
    const Ray a = Trace(0.5, -3, 4, {0, 10}, {5, 7});
    const Ray b = Trace(0.5, 0, 4, {0, 10}, {5, 7});
    // A negative depth gives exactly the same ray as depth 0.
    EXPECT_DOUBLE_EQ(a.time, b.time);
    EXPECT_NEAR(a.time, std::sqrt(0.4999 * 0.4999 + 16) / 5, 1e-12);
}

TEST(TraceRay1D, RefusesModelsItCannotTrace)
{
    double t = 0, to = 0, inc = 0, len = 0;
    std::uint8_t dir = 0;
    std::int32_t refr = 0;
    // These are refused in turn: an empty model, velocities shorter than tops, a zero velocity, a
    // NaN depth, and tops that are not increasing.
    EXPECT_THROW(TraceRay1D(0, 5, 10, {}, {}, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(TraceRay1D(0, 5, 10, {0, 5}, {5}, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(TraceRay1D(0, 5, 10, {0, 5}, {5, 0}, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(TraceRay1D(0, NAN, 10, {0, 5}, {5, 6}, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
    EXPECT_THROW(TraceRay1D(0, 5, 10, {0, 8, 5}, {5, 6, 7}, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
    // A surface source with the station on the datum lies on the model's top.
    EXPECT_THROW(TraceRay1D(0, 0, 10, {0, 5}, {5, 6}, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
    // Tops 0, 1, 2 and so on increase and all speeds are valid, so only the layer count, one more
    // than MaxRayLayers, is wrong.
    std::vector<double> many(MaxRayLayers + 1, 1.0), speeds(MaxRayLayers + 1, 5.0);
    for (std::size_t k = 0; k < many.size(); ++k)
        many[k] = static_cast<double>(k);
    EXPECT_THROW(TraceRay1D(0, 5, 10, many, speeds, t, to, dir, inc, refr, len), Orvanda::OrvEWrongOperation);
}
