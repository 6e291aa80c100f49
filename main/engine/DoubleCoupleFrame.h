#pragma once
// A double couple held by its moment and orientation, mu (t tt - p pt) with t and p orthonormal
// (north, east, down), and the changes of its tensor per change of moment and per small rotation:
// the four directions in which a double couple can move and stay one. The double-couple fits of
// both norms step along them and turn the result back into a double couple exactly.
namespace Tavo {

struct DoubleCoupleFrame {
    double Moment = 0;
    double T[3] = {}, P[3] = {};

    // From the principal axes of the tensor m[1..6]: moment half the spread of the outer eigenvalues.
    static DoubleCoupleFrame FromTensor(const double m[7]);
    // From two orthonormal vectors and a moment.
    static DoubleCoupleFrame FromPair(const double t[3], const double p[3], double AMoment);

    // The components m[1..6]; m[6] is -(m[1] + m[4]), so the trace is exactly 0.
    void Components(double m[7]) const;
    // Column 0: the tensor per unit relative change of the moment (the tensor itself); columns
    // 1..3: the tensor's change per radian of rotation about north, east and down. m[1..6] each.
    void Directions(double AColumns[4][7]) const;
    // Turns both axes by the rotation vector w (radians).
    void Rotate(const double w[3]);
};

} // namespace Tavo
