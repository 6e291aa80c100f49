// The tensor ball against the radiation pattern, and the eigen-analysis behind it.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cairo/OrvCairoMeca.h"
#include "cairo/tests/MecaTestSupport.h"
#include "cairo/tests/PictureProbe.h"

using namespace Orvanda;
using namespace OrvCairoTesting;

namespace {

struct TensorCase {
    std::string Name;
    Matrix M;
};

std::vector<TensorCase> TensorTable() {
    std::vector<TensorCase> cases = {
        {"strike-slip on a north-south plane", DoubleCoupleTensor(0, 90, 0)},
        {"strike-slip, M12 only", Matrix{{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}}},
        {"thrust", DoubleCoupleTensor(30, 60, 90)},
        {"normal fault", DoubleCoupleTensor(120, 45, -90)},
        {"vertical dip-slip", DoubleCoupleTensor(45, 90, 90)},
        {"near-horizontal plane", DoubleCoupleTensor(10, 5, 80)},
        {"oblique", DoubleCoupleTensor(200, 70, -30)},
        {"45-degree thrust north", DoubleCoupleTensor(0, 45, 90)},
        {"double couple plus explosion", PlusIsotropic(DoubleCoupleTensor(30, 60, 90), 0.4)},
        {"double couple plus implosion", PlusIsotropic(DoubleCoupleTensor(0, 90, 0), -0.3)},
        {"strike-slip plus small explosion", PlusIsotropic(DoubleCoupleTensor(75, 80, 10), 0.15)},
        {"vertical CLVD", RotatedDiagonal(-1, -1, 2, 0, 0, 0)},
        {"turned CLVD", RotatedDiagonal(1, 1, -2, 40, 35, 10)},
        {"CLVD plus implosion", PlusIsotropic(RotatedDiagonal(2, -1, -1, 20, 60, 5), -0.5)},
        {"explosion", RotatedDiagonal(1, 1, 1, 0, 0, 0)},
        {"implosion", RotatedDiagonal(-1, -1, -1, 0, 0, 0)},
        {"all eigenvalues positive", RotatedDiagonal(1, 0.5, 0.1, 10, 20, 30)},
        {"all eigenvalues negative", RotatedDiagonal(-0.2, -0.7, -1, 50, 80, 15)},
    };
    std::mt19937 random(12);
    std::uniform_real_distribution<double> angle(0.0, 360.0), dip(0.0, 90.0), iso(-0.3, 0.3);
    for (int i = 0; i < 4; ++i) {
        const double s = angle(random), d = dip(random), r = angle(random) - 180.0;
        cases.push_back({"random double couple " + std::to_string(i), DoubleCoupleTensor(s, d, r)});
        cases.push_back({"random with isotropic part " + std::to_string(i),
                         PlusIsotropic(DoubleCoupleTensor(s, d, r), iso(random))});
    }
    return cases;
}

enum class Shade { Compression, Dilatation, Other };

Shade ShadeOf(const Pixel& p) {
    if (p.A != 255 || p.R != p.G || p.G != p.B) return Shade::Other;
    if (std::abs(p.G - 217) <= 3) return Shade::Compression;
    if (std::abs(p.G - 252) <= 3) return Shade::Dilatation;
    return Shade::Other;
}

// A pixel inside 0.95 of the radius (but the centre) and the ray seen there. The lower view shows
// the down-going ray towards the pixel, the upper view the up-going one.
struct PixelRay {
    unsigned X, Y;
    std::array<double, 3> Ray;
};

// The rays of a picture's pixels depend on its size, projection and hemisphere only, not on the
// tensor drawn: worked out once for the many tensors a test draws alike.
const std::vector<PixelRay>& RaysOf(const OrvCairo_Meca& meca) {
    using Key = std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, int, bool>;
    static std::map<Key, std::vector<PixelRay>> known;
    const Key key{meca.Width, meca.Height, meca.CenterX, meca.CenterY, meca.Radius, meca.Projection,
                  meca.UpperHemisphere};
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::vector<PixelRay>& rays = known[key];
    for (unsigned py = 0; py < meca.Height; ++py)
        for (unsigned px = 0; px < meca.Width; ++px) {
            const double east = (px + 0.5 - meca.CenterX) / meca.Radius;
            const double north = (meca.CenterY - (py + 0.5)) / meca.Radius;
            const double r = std::hypot(east, north);
            if (r > 0.95 || r == 0.0) continue;
            const double i = IncidenceOf(meca.Projection, r);
            const double down = meca.UpperHemisphere ? -std::cos(i) : std::cos(i);
            rays.push_back({px, py, {std::sin(i) * north / r, std::sin(i) * east / r, down}});
        }
    return rays;
}

// Share of pixels inside 0.95 of the radius, away from the nodal lines, whose shade matches the
// sign of the radiation of the ray seen there.
double Agreement(OrvCairo_Meca& meca, const Matrix& m, int& counted) {
    double largest = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) largest = std::max(largest, std::fabs(m[i][j]));
    int agree = 0;
    counted = 0;
    const unsigned char* data = meca.ImageData();
    const int stride = meca.ImageStride();
    for (const PixelRay& pixel : RaysOf(meca)) {
        const double radiation = RadiationOf(m, pixel.Ray);
        if (std::fabs(radiation) < 0.05 * largest) continue;
        ++counted;
        const Shade shade = ShadeOf(PixelOf(data, stride, pixel.X, pixel.Y));
        agree += shade == (radiation > 0 ? Shade::Compression : Shade::Dilatation);
    }
    return counted ? static_cast<double>(agree) / counted : 0.0;
}

// Draws the ball of m in a 128-pixel picture and returns its Agreement.
double DrawnAgreement(const Matrix& m, int projection, bool upper, int& counted) {
    OrvCairo_Meca meca(128, 128, ctImage, "");
    meca.Projection = projection;
    meca.UpperHemisphere = upper;
    OrvCairo_Axis T, N, P;
    meca.GMT_momten2axe(ToRecord(m), &T, &N, &P);
    meca.Tensor(T, N, P);
    return Agreement(meca, m, counted);
}

} // namespace

TEST(OrvCairoTensor, BallShadesFollowTheRadiationSign) {
    for (const TensorCase& c : TensorTable()) {
        for (int projection : {mpWulff, mpSchmidt}) {
            for (bool upper : {false, true}) {
                int counted = 0;
                const double agreement = DrawnAgreement(c.M, projection, upper, counted);
                EXPECT_GT(counted, 3000) << c.Name;
                EXPECT_GE(agreement, 0.99) << c.Name << (projection == mpWulff ? ", Wulff" : ", Schmidt")
                                           << (upper ? ", upper" : ", lower");
            }
        }
    }
}

TEST(OrvCairoTensor, OddSizedPictureKeepsTheBallOnItsOutline) {
    const Matrix m = DoubleCoupleTensor(0, 45, 90);
    OrvCairo_Meca meca(151, 151, ctImage, "");
    OrvCairo_Axis T, N, P;
    meca.GMT_momten2axe(ToRecord(m), &T, &N, &P);
    meca.Tensor(T, N, P);
    int counted = 0;
    EXPECT_GE(Agreement(meca, m, counted), 0.99);
}

TEST(OrvCairoTensor, EqualAxesFillTheWholeBallOrNothing) {
    struct Case {
        double Value;
        int Shade; // grey level inside the ball
    } cases[] = {{1.0, 217}, {-1.0, 253}, {0.0, 255}};
    for (const Case& c : cases) {
        OrvCairo_Meca meca(100, 100, ctImage, "");
        const OrvCairo_Axis a{0.0, 90.0, c.Value};
        meca.Tensor(a, a, a);
        EXPECT_EQ(PixelAt(meca, 50, 50).G, c.Shade);
        EXPECT_EQ(PixelAt(meca, 20, 50).G, c.Shade);
        EXPECT_EQ(PixelAt(meca, 50, 85).G, c.Shade);
    }
}

TEST(OrvCairoTensor, NonFiniteAxesDrawNothing) {
    OrvCairo_Meca meca(100, 100, ctImage, "");
    meca.Tensor({0, 90, NAN}, {0, 0, 0}, {90, 0, -1});
    meca.Tensor({0, INFINITY, 1}, {0, 0, 0}, {90, 0, -1});
    EXPECT_EQ(PixelAt(meca, 50, 50).G, 255);
    EXPECT_EQ(cairo_status(meca.GetContext()), CAIRO_STATUS_SUCCESS);
}

TEST(OrvCairoTensor, ThrustAndNormalFaultCentres) {
    struct Case {
        OrvCairo_Axis T, N, P;
        int Centre, Rim;
    } cases[] = {
        // Thrust: T vertical, P horizontal east.
        {{0, 90, 1}, {0, 0, -0.01}, {90, 0, -0.99}, 217, 253},
        // Normal fault: P vertical, T horizontal east.
        {{90, 0, 0.99}, {0, 0, 0.01}, {0, 90, -1}, 253, 217},
    };
    for (const Case& c : cases) {
        OrvCairo_Meca meca(200, 200, ctImage, "");
        meca.Tensor(c.T, c.N, c.P);
        EXPECT_EQ(PixelAt(meca, 100, 100).G, c.Centre);
        // Towards the P (or T) axis near the rim at east.
        EXPECT_EQ(PixelAt(meca, 190, 100).G, c.Rim);
    }
}

TEST(OrvCairoTensor, JacobiOnADiagonalMatrixSortsWithoutRotation) {
    double a[9] = {2, 0, 0, 0, 5, 0, 0, 0, -1};
    double d[3], v[9], b[3], z[3];
    int n = 3, nrots = -1;
    EXPECT_EQ(OrvCairo_Meca::GMT_jacobi(a, &n, &n, d, v, b, z, &nrots), 0);
    EXPECT_EQ(nrots, 0);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{5, 2, -1}));
    EXPECT_EQ(std::vector<double>(v, v + 9), (std::vector<double>{0, 1, 0, 1, 0, 0, 0, 0, 1}));

    // Two equal largest values: the later one wins, so their vectors are exchanged.
    double e[9] = {3, 0, 0, 0, 3, 0, 0, 0, 1};
    OrvCairo_Meca::GMT_jacobi(e, &n, &n, d, v, b, z, &nrots);
    EXPECT_EQ(std::vector<double>(v, v + 9), (std::vector<double>{0, 1, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(OrvCairoTensor, JacobiFindsEigenpairsOfSymmetricMatrices) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    for (int round = 0; round < 50; ++round) {
        double m[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j) m[3 * i + j] = m[3 * j + i] = value(random);
        double a[9];
        std::copy(m, m + 9, a);
        double d[3], v[9], b[3], z[3];
        int n = 3, nrots = 0;
        OrvCairo_Meca::GMT_jacobi(a, &n, &n, d, v, b, z, &nrots);
        EXPECT_GE(d[0], d[1]);
        EXPECT_GE(d[1], d[2]);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                double mv = 0.0;
                for (int j = 0; j < 3; ++j) mv += m[3 * i + j] * v[3 * k + j];
                EXPECT_NEAR(mv, d[k] * v[3 * k + i], 1e-12);
            }
    }
}

TEST(OrvCairoTensor, AxesPointToTheirDownwardEnds) {
    OrvCairo_Meca meca(10, 10, ctImage, "");
    // Thrust on a north-south plane dipping 45 degrees east: T plunges 90 - 45 ... toward west.
    const Matrix m = DoubleCoupleTensor(0, 45, 90);
    OrvCairo_Axis T, N, P;
    meca.GMT_momten2axe(ToRecord(m), &T, &N, &P);
    EXPECT_NEAR(T.Eigenvalue, 1.0, 1e-12);
    EXPECT_NEAR(N.Eigenvalue, 0.0, 1e-12);
    EXPECT_NEAR(P.Eigenvalue, -1.0, 1e-12);
    EXPECT_NEAR(T.Plunge, 90.0, 1e-6);
    EXPECT_NEAR(P.Plunge, 0.0, 1e-6);
    EXPECT_NEAR(std::fmod(P.Azimuth, 180.0), 90.0, 1e-6);
    for (const OrvCairo_Axis* a : {&T, &N, &P}) {
        EXPECT_GE(a->Plunge, 0.0);
        EXPECT_GE(a->Azimuth, 0.0);
        EXPECT_LE(a->Azimuth, 360.0);
    }

    // An axis whose eigenvector points upward (r component positive) is turned round.
    OrvCairo_MomentTensor up;
    up.Mrr = 1.0;
    up.Mtt = -0.5;
    up.Mff = -0.5;
    up.Mrt = 0.3;
    meca.GMT_momten2axe(up, &T, &N, &P);
    EXPECT_GT(T.Plunge, 0.0);
    // T lies between up and south; its downward end points north (azimuth 0 or 360).
    EXPECT_NEAR(std::fmod(T.Azimuth + 180.0, 360.0), 180.0, 1e-6);
}

TEST(OrvCairoTensor, NodalPlanesOfTheDoubleCoupleFromItsAxes) {
    struct Case {
        OrvCairo_Axis T, P;
        nodal_plane One, Two;
    } cases[] = {
        {{0, 0, 1}, {90, 0, -1}, {135, 90, 0}, {45, 90, 180}},
        {{0, 90, 1}, {90, 0, -1}, {180, 45, 90}, {0, 45, 90}},
    };
    OrvCairo_Meca meca(10, 10, ctImage, "");
    for (const Case& c : cases) {
        nodal_plane one, two;
        meca.axe2dc(c.T, c.P, &one, &two);
        EXPECT_NEAR(one.Strike, c.One.Strike, 1e-9);
        EXPECT_NEAR(one.Dip, c.One.Dip, 1e-9);
        EXPECT_NEAR(std::fmod(one.Rake + 360.0, 360.0), c.One.Rake, 1e-9);
        EXPECT_NEAR(two.Strike, c.Two.Strike, 1e-9);
        EXPECT_NEAR(two.Dip, c.Two.Dip, 1e-9);
        EXPECT_NEAR(std::fmod(two.Rake + 360.0, 360.0), c.Two.Rake, 1e-9);
    }
}

// Pure dip-slip mechanisms have a horizontal null axis: the radiation on the horizon is the same
// on both ways round, so the region's closing arc must be decided by where the region lies, not
// by the sign along the arc. Every rake of exactly +-90, dips 10..80, strikes every 5 degrees,
// and a diagonal tensor with a zero middle value, in both projections and both hemispheres.
TEST(OrvCairoTensor, DipSlipFamilyFollowsTheRadiationSign) {
    std::vector<TensorCase> cases = {{"diag(1, 0, -0.5)", Matrix{{{1, 0, 0}, {0, 0, 0}, {0, 0, -0.5}}}},
                                     {"diag(-0.5, 0, 1)", Matrix{{{-0.5, 0, 0}, {0, 0, 0}, {0, 0, 1}}}}};
    for (double rake : {-90.0, 90.0})
        for (double dip = 10; dip <= 80; dip += 10)
            for (double strike = 0; strike < 360; strike += 5)
                cases.push_back({"strike " + std::to_string(int(strike)) + " dip " + std::to_string(int(dip)) +
                                     " rake " + std::to_string(int(rake)),
                                 DoubleCoupleTensor(strike, dip, rake)});
    int failures = 0;
    for (const TensorCase& c : cases)
        for (int projection : {mpWulff, mpSchmidt})
            for (bool upper : {false, true}) {
                int counted = 0;
                const double agreement = DrawnAgreement(c.M, projection, upper, counted);
                if (agreement < 0.99 && ++failures <= 20)
                    ADD_FAILURE() << c.Name << (projection == mpWulff ? ", Wulff" : ", Schmidt")
                                  << (upper ? ", upper" : ", lower") << ": " << agreement;
            }
    EXPECT_EQ(failures, 0);
}
