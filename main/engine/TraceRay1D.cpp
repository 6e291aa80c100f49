/*
 * Finds the first-arriving ray between a source and a station in a stack of flat,
 * constant-velocity layers. TraceRay1D checks the inputs, scales them by 10 and builds 1-based
 * layer arrays in a Layers record. It then calls CalcFirstArrival1D, which runs SetupLayers1D to
 * fix the source layer and TraceRefractedRay1D to get the fastest head wave and its crossover
 * distance. TraceDirectRay1D runs only when the distance does not exceed that crossover, and its
 * time is then compared with the head wave's. Results go out through the reference parameters, and
 * the ray length is scaled back by 0.1 at the end.
 */
#include "main/engine/TraceRay1D.h"

#include "main/core/OrvException.h"

#include <cmath>

// The computation follows the classic layered-model first-arrival routine: arrays are 1-based
// (element 0 unused), all lengths are scaled by 10 on entry and the constants below apply to the
// scaled values.

namespace Tavo {
namespace {

using Array = std::vector<double>;

// Sentinel for a missing ray or term. The code tests it by exact equality and by ordering, so
// every real time and distance has to stay below it.
constexpr double NoRay = 100000.0;
constexpr double RadToDeg = 180.0 / 3.14159265358979323846;

// Square root of a term that is positive for every ray the bounds allow; a term that rounding drives
// to 0 or below is held at a tiny positive value instead of giving a division by zero or NaN.
double GuardedRoot(double AValue)
{
    const double s = AValue > 0.0 ? std::sqrt(AValue) : 0.0;
    return s > 1e-20 ? s : 1e-20;
}

// The per-layer arrays are indexed 1..n and slot 0 is unused. TraceRay1D fills v and top, and
// SetupLayers1D fills vsq and thk. thk[n] stays 0 because the deepest layer has no bottom.
struct Layers {
    int n = 0;
    Array v, vsq, top, thk;
    int j = 0;    // source layer
    double h = 0; // source depth below the top of its layer
};

// The source layer is the one just above the first top lying at or below z. Since top[1] is 0 and
// z is above 0, j is at least 1, and a source below every top lands in layer n. Example: tops 0,
// 50, 200 and z = 120 give j = 2 and h = 70.
void SetupLayers1D(Layers& L, double z)
{
    L.vsq.assign(L.n + 1, 0.0);
    L.thk.assign(L.n + 1, 0.0);
    for (int k = 1; k <= L.n; ++k)
        L.vsq[k] = L.v[k] * L.v[k];
    L.j = L.n;
    for (int k = 1; k <= L.n; ++k)
        if (z <= L.top[k]) {
            L.j = k - 1;
            break;
        }
    for (int k = 1; k <= L.n - 1; ++k)
        L.thk[k] = L.top[k + 1] - L.top[k];
    L.h = z - L.top[L.j];
}

// A layer that is not strictly faster than every layer above it has no critical angle for all of
// them, so it carries no head wave; its square-root terms would also be negative.
bool SlowerThanSomeLayerAbove(const Layers& L, int m)
{
    for (int l = 1; l < m; ++l)
        if (L.vsq[m] <= L.vsq[l])
            return true;
    return false;
}

// For each layer m below the source that can carry a head wave, this sums over the layers above it
// three quantities: the time term thk*cos(i)/v[l], the horizontal offset thk*tan(i) and the path
// length thk/cos(i), where sin(i) = v[l]/v[m]. Layers above the source layer are crossed once, on
// the station leg only. The source layer and those below it are counted twice, and the part of the
// source layer above the source is removed in TraceRefractedRay1D.
void CalcRefractionTerms1D(const Layers& L, Array& T, Array& D, Array& Len)
{
    T.assign(L.n + 1, NoRay);
    D.assign(L.n + 1, NoRay);
    Len.assign(L.n + 1, NoRay);
    for (int m = L.j + 1; m <= L.n; ++m) {
        if (SlowerThanSomeLayerAbove(L, m))
            continue;
        double ta = 0, da = 0, la = 0, tb = 0, db = 0, lb = 0;
        for (int l = 1; l < m; ++l) {
            const double s = std::sqrt(L.vsq[m] - L.vsq[l]);
            const double tt = L.thk[l] * s / (L.v[l] * L.v[m]);
            const double dd = L.thk[l] * L.v[l] / s;
            const double ll = L.thk[l] * L.v[m] / s;
            if (l < L.j) {
                ta += tt; da += dd; la += ll;
            } else {
                tb += tt; db += dd; lb += ll;
            }
        }
        T[m] = ta + 2.0 * tb;
        D[m] = da + 2.0 * db;
        Len[m] = la + 2.0 * lb;
    }
}

struct Refracted {
    int k = 0;
    double time = NoRay;
    double crossover = NoRay;
    double length = NoRay;
};

// Chooses the head-wave layer with the smallest time at distance delta. A layer is dropped when
// its down and up legs alone cover more than delta. The crossover distance is computed from the
// shallowest head-wave layer mx, not from the chosen one.
Refracted TraceRefractedRay1D(const Layers& L, double delta)
{
    Array T, D, Len;
    CalcRefractionTerms1D(L, T, D, Len);
    Refracted r;
    Array tj(L.n + 1, NoRay);
    const int j = L.j;
    for (int m = j + 1; m <= L.n; ++m) {
        double time = NoRay, length = NoRay;
        if (T[m] != NoRay) {
            const double s = std::sqrt(L.vsq[m] - L.vsq[j]);
            // Takes off the h of the source layer that the downgoing leg does not cross. tj is
            // then the intercept time, and dj is the horizontal distance spent on the down and up
            // legs.
            tj[m] = T[m] - L.h * s / (L.v[m] * L.v[j]);
            const double dj = D[m] - L.h * L.v[j] / s;
            const double lj = Len[m] - L.h * L.v[m] / s;
            time = tj[m] + delta / L.v[m];
            length = lj + (delta - dj);
            if (dj > delta) {
                time = NoRay;
                length = NoRay;
            }
        }
        // Strict less-than means an equal time keeps the shallower layer, and a NoRay time never
        // wins.
        if (time < r.time) {
            r.k = m;
            r.time = time;
            r.length = length;
        }
    }
    if (r.time == NoRay) {
        r.k = 0;
        r.crossover = NoRay;
        return r;
    }
    // At least one T[m] is not NoRay here, so mx stops at a head-wave layer no deeper than n.
    int mx = j + 1;
    while (mx <= L.n && T[mx] == NoRay)
        ++mx;
    // With the source in the top layer the direct ray travels at v[1]. Setting delta/v[1] equal to
    // delta/v[mx] + tj gives delta = tj*v[mx]*v[1]/(v[mx]-v[1]); for example, tj 1, v[1] 50 and
    // v[mx] 100 give a crossover of 100.
    if (j == 1) {
        r.crossover = tj[mx] * L.v[mx] * L.v[1] / (L.v[mx] - L.v[1]);
        return r;
    }
    // Time term of the fastest layer at or above the source whose top carries a head wave.
    int m = j;
    double value = 0;
    // Walks upwards from the source layer until a layer can carry a head wave. The loop stops
    // after evaluating layer 2, and jx is the last layer evaluated.
    do {
        value = 0;
        if (SlowerThanSomeLayerAbove(L, m))
            value = NoRay;
        else
            for (int l = 1; l < m; ++l)
                value += L.thk[l] * std::sqrt(L.vsq[m] - L.vsq[l]) / (L.v[l] * L.v[m]);
        --m;
    } while (value >= NoRay && m != 1);
    const int jx = m + 1;
    // If no layer from the source up to layer 2 qualifies, the top-layer formula is used, which
    // equals a time term of 0 for layer 1.
    if (value < NoRay)
        r.crossover = (tj[mx] - value) * L.v[mx] * L.v[jx] / (L.v[mx] - L.v[jx]);
    else
        r.crossover = tj[mx] * L.v[mx] * L.v[1] / (L.v[mx] - L.v[1]);
    return r;
}

struct DirectRay {
    double time = 0;
    double u = 0; // sine of the take-off angle from the vertical
    double x = 0; // horizontal distance travelled in the source layer
    double length = 0;
};

// Horizontal distance covered in the layers above the source by a ray leaving it with sine u.
double DistanceAbove(const Layers& L, double u, double usq)
{
    double sum = 0;
    for (int l = 1; l < L.j; ++l)
        sum += L.thk[l] * u / GuardedRoot(L.vsq[L.j] / L.vsq[l] - usq);
    return sum;
}

// Finds the direct ray by regula falsi on x, the horizontal distance covered inside the source
// layer. Each trial x gives the sine u through h, and DistanceAbove adds the offsets in the upper
// layers until the total matches delta within 0.02. A source in the top layer needs no search,
// since the ray is the straight line to the station.
DirectRay TraceDirectRay1D(const Layers& L, double delta, double z)
{
    DirectRay d;
    const int j = L.j;
    const double h = L.h;
    if (j == 1) {
        const double r = std::sqrt(z * z + delta * delta);
        d.time = r / L.v[1];
        d.u = delta / r;
        d.x = delta;
        d.length = r;
        return d;
    }
    // The fastest layer at or above the source bounds the sine: keeping u at or below v[j]/vmax
    // keeps u*v[l]/v[j] at or below 1 in every layer. Ties keep the source layer.
    int fastest = j;
    double tmax = h;
    double vmax = L.v[j];
    for (int l = 1; l < j; ++l)
        if (L.v[l] > vmax) {
            fastest = l;
            vmax = L.v[l];
            tmax = L.thk[l];
        }
    if (tmax <= 0.05)
        tmax = 0.05;
    // ua uses the full depth z and ub only tmax, so ub is at least ua unless the 0.05 floor
    // exceeds z. Squares at or above 1 are capped at 0.99999 to keep the roots real.
    const double ua = (L.v[j] / vmax) * delta / std::sqrt(delta * delta + z * z);
    const double ub = (L.v[j] / vmax) * delta / std::sqrt(delta * delta + tmax * tmax);
    const double uasq = ua * ua >= 1.0 ? 0.99999 : ua * ua;
    const double ubsq = ub * ub >= 1.0 ? 0.99999 : ub * ub;
    double xa = h * ua / std::sqrt(1.0 - uasq);
    // When the source layer is the fastest, the far end of the bracket puts the whole distance
    // inside the source layer.
    double xb = fastest == j ? delta : h * ub / std::sqrt(1.0 - ubsq);
    double dela = xa + DistanceAbove(L, ua, uasq);
    double delb = xb + DistanceAbove(L, ub, ubsq);

    double x = 0, u = 0, del = 0;
    for (int iteration = 0; iteration < 25; ++iteration) {
        // Once the two ends lie within 0.02 of each other, the midpoint of x is taken without
        // another evaluation.
        if (delb - dela < 0.02) {
            x = (xa + xb) / 2.0;
            u = x / std::sqrt(x * x + h * h);
            break;
        }
        // Secant step between the bracket ends. The end lying on the same side of delta as the new
        // point is then replaced.
        x = xa + (delta - dela) * (xb - xa) / (delb - dela);
        u = x / std::sqrt(x * x + h * h);
        del = x + DistanceAbove(L, u, u * u);
        if (std::fabs(del - delta) < 0.02)
            break;
        if (del - delta < 0) {
            xa = x;
            dela = del;
        } else {
            xb = x;
            delb = del;
        }
    }
    // The total is the source-layer leg plus each upper layer's thk/cos term. Here cos equals
    // GuardedRoot(...)*v[l]/v[j], which gives thk*v[j]/(v[l]^2*s) for time and thk*v[j]/(v[l]*s)
    // for length.
    const double inLayer = std::sqrt(x * x + h * h);
    d.time = inLayer / L.v[j];
    d.length = inLayer;
    for (int l = 1; l < j; ++l) {
        const double s = GuardedRoot(L.vsq[j] / L.vsq[l] - u * u);
        d.time += L.thk[l] * L.v[j] / (L.vsq[l] * s);
        d.length += L.thk[l] * L.v[j] / (L.v[l] * s);
    }
    // The remaining miss del - delta is removed to first order, using u/v[j] per unit distance for
    // time and u for length.
    d.time -= (u / L.v[j]) * (del - delta);
    d.length -= (del - delta) * u;
    d.u = u;
    d.x = x;
    return d;
}

// The head-wave angles are set only when a refractor exists; otherwise the angles keep the
// caller's values unless the direct ray replaces them. Beyond the crossover the head wave stands
// without tracing the direct ray. With no head wave the crossover is NoRay, so the direct ray is
// traced for any delta up to NoRay.
void CalcFirstArrival1D(double delta, double z, Layers& L, double& time, double& takeoff,
                        std::uint8_t& direct, double& incidence, std::int32_t& refractor,
                        double& length)
{
    refractor = 0;
    direct = 0;
    SetupLayers1D(L, z);
    const Refracted r = TraceRefractedRay1D(L, delta);
    refractor = r.k;
    time = r.time;
    length = r.length;
    if (r.k > 0) {
        // The take-off is the critical angle, with sin = v[j]/v[k]. By Snell's law through the
        // layers, the incidence at the station has sin = v[1]/v[k].
        takeoff = std::asin(L.v[L.j] / L.v[r.k]) * RadToDeg;
        incidence = std::asin(L.v[1] / L.v[r.k]) * RadToDeg;
    }
    if (delta > r.crossover)
        return;
    const DirectRay d = TraceDirectRay1D(L, delta, z);
    // The direct ray wins only when strictly faster. Its take-off is measured from the downward
    // vertical, hence 180 minus asin(u), and its incidence follows by Snell's law: sin =
    // u*v[1]/v[j].
    if (r.time > d.time) {
        time = d.time;
        length = d.length;
        takeoff = 180.0 - std::asin(d.u) * RadToDeg;
        incidence = std::asin(std::sin(takeoff / RadToDeg) * L.v[1] / L.v[L.j]) * RadToDeg;
        direct = 1;
    }
}

void Refuse(const char* AText) { throw Orvanda::OrvEWrongOperation(AText); }

} // namespace

// Travel time stays in seconds because lengths and velocities are both multiplied by 10.
void TraceRay1D(double StationLevel, double Depth, double Distance, std::vector<double> Tops,
                std::vector<double> Velocities, double& TravelTime, double& Takeoff,
                std::uint8_t& Direct, double& Incidence, std::int32_t& Refractor,
                double& RayLength)
{
    if (Tops.empty() || Tops.size() != Velocities.size())
        Refuse("The layered velocity model needs as many layer tops as velocities, at least one.");
    if (Tops.size() > static_cast<std::size_t>(MaxRayLayers))
        Refuse("The layered velocity model has too many layers.");
    if (!std::isfinite(StationLevel) || !std::isfinite(Depth) || !std::isfinite(Distance))
        Refuse("The ray geometry is not a finite number.");
    for (std::size_t k = 0; k < Tops.size(); ++k)
        if (!std::isfinite(Tops[k]) || !std::isfinite(Velocities[k]) || !(Velocities[k] > 0.0))
            Refuse("The layered velocity model holds a value that is not usable.");

    const double scale = 10.0;
    StationLevel *= scale;
    Depth *= scale;
    Distance *= scale;
    for (std::size_t k = 0; k < Tops.size(); ++k) {
        Tops[k] *= scale;
        Velocities[k] *= scale;
    }
    // top[] and z carry the same StationLevel offset, so comparing Depth with Tops compares the
    // source with the layer tops. A source within 0.0001 of a top is moved 0.001 upwards.
    if (Depth < 0.0)
        Depth = 0.0;
    // Keep the source off the layer boundaries.
    for (const double top : Tops)
        if (std::fabs(Depth - top) < 0.0001)
            Depth -= 0.001;

    Layers L;
    L.n = static_cast<int>(Tops.size());
    L.top.assign(L.n + 1, 0.0);
    L.v.assign(L.n + 1, 0.0);
    // The model's top is fixed at 0 whatever Tops[0] holds. Deeper tops are shifted by
    // StationLevel into the same frame as z.
    L.top[1] = 0.0;
    for (int k = 2; k <= L.n; ++k)
        L.top[k] = Tops[k - 1] + StationLevel;
    for (int k = 1; k <= L.n; ++k)
        L.v[k] = Velocities[k - 1];
    // This also refuses a second top that the shift puts above 0; for example, StationLevel -1 km
    // with Tops[1] 0.5 km gives top[2] = -5 after scaling.
    for (int k = 2; k <= L.n; ++k)
        if (!(L.top[k] >= L.top[k - 1]))
            Refuse("The layer tops of the velocity model do not increase downwards.");
    const double z = Depth + StationLevel;
    // SetupLayers1D needs z below top[1] = 0 so that the source layer j is at least 1.
    if (!(z > 0.0))
        Refuse("The source lies above the top of the layered velocity model.");

    CalcFirstArrival1D(Distance, z, L, TravelTime, Takeoff, Direct, Incidence, Refractor, RayLength);
    // Undoes the length scaling; the time and the angles need none.
    RayLength *= 0.1;
}

} // namespace Tavo
