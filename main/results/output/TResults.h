#pragma once
// The frame that shows one solution's figures in the result window: the moment tensor, moments,
// error, rupture time and magnitude, the decomposition, both nodal planes, the P, T and B axes,
// the quality factor and the fault type. Labels carry the objectNames the result window fills
// (T11..T33, M0, MT, ERR, T0, MAGN, EXPL, CLVD, DBCP, A, dA, rA, B, dB, rB, PTREND, PPLUNGE,
// TTREND, TPLUNGE, BTREND, BPLUNGE, QI, CLASSIFICATION, Norm, Name).
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;

class TResults : public QWidget {
    Q_OBJECT
public:
    explicit TResults(QWidget* AParent = nullptr);

    // The value label of that objectName (null when there is none).
    QLabel* Value(const QString& AName) const;
    // Sets a value label's text.
    void SetValue(const QString& AName, const QString& AText);
    QString ValueText(const QString& AName) const;

    QLabel* Name;
    QLabel* Norm;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label27;
    QLabel* Label28;
    QLabel* Label29;
    QLabel* Label33;
    QLabel* Label51;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
};
